/*
 * Checks that constructing TheOne<Store> over an object makes get() and required() return that
 * object until it is destroyed, that a nested one takes over and then restores the outer, and that
 * OwnedOne holds a Store and registers it. Each test ends with no registration left, so none
 * depends on the order they run in.
 */
#include "platform/TheOne.h"

#include <QtTest>

using namespace corvane;

namespace {
struct Store {
    int number = 0;
};
} // namespace

class TestTheOne : public QObject {
    Q_OBJECT

private slots:
    void noneUntilMade();
    void madeOneIsTheOneWhileItLives();
    void innerOneTakesOverAndGivesBack();
    void ownedOneMakesAndRegisters();
};

void TestTheOne::noneUntilMade()
{
    QVERIFY(!TheOne<Store>::get());
}

void TestTheOne::madeOneIsTheOneWhileItLives()
{
    {
        Store store;
        TheOne<Store> one(store);
        QCOMPARE(TheOne<Store>::get(), &store);
        QCOMPARE(&TheOne<Store>::required("Store"), &store);
    }
    QVERIFY(!TheOne<Store>::get());
}

void TestTheOne::innerOneTakesOverAndGivesBack()
{
    Store outer { 1 };
    TheOne<Store> outerOne(outer);
    {
        Store inner { 2 };
        TheOne<Store> innerOne(inner);
        QCOMPARE(TheOne<Store>::get()->number, 2);
    }
    // Destroying the inner one restores the outer registration rather than clearing it.
    QCOMPARE(TheOne<Store>::get(), &outer);
}

void TestTheOne::ownedOneMakesAndRegisters()
{
    {
        OwnedOne<Store> owned;
        owned->number = 7;
        QCOMPARE(TheOne<Store>::get(), &owned.get());
        QCOMPARE(TheOne<Store>::get()->number, 7);
    }
    QVERIFY(!TheOne<Store>::get());
}

QTEST_GUILESS_MAIN(TestTheOne)
#include "test_the_one.moc"
