#pragma once

#include <QByteArray>
#include <QImage>

namespace corvane {

// The payload kinds a \pict group can carry.
enum class RtfPictureKind { Unknown, Png, Jpeg, Dib, Wmf, Emf, DeviceBitmap };

// Pictures larger than this in either direction are refused before decoding:
// a note never holds one, and a forged header must not claim gigabytes.
constexpr int kRtfMaxPictureSide = 12000;

// The size in pixels a picture's header claims (for a metafile, that of the
// first bitmap it draws), read without decoding; invalid when unknown.
QSize RtfPictureSize(RtfPictureKind kind, const QByteArray &data);

// Decodes the bytes of a \pict group into an image. Metafiles are read only as
// far as the bitmap they wrap (the form in which Windows programs paste
// pictures); a metafile that draws no bitmap, like any undecodable payload,
// gives a null image.
// Decoding gives up on a picture that would take more than `limitBytes`
// (when not negative).
QImage DecodeRtfPicture(RtfPictureKind kind, const QByteArray &data, qint64 limitBytes = -1);

// The first bitmap a Windows metafile (WMF, placeable or not) or an enhanced
// metafile (EMF) draws, or a null image.
QImage DecodeWmf(const QByteArray &wmf, qint64 limitBytes = -1);
QImage DecodeEmf(const QByteArray &emf, qint64 limitBytes = -1);

// A device-independent bitmap (BITMAPINFOHEADER, colours, bits) as an image.
QImage DecodeDib(const QByteArray &dib, qint64 limitBytes = -1);

} // namespace corvane
