#pragma once

#include "assets/generator/Drawing.h"

#include <QImage>
#include <QSize>
#include <QString>

// Every picture of the program, one function per kind of picture; sizes come from the catalogue.
namespace qk::assets::pictures {

// Buttons
QImage loginButton(QSize size);
QImage clearButton(QSize size, bool pressed);
QImage pageButton(QSize size, const QString& text, bool forward);
QImage watchButton(QSize size, const ButtonLook& look, bool pressed);
QImage logoutButton(QSize size, bool pressed);
QImage backButton(QSize size, bool pressed);
QImage diskButton(QSize size);
QImage closeButton(QSize size);
ButtonLook watchLook();
ButtonLook watchLookL028();

// Captions, banners and marks
QImage caption(QSize size, const QString& text);
QImage loginHelp(QSize size);
QImage errorBanner(QSize size);
enum class Mark { Cannot, NotLack, NotUpload };
QImage statusMark(QSize size, Mark mark);
QImage rule(QSize size);
QImage checkCaption(QSize size);
QImage anchorCard(QSize size);
QImage bigCaptionL028(QSize size);

// Surfaces
enum class Edition { Common, L001, L028, L033 };
QImage background(QSize size, Edition edition);
QImage cardStock(QSize size);
QImage fieldFrame(QSize size, QColor surround);

// Icon and pointer
QImage programIcon(QSize size);
QImage linkCursor(QSize size);

} // namespace qk::assets::pictures
