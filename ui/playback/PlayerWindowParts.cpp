/*
 * Builds the flat white close button shared by both player windows, sized from twips and showing
 * the program's picture or the style's close icon.
 */
#include "ui/playback/PlayerWindowParts.h"

#include "ui/widgets/LinkCursor.h"

#include <QPushButton>
#include <QStyle>

namespace qk::ui {

QPushButton* makeCloseButton(QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QStringLiteral("cmdSMSClose"));
    // Integer division truncates: 520 and 490 twips give 34 x 32 pixels.
    button->setFixedSize(pxFromTwips(520), pxFromTwips(490));
    const QPixmap picture = assetPicture(QStringLiteral("cmdSMSClose.gif"));
    // A null pixmap means the picture failed to load, so the style's title-bar close icon stands
    // in.
    button->setIcon(picture.isNull() ? parent->style()->standardIcon(QStyle::SP_TitleBarCloseButton) : QIcon(picture));
    button->setIconSize(QSize(28, 28));
    button->setFocusPolicy(Qt::NoFocus);
    button->setFlat(true);
    button->setAutoFillBackground(true);
    button->setStyleSheet(QStringLiteral("QPushButton { background: white; border: none; }"));
    button->setToolTip(QStringLiteral(u"關閉 (Ctrl+W)"));
    button->setAccessibleName(QStringLiteral(u"關閉"));
    // Only the top edge is set here; the horizontal place stays the parent's job.
    button->move(button->x(), 0);
    return button;
}

} // namespace qk::ui
