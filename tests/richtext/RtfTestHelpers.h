/*
 * Helpers for the rich text tests. They load RTF fixtures from the source tree, read them into a
 * QTextDocument through RtfReader, and turn the result into one text line per paragraph and per
 * run (or image). Tests then compare whole documents as string lists and look up the format of a
 * given piece of text.
 */
#pragma once

// Reading fixtures and describing documents, shared by the rich text tests.

#include "TestSupport.h"

#include "richtext/RtfImages.h"
#include "richtext/RtfReader.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextList>

#include <memory>

namespace corvane::test {

inline QByteArray Fixture(const QString &name)
{
    // Fixtures are read from the source directory, not from the build directory.
    return ReadAll(SourceDir() + QStringLiteral("/tests/richtext/fixtures/") + name);
}

inline std::unique_ptr<QTextDocument> ReadRtf(const QByteArray &rtf)
{
    // The caller owns the document, so it lives as long as the returned pointer.
    auto doc = std::make_unique<QTextDocument>();
    RtfReader::Read(rtf, doc.get());
    return doc;
}

// The format of the last character of the first occurrence of `needle`.
inline QTextCharFormat FormatOf(const QTextDocument &doc, const QString &needle)
{
    const QTextCursor found = doc.find(needle);
    if (found.isNull())
        return {};
    // QTextCursor needs a non-const document. Placing the cursor at the end of the match makes
    // charFormat return the format of the character just before it, the last one matched.
    QTextCursor at(const_cast<QTextDocument *>(&doc));
    at.setPosition(found.selectionEnd());
    return at.charFormat();
}

inline QString FaceOf(const QTextCharFormat &f)
{
    // Gives the first font family, or an empty string when none is set.
    return f.property(QTextFormat::FontFamilies).toStringList().value(0);
}

inline int ListStyleOf(const QTextBlock &b)
{
    // Gives 0 for a paragraph outside any list. List styles are negative values, so 0 cannot be
    // mistaken for one.
    return b.textList() ? int(b.textList()->format().style()) : 0;
}

// One line per run and per paragraph: what the tests hold documents to.
inline QStringList Describe(const QTextDocument &doc)
{
    QStringList lines;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const QTextBlockFormat bf = b.blockFormat();
        // Alignment is masked to its horizontal part, so vertical flags do not change the line.
        lines << QStringLiteral("P align=%1 list=%2 left=%3 right=%4 indent=%5 above=%6 below=%7")
                     .arg(int(bf.alignment() & Qt::AlignHorizontal_Mask))
                     .arg(ListStyleOf(b))
                     .arg(bf.leftMargin())
                     .arg(bf.rightMargin())
                     .arg(bf.textIndent())
                     .arg(bf.topMargin())
                     .arg(bf.bottomMargin());
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const QTextCharFormat cf = f.charFormat();
            if (cf.isImageFormat()) {
                const QTextImageFormat im = cf.toImageFormat();
                // Prints the stored image's pixel size beside the size it is displayed at, which
                // may differ.
                const QImage image = RtfImageOf(doc, im.name());
                lines << QStringLiteral("  image %1x%2 shown %3x%4")
                             .arg(image.width())
                             .arg(image.height())
                             .arg(im.width())
                             .arg(im.height());
                continue;
            }
            // The two-argument arg fills %1 and %2 together. Bold counts from DemiBold upward, and
            // colours read auto or none when the property is unset.
            lines << QStringLiteral("  '%1' face=%2 size=%3 b=%4 i=%5 u=%6 s=%7 fg=%8 bg=%9")
                         .arg(f.text(), FaceOf(cf))
                         .arg(cf.fontPointSize())
                         .arg(cf.fontWeight() >= QFont::DemiBold)
                         .arg(cf.fontItalic())
                         .arg(int(cf.underlineStyle()))
                         .arg(cf.fontStrikeOut())
                         .arg(cf.hasProperty(QTextFormat::ForegroundBrush) ? cf.foreground().color().name()
                                                                           : QStringLiteral("auto"))
                         .arg(cf.hasProperty(QTextFormat::BackgroundBrush) ? cf.background().color().name()
                                                                           : QStringLiteral("none"));
        }
    }
    return lines;
}

inline int ImageCount(const QTextDocument &doc)
{
    int n = 0;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().isImageFormat())
                n += it.fragment().length();
        }
    }
    return n;
}

} // namespace corvane::test
