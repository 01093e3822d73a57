#pragma once

#include <QBasicTimer>
#include <QDialog>
#include <QPixmap>

namespace corvane {

// The About box: a caption-less window that fades in and changes its
// picture every three seconds; a click anywhere closes it.
class CAboutDialog : public QDialog {
    Q_OBJECT

public:
    explicit CAboutDialog(QWidget *parent = nullptr);

    // The pictures in the order they are shown, starting over after the last.
    static const int kPictureCycle[5];
    static constexpr int kFadeStep = 2;
    static constexpr int kFullOpacity = 244;
    static constexpr int kFadeIntervalMs = 10;
    static constexpr int kPictureIntervalMs = 3000;

    int currentPicture() const { return currentPicture_; }
    int opacityStep() const { return opacity_; } // the last opacity applied, 0..244
    bool fading() const { return fadeTimer_.isActive(); }
    void advancePicture();

    static QString VersionText(); // "Version %d.%02d"
    static QString TagLine();
    static QString NoticeLine();
    static QStringList ContactLines();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private:
    void applyOpacity();

    int pictureCounter_ = 1;
    int currentPicture_ = 0;
    int opacity_ = 0;
    QPixmap picture_;
    QBasicTimer fadeTimer_;
    QBasicTimer pictureTimer_;
};

// Shows the About box modally.
void ShowAboutBox(QWidget *parent = nullptr);

} // namespace corvane
