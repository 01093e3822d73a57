#pragma once

#include <QImage>
#include <QString>

class QTextDocument;

namespace corvane {

// Adds a picture to the document's resources under a name derived from its
// pixels, so that the same picture read twice is kept once; returns the name.
QString AddRtfImage(QTextDocument *doc, const QImage &image);

// The picture a document shows under a name: a resource added to it, or a
// file the name points to; null when there is none.
QImage RtfImageOf(const QTextDocument &doc, const QString &name);

// Gives the target the pictures its image formats name that only the source
// holds (after a fragment has moved from one document to the other).
void CopyRtfImages(const QTextDocument &source, QTextDocument *target);

} // namespace corvane
