/*
 * Draws every program picture in code with QPainter, and AppPicture picks the painter function for
 * a Picture value. The About pictures share paintCanvas for their gradient and caption, then draw
 * one motif each; several pictures reuse the psi strokes of the icon. The title caps and the
 * gradient band use the same grey gradient and outline colour, so they read as one strip when the
 * About box lays them side by side. Each call paints a new pixmap, and nothing is cached between
 * calls.
 */
#include "app/AppPictures.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace corvane {

namespace {
// Light steel blue, used for the top of the icon's gradient and the bottom of the default About
// picture's gradient.
const QColor kSteel(121, 170, 221);
// Dark navy, used for the bottom of the icon's gradient; its darker(130) shade outlines the icon.
const QColor kNavy(0, 64, 128);

// The Greek letter psi as strokes, centred at c with height h.
QPainterPath psiPath(QPointF c, qreal h)
{
    // The arms span 0.72 of the height. At h = 70 they reach 25.2 either side of the stem, while
    // the foot bar spans only 0.16 h (11.2) either side.
    const qreal w = h * 0.72;
    QPainterPath path;
    path.moveTo(c.x(), c.y() - h / 2);
    path.lineTo(c.x(), c.y() + h / 2);
    path.moveTo(c.x() - w / 2, c.y() - h / 2 + h * 0.08);
    // One cubic runs from the left arm's tip to the right arm's tip, both 0.08 h below the top.
    // Control points at 0.22 h below centre pull it into a cup whose lowest point is about 0.06 h
    // below centre, crossing the stem.
    path.cubicTo(
        c.x() - w / 2, c.y() + h * 0.22, c.x() + w / 2, c.y() + h * 0.22, c.x() + w / 2, c.y() - h / 2 + h * 0.08);
    // The separate moveTo calls keep stem, cup and foot as unconnected subpaths, so stroking draws
    // no joining lines between them.
    path.moveTo(c.x() - h * 0.16, c.y() + h / 2);
    path.lineTo(c.x() + h * 0.16, c.y() + h / 2);
    return path;
}

void strokePsi(QPainter &p, QPointF c, qreal h, const QColor &color)
{
    // The line width scales with the letter at one tenth of the height, giving 7 px for the icon's
    // 70 px psi; round caps and joins soften the ends, and NoBrush keeps the open cup unfilled.
    p.setPen(QPen(color, h * 0.1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(psiPath(c, h));
}

// Draws a 128 px square icon: a transparent background so the corners outside the rounded tile
// stay see-through, a vertical gradient tile inset 4 px, and a white psi slightly above centre.
QPixmap programIcon()
{
    QPixmap pix(128, 128);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, 128);
    g.setColorAt(0, kSteel.lighter(130));
    g.setColorAt(1, kNavy);
    p.setBrush(g);
    p.setPen(QPen(kNavy.darker(130), 3));
    p.drawRoundedRect(QRectF(4, 4, 120, 120), 24, 24);
    strokePsi(p, QPointF(64, 62), 70, Qt::white);
    return pix;
}

// The head outline is given in the 245 x 251 coordinates of the home picture. It starts and ends
// on the bottom edge (y 251), so the neck runs off the picture; the short cubics and lines between
// x 206 and 224 shape the face on the right, and closeSubpath joins the two bottom points.
QPainterPath headProfile()
{
    QPainterPath path;
    path.moveTo(70, 251);
    path.cubicTo(70, 215, 40, 200, 42, 150);
    path.cubicTo(44, 80, 95, 38, 140, 40);
    path.cubicTo(185, 42, 210, 75, 208, 112);
    path.lineTo(206, 125);
    path.cubicTo(212, 135, 222, 150, 224, 158);
    path.cubicTo(220, 164, 214, 166, 210, 167);
    path.lineTo(212, 176);
    path.lineTo(208, 182);
    path.lineTo(211, 190);
    path.cubicTo(208, 200, 200, 206, 188, 207);
    path.cubicTo(175, 208, 168, 215, 165, 251);
    path.closeSubpath();
    return path;
}

QPixmap homePicture()
{
    // No transparent fill is needed, because the sky gradient below covers the whole pixmap before
    // anything else is drawn.
    QPixmap pix(245, 251);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 251);
    sky.setColorAt(0, QColor(28, 62, 110));
    sky.setColorAt(1, QColor(92, 148, 205));
    p.fillRect(pix.rect(), sky);

    // Soft rings behind the head: calm, concentric, like a ripple.
    p.setBrush(Qt::NoBrush);
    // Five rings share one centre, with radii 60, 82, 104, 126 and 148 px. Their white alpha falls
    // 28, 24, 20, 16, 12, so the outer rings fade most.
    for (int i = 0; i < 5; ++i) {
        p.setPen(QPen(QColor(255, 255, 255, 28 - i * 4), 2));
        p.drawEllipse(QPointF(130, 120), 60.0 + i * 22, 60.0 + i * 22);
    }

    // The skin gradient runs diagonally across the head, and both stops use alpha 235, so the sky
    // and rings show faintly through.
    const QPainterPath head = headProfile();
    QLinearGradient skin(40, 40, 220, 250);
    skin.setColorAt(0, QColor(236, 244, 252, 235));
    skin.setColorAt(1, QColor(170, 200, 232, 235));
    p.setPen(QPen(QColor(255, 255, 255, 200), 2));
    p.setBrush(skin);
    p.drawPath(head);

    // A small network of linked thoughts inside the head.
    const QPointF nodes[] = { { 88, 92 }, { 118, 70 }, { 150, 66 }, { 178, 88 }, { 104, 124 }, { 138, 104 },
        { 170, 122 }, { 82, 156 }, { 120, 150 }, { 154, 150 }, { 188, 140 }, { 130, 184 } };
    // Each pair indexes nodes, so every index must stay below the twelve node entries.
    const int links[][2] = { { 0, 1 }, { 1, 2 }, { 2, 3 }, { 0, 4 }, { 1, 5 }, { 2, 5 }, { 3, 6 }, { 5, 6 }, { 4, 5 },
        { 4, 7 }, { 4, 8 }, { 5, 9 }, { 6, 9 }, { 6, 10 }, { 8, 9 }, { 7, 8 }, { 8, 11 }, { 9, 11 } };
    p.setPen(QPen(QColor(40, 90, 150, 150), 1.6));
    // Links are drawn before the glows so each node's glow covers the line ends meeting it.
    for (const auto &l : links)
        p.drawLine(nodes[l[0]], nodes[l[1]]);
    for (int i = 0; i < int(std::size(nodes)); ++i) {
        QRadialGradient glow(nodes[i], 7);
        // Nodes 0, 3, 6 and 9 glow amber and the rest glow blue; each glow fades to transparent at
        // its 7 px radius.
        glow.setColorAt(0, i % 3 == 0 ? QColor(255, 200, 90) : QColor(70, 140, 210));
        glow.setColorAt(1, QColor(255, 255, 255, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawEllipse(nodes[i], 7, 7);
    }
    // A small psi goes in the top-left corner, drawn last so it sits above the sky and rings.
    strokePsi(p, QPointF(36, 36), 34, QColor(255, 255, 255, 210));
    return pix;
}

// The common frame of the About pictures: a gradient and a caption, with
// room for one motif in the middle.
void paintCanvas(QPainter &p, const QColor &top, const QColor &bottom, const QString &caption)
{
    p.setRenderHint(QPainter::Antialiasing);
    // The gradient runs from the top-left to the bottom-right corner of the fixed 393 x 266 frame.
    // fillRect covers the whole frame, so callers must draw their motif only after this call.
    QLinearGradient g(0, 0, 393, 266);
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(QRect(0, 0, 393, 266), g);
    QFont font(QStringLiteral("CALIBRI"));
    font.setPixelSize(22);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(255, 255, 255, 230));
    // The caption sits in a 36 px band from y 222 to 258; every motif below ends above y 222, so
    // they never overlap.
    p.drawText(QRect(0, 222, 393, 36), Qt::AlignCenter, caption);
}

// Every case starts with paintCanvas, which covers the whole 393 x 266 pixmap, so the pixmap needs
// no fill first.
QPixmap aboutPicture(Picture which)
{
    QPixmap pix(393, 266);
    QPainter p(&pix);
    // One white 4 px outline pen with round ends is shared by the four motif cases.
    const QPen white(QColor(255, 255, 255, 235), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    switch (which) {
    case Picture::AboutNotes:
        paintCanvas(p, QColor(46, 110, 90), QColor(120, 190, 160), QStringLiteral("Charts and clinical notes"));
        p.setPen(white);
        p.setBrush(QColor(255, 255, 255, 40));
        p.drawRoundedRect(QRectF(136, 30, 122, 178), 8, 8);
        // A small rounded tab sits over the board's top edge, drawn after the board so it covers
        // that edge.
        p.drawRoundedRect(QRectF(170, 20, 54, 20), 5, 5);
        // Six lines sit 22 px apart from y 66 to 176. Odd lines end at x 222 and even ones at 240,
        // giving a ragged right edge.
        for (int i = 0; i < 6; ++i)
            p.drawLine(QPointF(154, 66 + i * 22), QPointF(i % 2 ? 222 : 240, 66 + i * 22));
        break;
    case Picture::AboutCalendar:
        paintCanvas(p, QColor(120, 62, 40), QColor(220, 150, 90), QStringLiteral("Appointments at a glance"));
        p.setPen(white);
        p.setBrush(QColor(255, 255, 255, 40));
        p.drawRoundedRect(QRectF(116, 30, 162, 176), 8, 8);
        p.drawLine(QPointF(116, 64), QPointF(278, 64));
        p.setPen(Qt::NoPen);
        // A 4 by 5 grid of 22 px cells on a 29 by 32 px pitch spans x 128 to 266 inside the
        // 116..278 sheet. The cell at row 1, column 3 is nearly opaque and stands out from the
        // rest.
        for (int r = 0; r < 4; ++r) {
            for (int c = 0; c < 5; ++c) {
                p.setBrush(r == 1 && c == 3 ? QColor(255, 255, 255, 230) : QColor(255, 255, 255, 60));
                p.drawRoundedRect(QRectF(128 + c * 29, 76 + r * 32, 22, 22), 4, 4);
            }
        }
        break;
    // The braces scope the local font, so later case labels do not jump past its initialisation.
    case Picture::AboutPrescription: {
        paintCanvas(p, QColor(70, 40, 110), QColor(160, 120, 210), QStringLiteral("Prescriptions"));
        p.setPen(white);
        p.setBrush(QColor(255, 255, 255, 40));
        p.drawRoundedRect(QRectF(132, 26, 130, 184), 8, 8);
        QFont font(QStringLiteral("Liberation Serif"));
        font.setPixelSize(64);
        font.setItalic(true);
        font.setBold(true);
        p.setFont(font);
        p.drawText(QRectF(146, 34, 100, 80), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Rx"));
        for (int i = 0; i < 4; ++i)
            p.drawLine(QPointF(150, 128 + i * 20), QPointF(244, 128 + i * 20));
        break;
    }
    case Picture::AboutTrees: {
        paintCanvas(p, QColor(30, 70, 120), QColor(90, 170, 200), QStringLiteral("Diagnostic decision trees"));
        p.setPen(white);
        p.setBrush(QColor(255, 255, 255, 50));
        // The boxes form three levels: box 0 at the top, boxes 1 and 2 below it, and boxes 3 to 5
        // at the bottom, each 62 x 34 px.
        const QRectF boxes[] = { { 166, 20, 62, 34 }, { 96, 92, 62, 34 }, { 236, 92, 62, 34 }, { 56, 164, 62, 34 },
            { 136, 164, 62, 34 }, { 276, 164, 62, 34 } };
        const int edges[][2] = { { 0, 1 }, { 0, 2 }, { 1, 3 }, { 1, 4 }, { 2, 5 } };
        // Each edge runs from the parent box's bottom centre to the child's top centre. Edges are
        // drawn before the boxes so the box outlines sit on top of them.
        for (const auto &e : edges)
            p.drawLine(QPointF(boxes[e[0]].center().x(), boxes[e[0]].bottom()),
                QPointF(boxes[e[1]].center().x(), boxes[e[1]].top()));
        for (const QRectF &b : boxes)
            p.drawRoundedRect(b, 6, 6);
        break;
    }
    // This case is reached by AboutFirst and by any value the named cases do not list, and draws a
    // faint disc behind a large psi.
    default:
        paintCanvas(p, QColor(20, 50, 100), kSteel, QStringLiteral("Corvane"));
        p.setPen(QPen(QColor(255, 255, 255, 90), 3));
        p.setBrush(QColor(255, 255, 255, 30));
        p.drawEllipse(QPointF(196, 112), 86, 86);
        strokePsi(p, QPointF(196, 110), 110, Qt::white);
        break;
    }
    return pix;
}

// Draws one 23 x 28 px end cap of the title strip. The rounded rect is wider than the pixmap, so
// only one rounded end falls inside and the other side is cut straight where the band continues:
// the left cap spans x 0.5 to 40.5, the right cap x -18.5 to 22.5.
QPixmap titleCap(bool left)
{
    QPixmap pix(23, 28);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, 28);
    g.setColorAt(0, QColor(250, 250, 250));
    g.setColorAt(1, QColor(150, 150, 150));
    p.setBrush(g);
    p.setPen(QPen(QColor(90, 90, 90), 1));
    // The half-pixel offsets put the 1 px outline on pixel centres.
    const QRectF r = left ? QRectF(0.5, 0.5, 40, 27) : QRectF(-18.5, 0.5, 41, 27);
    p.drawRoundedRect(r, 9, 9);
    return pix;
}

// Draws the band between the caps with the caps' gradient and outline colour; its lines on rows 0
// and 27 continue the caps' top and bottom edges.
QPixmap titleGradient()
{
    QPixmap pix(282, 28);
    QPainter p(&pix);
    QLinearGradient g(0, 0, 0, 28);
    g.setColorAt(0, QColor(250, 250, 250));
    g.setColorAt(1, QColor(150, 150, 150));
    p.fillRect(pix.rect(), g);
    p.setPen(QColor(90, 90, 90));
    p.drawLine(0, 0, 282, 0);
    p.drawLine(0, 27, 282, 27);
    return pix;
}
} // namespace

// Every value not listed, including the About numbers, goes to aboutPicture, which draws its
// default picture for any value it does not name.
QPixmap AppPicture(Picture picture)
{
    switch (picture) {
    case Picture::ProgramIcon:
        return programIcon();
    case Picture::HomePanel:
        return homePicture();
    case Picture::TitleCapLeft:
        return titleCap(true);
    case Picture::TitleCapRight:
        return titleCap(false);
    case Picture::TitleGradient:
        return titleGradient();
    default:
        return aboutPicture(picture);
    }
}

} // namespace corvane
