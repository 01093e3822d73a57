/*
 * Qt Test entry point for a rich-edit test class that has no test slots yet.
 */
#include <QTest>
class TestRichEdit : public QObject { Q_OBJECT };
QTEST_MAIN(TestRichEdit)
#include "test_richedit.moc"
