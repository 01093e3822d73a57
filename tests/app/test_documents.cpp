#include "../platform/print/PdfText.h"
#include "TestSupport.h"

#include "app/CommandTable.h"
#include "reference/ReferenceTexts.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTextDocument>
#include <QUrl>
#include <QtTest>
#include <algorithm>

using namespace corvane;
using namespace Qt::StringLiterals;

// The documents and pages the commands and the home panel open, as the build
// leaves them beside the program.
class TestDocuments : public QObject {
    Q_OBJECT

private slots:
    void everyNamedDocumentIsShipped_data();
    void everyNamedDocumentIsShipped();
    void everyRenderedDocumentIsNamed();
    void renderedDocumentsExtractWholeWords_data();
    void renderedDocumentsExtractWholeWords();
    void localLinksInPagesResolve_data();
    void localLinksInPagesResolve();
};

void TestDocuments::everyNamedDocumentIsShipped_data()
{
    QTest::addColumn<QString>("name");
    const QStringList names = ShippedDocumentNames();
    QCOMPARE(names.size(), 38); // 10 assessment, 16 therapy, 4 coding, pain, claim form, 5 pages, abbreviations
    for (const QString &name : names)
        QTest::newRow(qPrintable(name)) << name;
}

void TestDocuments::everyNamedDocumentIsShipped()
{
    QFETCH(QString, name);
    const QString path = QDir(test::BinDir()).filePath(name);
    QVERIFY2(QFileInfo::exists(path), qPrintable(path));
    const QByteArray bytes = test::ReadAll(path);
    if (name.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) {
        QVERIFY(bytes.startsWith("%PDF-"));
        QVERIFY(bytes.contains("/Type /Page"));
        QVERIFY(bytes.size() > 8000);
    } else {
        QVERIFY(bytes.contains("<title>"));
        QVERIFY(bytes.size() > 2000);
    }
}

void TestDocuments::everyRenderedDocumentIsNamed()
{
    // No document is rendered that nothing opens: a command or a document
    // link ("@$name") of a reference text.
    const QByteArray manifest = test::ReadAll(test::SourceDir() + QStringLiteral("/docs-src/documents.txt"));
    QVERIFY(!manifest.isEmpty());
    QStringList named = ShippedDocumentNames();
    for (int id : ReferenceTextIds()) {
        for (const QString &line : ReferenceTextLines(id)) {
            const qsizetype at = line.indexOf(QStringLiteral("@$"));
            if (at >= 0)
                named.append(line.mid(at + 2).trimmed());
        }
    }
    for (const QByteArray &line : manifest.split('\n')) {
        const QString name = QString::fromUtf8(line).trimmed();
        if (name.isEmpty() || name.startsWith(QLatin1Char('#')))
            continue;
        QVERIFY2(named.contains(name), qPrintable(name));
    }
}

void TestDocuments::renderedDocumentsExtractWholeWords_data()
{
    QTest::addColumn<QString>("name");
    const QByteArray manifest = test::ReadAll(test::SourceDir() + QStringLiteral("/docs-src/documents.txt"));
    for (const QByteArray &line : manifest.split('\n')) {
        const QString name = QString::fromUtf8(line).trimmed();
        if (!name.isEmpty() && !name.startsWith(QLatin1Char('#')))
            QTest::newRow(qPrintable(name)) << name;
    }
}

void TestDocuments::renderedDocumentsExtractWholeWords()
{
    // Search, copy and screen readers see the PDF's text as pdftotext does:
    // every word of the source must come out whole, the ones a font would set
    // with a ligature (fi, fl, ff, ft, ti, tt...) above all.
    QFETCH(QString, name);
    const QString source = test::SourceDir() + QStringLiteral("/docs-src/")
        + name.left(name.lastIndexOf(QLatin1Char('.'))) + QStringLiteral(".html");
    QTextDocument html;
    html.setHtml(QString::fromUtf8(test::ReadAll(source)));
    static const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}"));
    // pdftotext joins a word broken after a hyphen at the end of a line, so
    // hyphens are left out on both sides ("cross-sectional").
    static const QRegularExpression hyphen(QStringLiteral("[-\\x{00AD}\\x{2010}\\x{2011}]"));
    auto wordsOf = [](QString text) {
        text.remove(hyphen);
        QSet<QString> words;
        auto it = word.globalMatch(text);
        while (it.hasNext())
            words.insert(it.next().captured(0));
        return words;
    };
    const QSet<QString> expected = wordsOf(html.toPlainText());
    QVERIFY(expected.size() > 50);
    const QString pdf = QDir(test::BinDir()).filePath(name);
    const QString text = test::PdfText(pdf);
    QVERIFY2(!text.isEmpty(), qPrintable(pdf));
    const QSet<QString> extracted = wordsOf(text);
    static const QRegularExpression ligature(QStringLiteral("f[filjbkt]|t[tifj]|ch|ck|Th|st|ct"));
    QStringList broken;
    int ligatureWords = 0;
    for (const QString &w : expected) {
        const bool prone = w.contains(ligature);
        ligatureWords += prone;
        if (!extracted.contains(w))
            broken << w;
    }
    std::sort(broken.begin(), broken.end());
    QVERIFY(ligatureWords > 10);
    QVERIFY2(broken.isEmpty(), qPrintable(broken.join(QLatin1Char(' '))));
    // The fonts carry a map back to the text.
    for (const QStringList &row : test::PdfFonts(pdf))
        QCOMPARE(row.at(row.size() - 3), QStringLiteral("yes"));
}

void TestDocuments::localLinksInPagesResolve_data()
{
    QTest::addColumn<QString>("page");
    for (const QString &name : ShippedDocumentNames())
        if (!name.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
            QTest::newRow(qPrintable(name)) << name;
}

void TestDocuments::localLinksInPagesResolve()
{
    QFETCH(QString, page);
    const QString html = QString::fromUtf8(test::ReadAll(QDir(test::BinDir()).filePath(page)));
    static const QRegularExpression href(QStringLiteral("href=\"([^\"#]+)\""));
    auto it = href.globalMatch(html);
    while (it.hasNext()) {
        const QString link = it.next().captured(1);
        if (link.contains(QLatin1Char(':')))
            continue; // web addresses and mail links
        const QString file = QUrl::fromPercentEncoding(link.toUtf8());
        QVERIFY2(QFileInfo::exists(QDir(test::BinDir()).filePath(file)), qPrintable(page + u" -> "_s + file));
    }
}

QTEST_MAIN(TestDocuments)
#include "test_documents.moc"
