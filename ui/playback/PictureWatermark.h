#pragma once

#include "ui/playback/WatermarkLook.h"

#include <QPixmap>
#include <QWidget>

namespace qk::ui {

// The student's number and name drawn inside a player's picture, windowed and in full screen alike.
// Drawn by the program into the picture, it is equally faint with or without a compositing manager,
// can never be stacked away from the picture nor above the notes and boxes of the program, never
// takes the keyboard, and lets every click through to the picture. It follows the picture's size and
// the video's: the text fits the video as shown, and the block stays inside it.
class PictureWatermark final : public QWidget {
    Q_OBJECT
public:
    explicit PictureWatermark(QWidget& picture);
    PictureWatermark(const PictureWatermark&) = delete;
    PictureWatermark& operator=(const PictureWatermark&) = delete;

    void setCaption(const QString& number, const QString& name);
    // The text as drawn: the caption, or the caption with the name cut to fit.
    QString shownText() const { return m_look.text; }
    QFont shownFont() const { return m_look.font; }
    // A fresh place inside the video, r1 and r2 in [0, 1).
    void moveTo(double r1, double r2);
    // The video's own size: the watermark keeps off the black bands around it.
    void setVideoSize(const QSize& size);
    QRect videoArea() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fit();

    QWidget& m_picture;
    QString m_number;
    QString m_name;
    WatermarkLook m_look;
    QPixmap m_block;
    QSize m_videoSize;
    double m_r1 = 0;
    double m_r2 = 0;
};

} // namespace qk::ui
