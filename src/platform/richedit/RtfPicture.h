#pragma once

#include <QByteArray>
#include <QImage>

namespace corvane {

// The payload kinds a \pict group can carry.
enum class RtfPictureKind { Unknown, Png, Jpeg, Dib, Wmf, Emf, DeviceBitmap };

// Decodes the bytes of a \pict group into an image. Metafiles are read only as
// far as the bitmap they wrap (the form in which Windows programs paste
// pictures); a metafile that draws no bitmap, like any undecodable payload,
// gives a null image.
QImage DecodeRtfPicture(RtfPictureKind kind, const QByteArray &data);

// The first bitmap a Windows metafile (WMF, placeable or not) or an enhanced
// metafile (EMF) draws, or a null image.
QImage DecodeWmf(const QByteArray &wmf);
QImage DecodeEmf(const QByteArray &emf);

// A device-independent bitmap (BITMAPINFOHEADER, colours, bits) as an image.
QImage DecodeDib(const QByteArray &dib);

} // namespace corvane
