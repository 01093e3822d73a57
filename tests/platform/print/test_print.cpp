// Printing services: PDF text that extracts as whole words, page layout of
// rich text, and the choice of printer (with the PDF file offered when no
// printer is installed).
#include "PdfText.h"
#include "TestSupport.h"

#include "platform/print/PdfFonts.h"
#include "platform/print/PrintServices.h"
#include "platform/print/RichTextPager.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QtTest>

using namespace corvane;

namespace {
// Words that most fonts set with ligatures (fi, fl, ff, ffi, ffl).
const char *const kLigatureWords
    = "office affinity fluffy efficient waffle shuffle fjord finally offline afflicted difficult";

// Prints doc to a PDF in pages of heightInches, 6.5 inches wide with a one-inch offset, counting
// pages; false when the painter cannot begin or a page makes no progress. At 1200 dpi, for
// example, a 3-inch page is 3600 device units tall.
bool printPages(const QTextDocument &doc, const QString &path, double heightInches, int *pages)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    SetUpPrinter(&printer, QStringLiteral("test"));
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const double dpi = printer.logicalDpiX();
    RichTextPager pager(doc, &printer, 6.5 * dpi);
    int start = 0;
    *pages = 0;
    do {
        // A new page only before the second and later pages, so the count matches the pages in the
        // file.
        if (*pages > 0)
            printer.newPage();
        const int end = pager.PageEnd(start, heightInches * dpi);
        // A page that ends where it started would loop forever, so the print fails instead.
        if (end <= start && start < pager.Length())
            return false; // no progress
        pager.Draw(&painter, QPointF(dpi, dpi), start, end);
        start = end;
        ++*pages;
    } while (start < pager.Length() && *pages < 1000);
    return painter.end();
}
} // namespace

class TestPrint : public QObject {
    Q_OBJECT
private slots:
    void pdfTextHasWholeWords_data();
    void pdfTextHasWholeWords();
    void shapedTextLosesLettersInPdf();
    void pagesTakeWholeLinesAndLoseNothing();
    void overlongLineStillMovesOn();
    void tableRowsStayWhole();
    void noPrinterOffersPdf();
    void printerChosenInTheDialog();
};

void TestPrint::pdfTextHasWholeWords_data()
{
    QTest::addColumn<QString>("face");
    // The same ligature words are checked in each of these faces.
    QTest::newRow("Carlito") << QStringLiteral("Carlito");
    QTest::newRow("Liberation Sans") << QStringLiteral("Liberation Sans");
    QTest::newRow("DejaVu Sans") << QStringLiteral("DejaVu Sans");
    QTest::newRow("Trebuchet MS") << QStringLiteral("Trebuchet MS");
}

void TestPrint::pdfTextHasWholeWords()
{
    QFETCH(QString, face);
    QTextDocument doc;
    QFont font(face);
    font.setPointSize(11);
    doc.setDefaultFont(font);
    QTextCursor cursor(&doc);
    cursor.insertText(QString::fromLatin1(kLigatureWords));
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    bold.setFontFamilies({ face });
    cursor.insertBlock();
    // A second, bold paragraph, so the bold font is embedded and checked too.
    cursor.insertText(QString::fromLatin1(kLigatureWords), bold);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("words.pdf"));
    int pages = 0;
    QVERIFY(printPages(doc, path, 9, &pages));
    QCOMPARE(pages, 1);
    const QStringList expected = QString::fromLatin1(kLigatureWords).split(QLatin1Char(' '));
    // Every word, regular then bold, comes back whole and in order.
    QCOMPARE(test::PdfWords(path), expected + expected);
    // Every font is embedded, with a map back to the text.
    const QList<QStringList> fonts = test::PdfFonts(path);
    QVERIFY(!fonts.isEmpty());
    for (const QStringList &row : fonts) {
        // Cells are counted from the end because the name and type can hold spaces and the object
        // id takes two cells: from the end they are id, id, uni, sub, emb, so emb is fifth and uni
        // third.
        QCOMPARE(row.at(row.size() - 5), QStringLiteral("yes")); // emb
        QCOMPARE(row.at(row.size() - 3), QStringLiteral("yes")); // uni
    }
}

// Why the fonts are prepared: the same words laid out with shaping, as the
// screen shows them, lose the letters of their ligatures in the PDF's text.
void TestPrint::shapedTextLosesLettersInPdf()
{
    QTextDocument doc;
    doc.setDefaultFont(QFont(QStringLiteral("Carlito"), 11));
    QTextCursor(&doc).insertText(QString::fromLatin1(kLigatureWords));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("shaped.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    QPainter painter(&printer);
    // Painted straight through the document's own layout, without the pager, as on screen.
    doc.documentLayout()->setPaintDevice(&printer);
    doc.setTextWidth(6.5 * printer.logicalDpiX());
    doc.drawContents(&painter);
    painter.end();
    const QStringList words = test::PdfWords(path);
    // Where the font forms no ligatures, every word survives and there is nothing to show.
    if (words == QString::fromLatin1(kLigatureWords).split(QLatin1Char(' ')))
        QSKIP("this font forms no ligatures here");
    QVERIFY(!words.contains(QStringLiteral("office")));
}

void TestPrint::pagesTakeWholeLinesAndLoseNothing()
{
    QTextDocument doc;
    doc.setDefaultFont(QFont(QStringLiteral("Liberation Sans"), 12));
    QTextCursor cursor(&doc);
    QStringList words;
    for (int i = 0; i < 300; ++i) {
        // Each line has three words, with the number padded to three digits (Line000 to Line299),
        // so all 900 words differ.
        const QString line = QStringLiteral("Line%1 sufficient affirmations").arg(i, 3, 10, QLatin1Char('0'));
        if (i)
            cursor.insertBlock();
        cursor.insertText(line);
        words << line.split(QLatin1Char(' '));
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pages.pdf"));
    int pages = 0;
    QVERIFY(printPages(doc, path, 3, &pages));
    // 300 lines on 3-inch pages need at least ten pages.
    QVERIFY2(pages >= 10, qPrintable(QString::number(pages)));
    QCOMPARE(test::PdfPageCount(path), pages);
    QCOMPARE(test::PdfWords(path), words);
    // No line is cut between two pages: each page holds whole lines.
    for (int page = 1; page <= pages; ++page)
        QCOMPARE(test::PdfWords(path, page).size() % 3, 0);
}

void TestPrint::overlongLineStillMovesOn()
{
    QTextDocument doc;
    doc.setDefaultFont(QFont(QStringLiteral("Liberation Sans"), 72));
    QTextCursor(&doc).insertText(QStringLiteral("Big\nBig\nBig"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    // The pager works at the printer's resolution, 6 inches wide.
    RichTextPager pager(doc, &printer, 6 * printer.logicalDpiX());
    int start = 0;
    int pages = 0;
    while (start < pager.Length() && pages < 10) {
        // A height of 10 units fits no 72-point line, yet each call must still advance, one line
        // per page, giving three pages for three lines.
        start = pager.PageEnd(start, 10); // far less than one line
        ++pages;
    }
    QCOMPARE(pages, 3);
    // At the end of the text, PageEnd stays at the end.
    QCOMPARE(pager.PageEnd(pager.Length(), 100), pager.Length());
}

// A table row whose middle cell wraps is never cut between pages, and no
// line of it is lost at the foot of a page.
void TestPrint::tableRowsStayWhole()
{
    QTextDocument doc;
    doc.setDefaultFont(QFont(QStringLiteral("Liberation Sans"), 12));
    QTextCursor cursor(&doc);
    cursor.insertText(QStringLiteral("Charges"));
    QTextTableFormat format;
    format.setBorder(0);
    format.setColumnWidthConstraints({ QTextLength(QTextLength::FixedLength, 100),
        QTextLength(QTextLength::FixedLength, 250), QTextLength(QTextLength::FixedLength, 100) });
    // The middle cell holds 6 to 14 words (6 + r % 9), so the rows wrap to different heights.
    const int rows = 60;
    QTextTable *table = cursor.insertTable(rows, 3, format);
    QList<QStringList> rowWords;
    for (int r = 0; r < rows; ++r) {
        QStringList middle;
        for (int k = 0; k < 6 + r % 9; ++k)
            middle << QStringLiteral("m%1x%2").arg(r).arg(k);
        table->cellAt(r, 0).firstCursorPosition().insertText(QStringLiteral("Row%1").arg(r));
        table->cellAt(r, 1).firstCursorPosition().insertText(middle.join(QLatin1Char(' ')));
        table->cellAt(r, 2).firstCursorPosition().insertText(QStringLiteral("Fee%1").arg(r));
        // Each row's words are its label, its fee and the middle words; all are unique, so each
        // must be found exactly once.
        rowWords << (QStringList { QStringLiteral("Row%1").arg(r), QStringLiteral("Fee%1").arg(r) } + middle);
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rows.pdf"));
    int pages = 0;
    // 2.3-inch pages force the 60 rows across at least five pages.
    QVERIFY(printPages(doc, path, 2.3, &pages));
    QVERIFY2(pages >= 5, qPrintable(QString::number(pages)));
    QList<QStringList> onPage;
    for (int page = 1; page <= pages; ++page)
        onPage << test::PdfWords(path, page);
    const QStringList all = test::PdfWords(path);
    for (const QStringList &words : std::as_const(rowWords)) {
        int page = -1;
        // The page of a row is the first one holding its label.
        for (int p = 0; p < pages && page < 0; ++p) {
            if (onPage.at(p).contains(words.first()))
                page = p;
        }
        QVERIFY2(page >= 0, qPrintable(words.first()));
        for (const QString &word : words)
            QVERIFY2(onPage.at(page).count(word) == 1 && all.count(word) == 1, qPrintable(word));
    }
}

void TestPrint::noPrinterOffersPdf()
{
    QStringList shown;
    QStringList asked;
    bool dialogRun = false;
    QString answer;
    PrintServices s;
    // No printers installed: the print dialog must not run.
    s.installedPrinters = [] { return QStringList(); };
    s.runPrintDialog = [&](QPrinter *, int, QWidget *) { return dialogRun = true; };
    s.askPdfPath = [&](const QString &suggested, QWidget *) {
        asked << suggested;
        return answer;
    };
    s.showMessage = [&](const QString &text) { shown << text; };

    QPrinter printer(QPrinter::HighResolution);
    answer.clear(); // cancelled
    // An empty answer is a cancel: nothing is printed, the message was shown and the suggested
    // path was offered.
    QVERIFY(!ChoosePrinter(s, &printer, 3, QStringLiteral("/home/u/Note.pdf"), nullptr));
    QCOMPARE(shown, QStringList { NoPrinterMessage() });
    QCOMPARE(asked, QStringList { QStringLiteral("/home/u/Note.pdf") });

    answer = QStringLiteral("/tmp/filed note");
    QVERIFY(ChoosePrinter(s, &printer, 3, QStringLiteral("/home/u/Note.pdf"), nullptr));
    QVERIFY(!dialogRun);
    QCOMPARE(printer.outputFormat(), QPrinter::PdfFormat);
    // ".pdf" is added to the chosen name and the printer is set to write a PDF there.
    QCOMPARE(printer.outputFileName(), QStringLiteral("/tmp/filed note.pdf"));
    QCOMPARE(NoPrinterMessage(),
        QStringLiteral("No printer is installed on this computer. You can save the document as a PDF "
                       "file instead: choose where to keep it."));
}

void TestPrint::printerChosenInTheDialog()
{
    int offered = 0;
    bool asked = false;
    PrintServices s;
    s.installedPrinters = [] { return QStringList { QStringLiteral("Office") }; };
    // Records the page count the dialog is given.
    s.runPrintDialog = [&](QPrinter *, int pageCount, QWidget *) {
        offered = pageCount;
        return false;
    };
    s.askPdfPath = [&](const QString &, QWidget *) {
        asked = true;
        return QString();
    };
    QPrinter printer(QPrinter::HighResolution);
    // With a printer installed the dialog decides: cancelled gives false, and no PDF path is
    // asked.
    QVERIFY(!ChoosePrinter(s, &printer, 7, QString(), nullptr));
    QCOMPARE(offered, 7);
    QVERIFY(!asked);
    s.runPrintDialog = [](QPrinter *, int, QWidget *) { return true; };
    QVERIFY(ChoosePrinter(s, &printer, 7, QString(), nullptr));
}

QTEST_MAIN(TestPrint)
#include "test_print.moc"
