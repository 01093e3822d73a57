// makedocs: renders each document of the manifest from its HTML source to a
// PDF, so that the documents the program ships are kept, reviewed and
// corrected as text.
//
//   makedocs <source folder> <manifest> <output folder> [more output folders]
//
// A manifest line names an output file ("Mental State Exam.pdf"); its source
// is the same name with the extension ".html". Lines starting with # are
// comments.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextDocument>

#include "platform/print/PdfFonts.h"

#include <cstdio>

namespace {

QString readText(const QString &path, bool *ok)
{
    QFile file(path);
    *ok = file.open(QIODevice::ReadOnly);
    return *ok ? QString::fromUtf8(file.readAll()) : QString();
}

QString titleOf(const QString &html, const QString &fallback)
{
    static const QRegularExpression title(QStringLiteral("<title>(.*?)</title>"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = title.match(html);
    return m.hasMatch() ? m.captured(1).trimmed() : fallback;
}

bool render(const QString &html, const QString &css, const QString &title, const QString &target)
{
    QPdfWriter writer(target);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("Corvane"));
    writer.setResolution(300);
    writer.setPageLayout(QPageLayout(
        QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(6, 4, 6, 6), QPageLayout::Millimeter));
    // The document adds its own 2 cm margin and the page numbers when it
    // lays itself out for the writer.
    QTextDocument document;
    document.setDefaultStyleSheet(css);
    QFont font(QStringLiteral("Carlito"));
    font.setPointSizeF(10.5);
    document.setDefaultFont(font);
    document.setHtml(html);
    // Whole words for pdftotext, search and screen readers: no ligatures.
    corvane::PreparePdfFonts(&document);
    document.print(&writer);
    return QFileInfo(target).size() > 0;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: makedocs <source folder> <manifest> <output folder>...\n");
        return 2;
    }
    const QDir sources(args.at(1));
    const QStringList outputs = args.mid(3);
    for (const QString &folder : outputs)
        QDir().mkpath(folder);

    bool ok = false;
    const QString manifest = readText(args.at(2), &ok);
    if (!ok) {
        std::fprintf(stderr, "makedocs: cannot read %s\n", qPrintable(args.at(2)));
        return 1;
    }
    const QString css = readText(sources.filePath(QStringLiteral("style.css")), &ok);

    int failures = 0;
    int written = 0;
    for (const QString &rawLine : manifest.split(QLatin1Char('\n'))) {
        const QString name = rawLine.trimmed();
        if (name.isEmpty() || name.startsWith(QLatin1Char('#')))
            continue;
        const QString sourceName = name.left(name.lastIndexOf(QLatin1Char('.'))) + QStringLiteral(".html");
        const QString html = readText(sources.filePath(sourceName), &ok);
        if (!ok) {
            std::fprintf(stderr, "makedocs: missing source %s\n", qPrintable(sourceName));
            ++failures;
            continue;
        }
        const QString first = QDir(outputs.first()).filePath(name);
        if (!render(html, css, titleOf(html, name), first)) {
            std::fprintf(stderr, "makedocs: could not write %s\n", qPrintable(first));
            ++failures;
            continue;
        }
        for (const QString &folder : outputs.mid(1)) {
            const QString copy = QDir(folder).filePath(name);
            QFile::remove(copy);
            if (!QFile::copy(first, copy)) {
                std::fprintf(stderr, "makedocs: could not copy to %s\n", qPrintable(copy));
                ++failures;
            }
        }
        ++written;
    }
    std::printf("makedocs: %d documents rendered\n", written);
    return failures == 0 ? 0 : 1;
}
