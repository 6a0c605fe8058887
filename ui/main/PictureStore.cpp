#include "ui/main/PictureStore.h"

#include "ui/widgets/LinkCursor.h"

#include <QImage>
#include <QPainter>

namespace qk::ui {

namespace {
// In the order of the entries.
constexpr const char16_t* kFiles[] = {
    u"PicL001.jpg",        u"PicL028.jpg",           u"PicL033.jpg",          u"PicCommon.jpg",
    u"PicBoxCommon.jpg",   u"imgLoginBoxCommon.bmp", u"imgLoginBoxWhite.jpg", u"imgGoUp_L028.gif",
    u"imgGoDown_L028.gif", u"imgBigL028.jpg",        u"imgLogoutUp.gif",      u"imgLogoutDown.gif",
    u"imgPreviousUp.gif",  u"imgPreviousDown.gif",   u"imgClearUp.gif",       u"imgClearDown.gif",
    u"imgGoUp.gif",        u"imgGoDown.gif",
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
    if (m_surface.size() == size && m_surfaceSource == background.cacheKey() && !m_surfaceBackground)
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
    m_surfaceBackground.reset();
    return m_surface;
}

const QPixmap& PictureStore::backgroundSurface(Background which, QSize size)
{
    if (m_surface.size() == size && m_surfaceBackground == which)
        return m_surface;
    const Entry entry = which == Background::L001   ? Entry::PicL001
                        : which == Background::L028 ? Entry::PicL028
                        : which == Background::L033 ? Entry::PicL033
                                                    : Entry::PicCommon;
    const auto index = static_cast<std::size_t>(entry);
    const std::optional<QPixmap>& kept = m_entries.at(index);
    // Read past QPixmapCache, which would otherwise keep the pixels this is meant to let go.
    const QPixmap background =
        kept ? *kept : QPixmap::fromImage(QImage(QStringLiteral(":/assets/") + QString::fromUtf16(kFiles[index])));
    drawSurface(background, size);
    m_surfaceBackground = which;
    return m_surface;
}

} // namespace qk::ui
