#include "ui/widgets/LinkCursor.h"

#include <QCoreApplication>
#include <QPointer>

namespace qk::ui {

namespace {
// Holds the one link cursor of the application. Making a cursor from the picture costs more than
// the label it goes on, and dozens of labels use it; the application owns the holder so the cursor
// goes before the window system does.
class LinkCursorHolder final : public QObject {
public:
    explicit LinkCursorHolder(QObject* parent)
        : QObject(parent)
    {
        const QPixmap picture = assetPicture(QStringLiteral("linkCursor.png"));
        cursor = picture.isNull() ? QCursor(Qt::PointingHandCursor) : QCursor(picture, 10, 2);
    }
    QCursor cursor;
};
} // namespace

QCursor linkCursor()
{
    static QPointer<LinkCursorHolder> holder;
    if (!holder)
        holder = new LinkCursorHolder(QCoreApplication::instance());
    return holder->cursor;
}

QPixmap assetPicture(const QString& name)
{
    return QPixmap(QStringLiteral(":/assets/") + name);
}

} // namespace qk::ui
