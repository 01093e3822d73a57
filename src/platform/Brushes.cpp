/*
 * Gives each shared brush its fixed colour, looked up by the enum's position, and packs colours
 * into the stored number, with red in the low byte, and back.
 */
#include "platform/Brushes.h"

namespace corvane {

QColor SharedBrushColor(SharedBrush brush)
{
    // Entries follow the enum's order, so a new brush needs its colour at the same position.
    static const QColor colors[] = {
        QColor(0, 0, 255),
        QColor(221, 241, 251),
        QColor(225, 255, 244),
        QColor(255, 252, 215),
        QColor(254, 238, 248),
        QColor(241, 227, 245),
        QColor(228, 232, 206),
        QColor(121, 170, 221),
    };
    return colors[static_cast<int>(brush)];
}

quint32 ColorToStored(const QColor &color)
{
    // Alpha is dropped. Example: red 10, green 20, blue 30 gives 30*65536 + 20*256 + 10 = 1971210.
    return quint32(color.blue()) * 65536u + quint32(color.green()) * 256u + quint32(color.red());
}

QColor StoredToColor(quint32 stored)
{
    return QColor(int(stored & 0xff), int((stored >> 8) & 0xff), int((stored >> 16) & 0xff));
}

} // namespace corvane
