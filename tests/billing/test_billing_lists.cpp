// The billing code list views: their texts, and what choosing a row does.
#include "billing/CBillingDSMCodesDlg.h"
#include "billing/CBillingPrimaryCareDlg.h"
#include "reference/ReferenceTexts.h"

#include <QLabel>
#include <QListWidget>
#include <QtTest>

using namespace corvane;

class TestBillingLists : public QObject {
    Q_OBJECT

private slots:
    // Each row names one of the two views by a number, which the test maps onto that view.
    void textsAreLinksAndNotes_data()
    {
        QTest::addColumn<int>("id");
        QTest::newRow("primary care") << 267;
        QTest::newRow("billable DSM") << 268;
    }
    void textsAreLinksAndNotes()
    {
        QFETCH(int, id);
        CBillingPrimaryCareDlg primary;
        CBillingDSMCodesDlg dsm;
        // Both views are built for every row. The number picks which one is tested through the
        // shared base class: 267 gives the primary care view and any other the DSM view.
        CBillingCodeListView &view = id == 267 ? static_cast<CBillingCodeListView &>(primary) : dsm;
        view.InitialUpdate();
        // The hidden list keeps the raw lines, and the visible list shows one row for each of
        // them, so row i of both is the same entry.
        QListWidget *hidden = view.hiddenList();
        QVERIFY(hidden->count() >= 15);
        QCOMPARE(view.visibleList()->count(), hidden->count());
        int links = 0;
        for (int i = 0; i < hidden->count(); ++i) {
            const QString line = hidden->item(i)->text();
            // Empty lines and lines starting with an asterisk are notes; every other line is a
            // link.
            if (line.isEmpty() || line.startsWith(QLatin1Char('*')))
                continue;
            ++links;
            // A link line is a title, a tab, and then an https address after the first '@'. The
            // visible row must drop the '@' part.
            const QString address = line.mid(line.indexOf(QLatin1Char('@')) + 1);
            QVERIFY2(
                line.contains(QLatin1Char('\t')) && address.startsWith(QStringLiteral("https://")), qPrintable(line));
            QVERIFY2(!view.visibleList()->item(i)->text().contains(QLatin1Char('@')), qPrintable(line));
        }
        QVERIFY(links >= 4);
    }

    void choosingRows()
    {
        CBillingDSMCodesDlg view;
        QStringList shown;
        // The navigation callback is replaced by one that records each address it is asked to
        // open.
        view.SetNavigate([&shown](const QString &address) { shown << address; });
        view.InitialUpdate();
        QCOMPARE(view.findChild<QLabel *>(QStringLiteral("heading"))->text(), QStringLiteral("BILLABLE DSM CODES"));
        QCOMPARE(view.SelectionCaption(), CBillingCodeListView::NoneSelectedText());
        // A note line changes nothing.
        view.visibleList()->setCurrentRow(1);
        QCOMPARE(view.SelectionCaption(), CBillingCodeListView::NoneSelectedText());
        QVERIFY(shown.isEmpty());
        // The title whose address is a PDF document opens it.
        int pdfRow = -1;
        // The loop keeps the last hidden line ending in .pdf, and that row must not be the first
        // one.
        for (int i = 0; i < view.hiddenList()->count(); ++i)
            if (view.hiddenList()->item(i)->text().endsWith(QStringLiteral(".pdf")))
                pdfRow = i;
        QVERIFY(pdfRow > 0);
        // Choosing that row opens its address once and sets the caption from its title.
        view.visibleList()->setCurrentRow(pdfRow);
        QCOMPARE(shown.size(), 1);
        QVERIFY(shown.first().endsWith(QStringLiteral(".pdf")));
        QVERIFY(view.SelectionCaption().startsWith(QStringLiteral("Behavioral health billing guide")));
    }
};

QTEST_MAIN(TestBillingLists)
#include "test_billing_lists.moc"
