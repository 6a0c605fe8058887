#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QPixmap>
#include <QString>
#include <QWidget>

// Small builders for the design tables of the windows: every widget gets its design name, place
// (in twips) and look in one line.
namespace qk::ui {

template <class W> W* makeNamed(QWidget* parent, const QString& name)
{
    auto* widget = new W(parent);
    widget->setObjectName(name);
    return widget;
}

// Shows a picture unstretched at the label's top-left corner; the label takes the picture's size
// unless the picture is missing.
void showPicture(QLabel* label, const QPixmap& picture);

// A picture that is not clickable, at its design place; a missing asset leaves it empty.
QLabel* makePicture(QWidget* parent, const QString& name, const QString& asset, QRect geometry);

// A transparent caption that sizes itself to its fixed text.
template <class L = QLabel>
L* makeCaption(QWidget* parent, const QString& name, const QString& text, const QFont& font, QPoint topLeft)
{
    auto* label = makeNamed<L>(parent, name);
    label->setFont(font);
    label->setText(text);
    label->move(topLeft);
    label->adjustSize();
    return label;
}

void setTextColor(QWidget* widget, const QColor& color);
void fillBackground(QWidget* widget, const QColor& color);
void setLinkCursor(QWidget* widget);

} // namespace qk::ui
