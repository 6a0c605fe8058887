#include "ui/playback/PlayerWindowParts.h"

#include "platform/RandomSource.h"
#include "ui/Forms.h"
#include "ui/playback/FrmWater.h"
#include "ui/widgets/LinkCursor.h"

#include <QPushButton>
#include <QStyle>
#include <cmath>

namespace qk::ui {

QPushButton* makeCloseButton(QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QStringLiteral("cmdSMSClose"));
    button->setFixedSize(pxFromTwips(520), pxFromTwips(490));
    const QPixmap picture = assetPicture(QStringLiteral("cmdSMSClose.gif"));
    button->setIcon(picture.isNull() ? parent->style()->standardIcon(QStyle::SP_TitleBarCloseButton) : QIcon(picture));
    button->setIconSize(QSize(28, 28));
    button->setFocusPolicy(Qt::NoFocus);
    button->setFlat(true);
    button->setAutoFillBackground(true);
    button->setStyleSheet(QStringLiteral("QPushButton { background: white; border: none; }"));
    button->setToolTip(QStringLiteral(u"關閉 (Ctrl+W)"));
    button->setAccessibleName(QStringLiteral(u"關閉"));
    button->move(button->x(), 0);
    return button;
}

QPoint watermarkPosition(const QRect& playerFrame, const QSize& waterFrame, double r1, double r2)
{
    const auto t = [](int px) { return static_cast<double>(px) * twipsPerPixel; };
    const double left = t(playerFrame.left()) + (t(playerFrame.width()) - t(waterFrame.width())) * 0.8 * r1 + 1000;
    const double top = t(playerFrame.top()) + (t(playerFrame.height()) - t(waterFrame.height())) * 0.8 * r2 + 300;
    return {static_cast<int>(std::floor(left / twipsPerPixel)), static_cast<int>(std::floor(top / twipsPerPixel))};
}

void raiseAndMoveWatermark(Forms& forms, const QWidget& player, platform::RandomSource& random, bool move)
{
    FrmWater& water = forms.water();
    water.raise();
    if (!move)
        return;
    const double r1 = random.next();
    const double r2 = random.next();
    water.move(watermarkPosition(player.frameGeometry(), water.frameGeometry().size(), r1, r2));
}

} // namespace qk::ui
