#pragma once

#include "ui/widgets/ClickLabel.h"

#include <QPixmap>

namespace qk::ui {

// A clickable picture shown unstretched: the button takes the size of the picture it shows, so a
// pressed picture of another size changes the button's size. A missing picture (null) keeps the
// button's size and draws nothing. Only the picture's opaque part takes the mouse: a click on a
// transparent corner goes to whatever shows through it.
class PictureButton : public ClickLabel {
    Q_OBJECT
public:
    explicit PictureButton(QWidget* parent = nullptr);

    void setPicture(const QPixmap& picture);
    QPixmap picture() const { return m_picture; }

private:
    QPixmap m_picture;
};

} // namespace qk::ui
