#include "ui/widgets/LinkCursor.h"

namespace qk::ui {

QCursor linkCursor()
{
    const QPixmap picture = assetPicture(QStringLiteral("linkCursor.png"));
    if (picture.isNull())
        return QCursor(Qt::PointingHandCursor);
    return QCursor(picture, 10, 2);
}

QPixmap assetPicture(const QString& name)
{
    return QPixmap(QStringLiteral(":/assets/") + name);
}

} // namespace qk::ui
