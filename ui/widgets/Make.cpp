/*
 * Builders and look setters for the design widgets; showPicture is the one that follows the design
 * scale when a label takes a picture.
 */
#include "ui/widgets/Make.h"

#include "ui/widgets/DesignScale.h"
#include "ui/widgets/LinkCursor.h"

namespace qk::ui {

void showPicture(QLabel* label, const QPixmap& picture)
{
    const QPixmap shown = atDesignScale(label, picture);
    label->setPixmap(shown);
    if (!shown.isNull())
        label->resize(shown.deviceIndependentSize().toSize());
}

QLabel* makePicture(QWidget* parent, const QString& name, const QString& asset, QRect geometry)
{
    auto* label = makeNamed<QLabel>(parent, name);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The label keeps this geometry; it does not take the picture's size the way labels filled by
    // showPicture do.
    label->setGeometry(geometry);
    label->setPixmap(assetPicture(asset));
    return label;
}

void setTextColor(QWidget* widget, const QColor& color)
{
    QPalette palette = widget->palette();
    // Three roles cover captions, editable text and buttons, so one call colours any of them.
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    palette.setColor(QPalette::ButtonText, color);
    widget->setPalette(palette);
}

void fillBackground(QWidget* widget, const QColor& color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    palette.setColor(QPalette::Base, color);
    palette.setColor(QPalette::Button, color);
    widget->setPalette(palette);
    // Without auto-fill, the Window role is not painted behind a plain widget.
    widget->setAutoFillBackground(true);
}

void setLinkCursor(QWidget* widget)
{
    widget->setCursor(linkCursor());
}

} // namespace qk::ui
