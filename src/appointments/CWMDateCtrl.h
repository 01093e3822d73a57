#pragma once

#include "appointments/MonthSheet.h"

#include <QFont>
#include <QList>
#include <QPixmap>
#include <QWidget>

namespace corvane {

// The month calendar control: six weeks of days as a month sheet, short
// items (appointments) in the day cells, a day and an item selected with the
// mouse, clicks reported to the owner. It knows nothing of appointments:
// dates, times, texts, ids and colours only. The sheet's rules live in
// MonthSheet; this widget paints it and turns mouse events into
// notifications.
class CWMDateCtrl : public QWidget {
    Q_OBJECT

public:
    explicit CWMDateCtrl(QWidget *parent = nullptr);

    void SetDate(const QDateTime &date);
    void SetDate(const QDate &date) { SetDate(QDateTime(date, QTime(0, 0))); }
    // Gives the id the item ends up with: the id text's value.
    int AddItem(
        const QDateTime &start, const QDateTime &end, const QString &text, int imageIndex, const QString &idText);
    void SetItemColor(int id, const QColor &colour);
    void SetItemStatus(int id, int status);
    void DeleteItem(int id);
    void DeleteAllItems();
    std::pair<QDate, QDate> GetDateRange() const { return sheet_.GetDateRange(); }
    // 16 x 16 images drawn at the left of items whose image index names one.
    void SetItemImageList(const QList<QPixmap> &images);

    const MonthSheet &sheet() const { return sheet_; }
    // The geometry for the current size (tests, the benchmark).
    const SheetGeometry &sheetGeometry();
    // The height of the title strip, the header bands and the item rows.
    int bandHeight() const;

    // Paints the whole sheet (what paintEvent does; the benchmark calls it
    // on an image).
    void PaintSheet(QPainter &painter);

signals:
    // NM_CLICK, NM_DBLCLK or NM_RCLICK; sent only while the control has a
    // parent.
    void notified(const corvane::SheetNotification &notification);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    // Arrows move the selected day (a day, a week), Page Down and Page Up
    // step through its appointments, Enter opens the selection as a
    // double-click does.
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void send(const std::optional<SheetNotification> &notification);
    void paintTitleStrip(QPainter &painter, const SheetGeometry &g);
    void paintGrid(QPainter &painter, const SheetGeometry &g);
    void paintCell(QPainter &painter, const CWVCellData &cell);
    void paintMarker(QPainter &painter, const QRect &marker, const QColor &fill);

    MonthSheet sheet_;
    QList<QPixmap> images_;
    QFont font_;
};

} // namespace corvane
