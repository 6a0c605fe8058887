#include "ui/main/PictureStore.h"

#include "ui/widgets/LinkCursor.h"

#include <QPainter>

namespace qk::ui {

namespace {
// In the order of the entries.
constexpr const char16_t* kFiles[] = {
    u"PicL001.jpg",       u"PicL028.jpg",      u"PicL033.jpg",          u"PicCommon.jpg",
    u"PicBoxCommon.jpg",  u"imgLoginBoxCommon.bmp", u"imgLoginBoxWhite.jpg", u"imgGoUp_L028.gif",
    u"imgGoDown_L028.gif", u"imgBigL028.jpg",  u"imgLogoutUp.gif",      u"imgLogoutDown.gif",
    u"imgPreviousUp.gif", u"imgPreviousDown.gif", u"imgClearUp.gif",     u"imgClearDown.gif",
    u"imgGoUp.gif",       u"imgGoDown.gif",
};
} // namespace

const QPixmap& PictureStore::entry(Entry which) const
{
    static_assert(std::size(kFiles) == static_cast<std::size_t>(Entry::Count));
    const auto index = static_cast<std::size_t>(which);
    std::optional<QPixmap>& slot = m_entries.at(index);
    if (!slot)
        slot = assetPicture(QString::fromUtf16(kFiles[index]));
    return *slot;
}

void PictureStore::replaceGoPair(const QPixmap& up, const QPixmap& down)
{
    m_goUp = up;
    m_goDown = down;
}

const QPixmap& PictureStore::drawSurface(const QPixmap& background, QSize size)
{
    if (m_surface.size() == size && m_surfaceSource == background.cacheKey())
        return m_surface;
    QPixmap surface(size);
    surface.fill(Qt::white);
    if (!background.isNull()) {
        QPainter painter(&surface);
        // The picture's corner sits one twip in, which is less than a pixel.
        painter.drawPixmap(QRect(QPoint(0, 0), size), background);
    }
    m_surface = surface;
    m_surfaceSource = background.cacheKey();
    return m_surface;
}

} // namespace qk::ui
