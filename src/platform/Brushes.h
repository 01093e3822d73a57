#pragma once

#include <QBrush>
#include <QColor>

namespace corvane {

// The eight brushes shared by the program's windows.
enum class SharedBrush { Blue, PaleBlue, Mint, Cream, Pink, Lavender, Sage, Steel };

QColor SharedBrushColor(SharedBrush brush);

inline QBrush BrushBlue()
{
    return QBrush(SharedBrushColor(SharedBrush::Blue));
}
inline QBrush BrushPaleBlue()
{
    return QBrush(SharedBrushColor(SharedBrush::PaleBlue));
}
inline QBrush BrushMint()
{
    return QBrush(SharedBrushColor(SharedBrush::Mint));
}
inline QBrush BrushCream()
{
    return QBrush(SharedBrushColor(SharedBrush::Cream));
}
inline QBrush BrushPink()
{
    return QBrush(SharedBrushColor(SharedBrush::Pink));
}
inline QBrush BrushLavender()
{
    return QBrush(SharedBrushColor(SharedBrush::Lavender));
}
inline QBrush BrushSage()
{
    return QBrush(SharedBrushColor(SharedBrush::Sage));
}
inline QBrush BrushSteel()
{
    return QBrush(SharedBrushColor(SharedBrush::Steel));
}

// A stored colour is the decimal text of blue * 65536 + green * 256 + red.
quint32 ColorToStored(const QColor &color);
QColor StoredToColor(quint32 stored);

} // namespace corvane
