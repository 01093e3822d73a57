#pragma once

// Driving real windows from tests: named children, and modal dialogs acted on
// once their own event loop runs.

#include <QApplication>
#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>

namespace corvane::test {

// The child of that object name; a missing one ends the test run.
template <class T> T *child(QObject *parent, const char *name)
{
    T *found = parent->findChild<T *>(QLatin1String(name));
    if (!found)
        qFatal("no child %s", name);
    return found;
}

// Acts on the next modal dialog of that class once it is shown; the flag
// tells the test that it did.
template <class Dialog> std::shared_ptr<bool> whenModalOpens(std::function<void(Dialog &)> act)
{
    auto done = std::make_shared<bool>(false);
    auto *timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act, done] {
        auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        timer->stop();
        timer->deleteLater();
        act(*dialog);
        *done = true;
    });
    timer->start();
    return done;
}

} // namespace corvane::test
