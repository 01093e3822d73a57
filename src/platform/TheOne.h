#pragma once

#include <QtGlobal>

namespace corvane {

// Makes one object the one of its kind in the process for as long as the
// TheOne lives, and gives it back through get(). The object is made and
// destroyed by its owner (the program's services in main, a test's fixture),
// never at static teardown; while none is made, get() gives nullptr. A
// second TheOne of the same kind takes over until it is destroyed, then the
// one before it is back.
template <typename T> class TheOne {
public:
    explicit TheOne(T &object)
        : previous_(slot())
        , object_(&object)
    {
        slot() = object_;
    }
    ~TheOne()
    {
        if (slot() == object_)
            slot() = previous_;
    }
    TheOne(const TheOne &) = delete;
    TheOne &operator=(const TheOne &) = delete;

    static T *get() { return slot(); }

    // The one object; a fatal error when none is made.
    static T &required(const char *kind)
    {
        T *object = slot();
        if (!object)
            qFatal("No %s has been made: the program's services make it in main.", kind);
        return *object;
    }

private:
    static T *&slot()
    {
        static T *current = nullptr; // a plain pointer: nothing to tear down
        return current;
    }

    T *previous_;
    T *object_;
};

// A T made here and the one of its kind while it lives: for a tool or a test
// that needs one store and none of the program's other services.
template <typename T> class OwnedOne {
public:
    OwnedOne() = default;
    T &get() { return object_; }
    T *operator->() { return &object_; }

private:
    T object_;
    TheOne<T> one_ { object_ };
};

} // namespace corvane
