/*
 * Shows the About box, a frameless modal dialog that paints its own title strip, one About picture
 * and four lines of text. Two QBasicTimers drive it, both handled in timerEvent. The fade timer
 * raises the opacity until kFullOpacity and then stops, while the picture timer keeps stepping
 * through kPictureCycle for as long as the box is open. A left click rejects the dialog, which
 * ends exec in ShowAboutBox.
 */
#include "app/CAboutDialog.h"

#include "app/AppPictures.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimerEvent>

namespace corvane {

// These are picture numbers from the Picture enum, in the order AboutFirst, AboutCalendar,
// AboutNotes, AboutPrescription, AboutTrees.
const int CAboutDialog::kPictureCycle[5] = { 220, 222, 221, 223, 224 };

CAboutDialog::CAboutDialog(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("CAboutDialog"));
    setWindowTitle(QStringLiteral("About Corvane"));
    // The box starts on the first cycle entry, and pictureCounter_ starts at 1 to match, so the
    // first advance moves to the second entry.
    currentPicture_ = kPictureCycle[0];
    picture_ = AppPicture(Picture(currentPicture_));
    // The window leaves 12 px beside and 140 px below the picture for the frame, title strip and
    // text, giving 405 x 406 for a 393 x 266 picture.
    setFixedSize(picture_.width() + 12, picture_.height() + 140);
    // The box is centred on the parent's screen, or on the primary screen without a parent; if
    // neither yields a screen, the window keeps its default position.
    if (QScreen *screen = (parent ? parent->screen() : QGuiApplication::primaryScreen()))
        move(screen->availableGeometry().center() - rect().center());

    // opacity_ is still 0 here, so the window starts invisible.
    applyOpacity();
    fadeTimer_.start(kFadeIntervalMs, this);
    pictureTimer_.start(kPictureIntervalMs, this);
}

QString CAboutDialog::VersionText()
{
    // %02d pads the minor number to two digits, so a minor of 5 prints as 05.
    return QString::asprintf("Version %d.%02d", ORVIK_VERSION_MAJOR, ORVIK_VERSION_MINOR);
}

QString CAboutDialog::TagLine()
{
    return QStringLiteral("The psychiatric office assistant");
}

QString CAboutDialog::NoticeLine()
{
    return QStringLiteral("Single-user edition for Linux");
}

QStringList CAboutDialog::ContactLines()
{
    return { QStringLiteral("Questions and suggestions: Tools > Feedback"),
        QStringLiteral("Help for every screen: Help > Help") };
}

void CAboutDialog::applyOpacity()
{
    setWindowOpacity(opacity_ / 255.0);
}

void CAboutDialog::advancePicture()
{
    // The counter runs 1..5 and wraps: 1 becomes 2 and picks index 1, and so on, until 5 becomes 5
    // % 5 + 1 = 1 and picks index 0 again.
    pictureCounter_ = pictureCounter_ % 5 + 1;
    currentPicture_ = kPictureCycle[pictureCounter_ - 1];
    picture_ = AppPicture(Picture(currentPicture_));
    update();
}

void CAboutDialog::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == fadeTimer_.timerId()) {
        // At 2 per 10 ms tick the opacity goes 0, 2, ..., 244, reached after 122 ticks (about 1.2
        // s). The next step would pass 244, so the timer stops and the window stays at 244/255.
        if (opacity_ + kFadeStep > kFullOpacity) {
            fadeTimer_.stop();
            return;
        }
        opacity_ += kFadeStep;
        applyOpacity();
    } else if (event->timerId() == pictureTimer_.timerId()) {
        advancePicture();
    } else {
        // Timers started anywhere other than this dialog go to QDialog.
        QDialog::timerEvent(event);
    }
}

void CAboutDialog::mousePressEvent(QMouseEvent *event)
{
    // A left click anywhere closes the box as rejected; other buttons keep the default handling.
    if (event->button() == Qt::LeftButton)
        reject();
    else
        QDialog::mousePressEvent(event);
}

void CAboutDialog::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRect client = rect();
    p.fillRect(client, QColor(231, 231, 231));

    // The body: a rounded panel under the title strip.
    p.setPen(QPen(QColor(0, 64, 128), 2));
    p.setBrush(QColor(190, 190, 190));
    // The body panel starts under the 27 px title strip, inset 5 px on every side.
    p.drawRoundedRect(QRectF(client.adjusted(5, 27 + 5, -5, -5)), 8.5, 8.5);

    // The title strip: two caps and the gradient band between them.
    const QPixmap leftCap = AppPicture(Picture::TitleCapLeft);
    const QPixmap rightCap = AppPicture(Picture::TitleCapRight);
    const QRect leftArea(0, 0, leftCap.width(), leftCap.height());
    // The right cap sits flush with the right edge. The band fills exactly the gap between the
    // caps, tiling the gradient pixmap as its brush.
    const QRect rightArea(client.right() + 1 - rightCap.width(), 0, rightCap.width(), rightCap.height());
    p.fillRect(QRect(leftArea.right() + 1, 0, rightArea.left() - leftArea.right() - 1, 28),
        QBrush(AppPicture(Picture::TitleGradient)));
    p.drawPixmap(leftArea, leftCap);
    p.drawPixmap(rightArea, rightCap);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::NoBrush);
    // A 1 px black frame runs from y 26, one row above the caps' bottom row, down to the bottom
    // edge.
    p.drawRect(QRect(0, leftArea.bottom() - 1, client.width() - 1, client.height() - leftArea.bottom()));

    p.setPen(QColor(255, 0, 0));
    QFont captionFont = font();
    captionFont.setBold(true);
    p.setFont(captionFont);
    p.drawText(QRect(0, 6, client.width(), 20), Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("About Corvane"));

    // The picture is drawn 4 px narrower than its own width, 389 of 393 px, starting at x 8.
    p.drawPixmap(QRect(8, 36, picture_.width() - 4, picture_.height()), picture_);

    // Four centred lines under the picture.
    int y = 36 + picture_.height() + 6;
    QFont tagFont(QStringLiteral("Arial"));
    tagFont.setPointSize(16);
    tagFont.setBold(true);
    p.setFont(tagFont);
    p.setPen(QColor(0, 64, 128));
    p.drawText(QRect(10, y, client.width() - 20, 30), Qt::AlignCenter | Qt::TextSingleLine, TagLine());
    y += 32;
    QFont lineFont(QStringLiteral("Arial"));
    lineFont.setPointSize(10);
    p.setFont(lineFont);
    p.setPen(Qt::black);
    // The notice and the version share the first small line, followed by the contact lines.
    const QStringList lines = QStringList { NoticeLine() + QStringLiteral("  ") + VersionText() } + ContactLines();
    for (const QString &line : lines) {
        p.drawText(QRect(10, y, client.width() - 20, 18), Qt::AlignCenter | Qt::TextSingleLine, line);
        y += 18;
    }
}

// exec blocks until a click rejects the box; the dialog lives on the stack and is destroyed when
// this returns.
void ShowAboutBox(QWidget *parent)
{
    CAboutDialog box(parent);
    box.exec();
}

} // namespace corvane
