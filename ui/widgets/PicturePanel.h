#pragma once

#include <QColor>
#include <QPixmap>
#include <QWidget>

namespace qk::ui {

// A container with a plain background and an optional picture drawn unstretched at its top-left
// corner (cut at the panel's edges), optionally framed by a single line.
class PicturePanel : public QWidget {
    Q_OBJECT
public:
    explicit PicturePanel(QWidget* parent = nullptr);
    PicturePanel(const PicturePanel&) = delete;
    PicturePanel& operator=(const PicturePanel&) = delete;

    void setPicture(const QPixmap& picture);
    QPixmap picture() const { return m_picture; }
    void setBackColor(const QColor& color);
    QColor backColor() const { return m_backColor; }
    void setBorder(bool border);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_picture;
    QColor m_backColor = Qt::white;
    bool m_border = false;
};

} // namespace qk::ui
