#pragma once

// Reads PDF files back the way other programs see them: the text through
// pdftotext, the fonts through pdffonts, the pictures through pdfimages.

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace corvane::test {

inline QString RunPdfTool(const QString &tool, const QStringList &arguments)
{
    QProcess p;
    p.start(tool, arguments);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The text of the PDF (or of one page), "" when it cannot be read.
inline QString PdfText(const QString &path, int page = 0)
{
    QStringList args;
    if (page > 0)
        args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    args << path << QStringLiteral("-");
    return RunPdfTool(QStringLiteral("pdftotext"), args);
}

// The words of the text, in order.
inline QStringList PdfWords(const QString &path, int page = 0)
{
    return PdfText(path, page).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

// One row per font: name, type, encoding, emb, sub, uni, object id.
inline QList<QStringList> PdfFonts(const QString &path)
{
    QList<QStringList> rows;
    const QStringList lines = RunPdfTool(QStringLiteral("pdffonts"), { path }).split(QLatin1Char('\n'));
    for (int i = 2; i < lines.size(); ++i) {
        const QStringList cells = lines.at(i).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (cells.size() >= 7)
            rows.append(cells);
    }
    return rows;
}

// The pages the pictures lie on, one entry per picture.
inline QList<int> PdfImagePages(const QString &path)
{
    QList<int> pages;
    const QStringList lines
        = RunPdfTool(QStringLiteral("pdfimages"), { QStringLiteral("-list"), path }).split(QLatin1Char('\n'));
    for (int i = 2; i < lines.size(); ++i) {
        const QStringList cells = lines.at(i).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (cells.size() > 2 && cells.at(2) == QLatin1String("image"))
            pages.append(cells.at(0).toInt());
    }
    return pages;
}

inline int PdfPageCount(const QString &path)
{
    const QStringList lines = RunPdfTool(QStringLiteral("pdfinfo"), { path }).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        if (line.startsWith(QLatin1String("Pages:")))
            return line.mid(6).trimmed().toInt();
    }
    return 0;
}

} // namespace corvane::test
