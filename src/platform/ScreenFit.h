#pragma once

// Keeping windows on the screen and texts whole: every top-level window opens
// inside the screen's available area (the area left by panels and docks) and
// is pulled back into it when a saved or arranged position lies outside;
// list columns are as wide as their texts.

#include <QMargins>
#include <QRect>

class QApplication;
class QDateTimeEdit;
class QLineEdit;
class QString;
class QTreeView;
class QWidget;

namespace corvane {

// The frame rectangle moved, and where it is larger than the area shrunk, so
// that it lies within `available`. A frame that already lies inside is
// returned unchanged.
QRect FitFrameInto(const QRect &frame, const QRect &available);

// Two windows side by side: the first moved so that its left edge lies
// `left` pixels right of the screen's left edge, the second `gap` pixels
// right of the first; each keeps its y and size. Then each frame is fitted
// into the available area, so the arrangement stays as written where it fits
// and a window that would leave the screen is pulled back onto it.
struct SideBySide {
    QRect first;
    QRect second;
};
SideBySide ArrangeSideBySide(
    const QRect &first, const QRect &second, const QRect &screen, const QRect &available, int left, int gap);

// The margins the window system puts around the window (title bar and
// borders); before the window is framed, a typical frame is assumed.
QMargins WindowFrameMargins(const QWidget *window);

// The screen area and available area of the screen the window lies on (the
// screen under the centre of its frame, else the window's own screen).
QRect ScreenAreaOf(const QWidget *window);
QRect AvailableAreaOf(const QWidget *window);

// Places a top-level window so that its frame is `frame` (shrinking the
// window where the frame is smaller than it is now).
void SetWindowFrame(QWidget *window, const QRect &frame);

// Shrinks a top-level window to the available area of its screen and, once
// it has a position of its own (shown, moved or restored), moves its frame
// into that area. Maximised and full-screen windows are left alone.
void FitWindowToScreen(QWidget *window);

// Fits the window, shows it, and fits it again where the window system
// placed it.
void ShowFitted(QWidget *window);

// Fits every top-level window of the program when it is shown, so dialogs
// and windows that do not call FitWindowToScreen themselves stay on screen
// too.
void InstallWindowFitting(QApplication *app);

// Widens every column of a list to the widest of its header and texts (never
// narrower than it is now), so no text is cut; the list scrolls sideways
// instead.
void WidenColumnsToContents(QTreeView *list);

// Gives a single-line field room for `sample` at the field's own font, with
// its frame and margins.
void MakeRoomFor(QLineEdit *field, const QString &sample);

// Gives a date field room for the widest date its display format writes
// ("Wednesday, September 30, 2026"), not only for its first and last dates.
void MakeRoomForDates(QDateTimeEdit *field);

// The placement of a top-level window kept between starts: the rectangle of
// its content (without the window system's frame, whose size is known only
// once the window is shown) and whether it was maximized. Restoring it puts
// the content back exactly where it was, start after start; a frame-based
// placement moved the window by the frame's width on each start.
QByteArray WindowPlacement(const QWidget *window);
// False (and nothing changed) when `placement` is empty or unreadable. A
// placement saved by QWidget::saveGeometry is still accepted.
bool RestoreWindowPlacement(QWidget *window, const QByteArray &placement);

// Every one-line field under `root` (present now) shows a text the program
// puts into it from its start, not scrolled to its end: a long name,
// insurance or address opens where it begins. Text typed by the user is left
// as it is.
void ShowFieldTextsFromStart(QWidget *root);

} // namespace corvane
