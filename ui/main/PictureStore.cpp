#include "ui/main/PictureStore.h"

#include "ui/widgets/LinkCursor.h"

#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <system_error>
#include <utility>

namespace qk::ui {

namespace {
// In the order of the entries.
constexpr const char16_t* kFiles[] = {
    u"PicL001.jpg",        u"PicL028.jpg",           u"PicL033.jpg",          u"PicCommon.jpg",
    u"PicBoxCommon.jpg",   u"imgLoginBoxCommon.bmp", u"imgLoginBoxWhite.jpg", u"imgGoUp_L028.gif",
    u"imgGoDown_L028.gif", u"imgBigL028.jpg",        u"imgLogoutUp.gif",      u"imgLogoutDown.gif",
    u"imgPreviousUp.gif",  u"imgPreviousDown.gif",   u"imgClearUp.gif",       u"imgClearDown.gif",
    u"imgGoUp.gif",        u"imgGoDown.gif",         u"PicBoxCommon.jpg",
};

QString resourcePath(std::size_t index)
{
    return QStringLiteral(":/assets/") + QString::fromUtf16(kFiles[index]);
}

// A stored picture, or only its top-left corner of at most `cut` when that is not empty; reading
// with a clip rectangle leaves the rows below it undecoded.
QImage readPicture(std::size_t index, QSize cut)
{
    QImageReader reader(resourcePath(index));
    if (!cut.isEmpty()) {
        const QSize whole = reader.size();
        if (whole.isValid())
            reader.setClipRect(QRect(QPoint(0, 0), cut.boundedTo(whole)));
    }
    return reader.read();
}

// The same stretch as drawSurface, on an image, so that a helper thread can draw it.
QImage stretched(const QImage& picture, QSize size)
{
    QImage surface(size, QImage::Format_RGB32);
    if (picture.hasAlphaChannel())
        surface.fill(Qt::white);
    QPainter painter(&surface);
    painter.drawImage(QRect(QPoint(0, 0), size), picture);
    return surface;
}
} // namespace

PictureStore::PictureStore(QSize panelReach)
    : m_panelReach(panelReach)
{
    m_releaseHeld.setSingleShot(true);
    m_releaseHeld.setInterval(kHoldWhileResizing);
    QObject::connect(&m_releaseHeld, &QTimer::timeout, &m_releaseHeld, [this] { m_held.reset(); });
}

PictureStore::~PictureStore()
{
    // The helper reads only resources, but it must not outlive the store that collects its work.
    if (m_prefetching.valid())
        m_prefetching.wait();
}

const QPixmap& PictureStore::entry(Entry which) const
{
    static_assert(std::size(kFiles) == static_cast<std::size_t>(Entry::Count));
    const auto index = static_cast<std::size_t>(which);
    std::optional<QPixmap>& slot = m_entries.at(index);
    if (!slot) {
        QImage decoded = takePrefetched(which);
        if (!decoded.isNull())
            slot = QPixmap::fromImage(std::move(decoded));
        else if (which == Entry::PicBoxCommonShown)
            slot = QPixmap::fromImage(readPicture(index, m_panelReach));
        else
            slot = assetPicture(QString::fromUtf16(kFiles[index]));
    }
    return *slot;
}

PictureStore::Background PictureStore::backgroundOf(SkinEdition edition)
{
    return edition == SkinEdition::L001   ? Background::L001
           : edition == SkinEdition::L028 ? Background::L028
           : edition == SkinEdition::L033 ? Background::L033
                                          : Background::Common;
}

PictureStore::Entry PictureStore::entryOf(Background which)
{
    return which == Background::L001   ? Entry::PicL001
           : which == Background::L028 ? Entry::PicL028
           : which == Background::L033 ? Entry::PicL033
                                       : Entry::PicCommon;
}

void PictureStore::prefetchSkinOf(SkinEdition edition, QSize likelySurfaceSize)
{
    if (m_prefetching.valid())
        return;
    const Entry background = entryOf(backgroundOf(edition));
    const bool box = panelStyleOf(edition) == PanelStyle::Common;
    try {
        m_prefetching = std::async(std::launch::async, [background, box, likelySurfaceSize, reach = m_panelReach] {
            std::vector<Prefetched> made;
            QImage picture(resourcePath(static_cast<std::size_t>(background)));
            QImage surface;
            if (!picture.isNull() && !likelySurfaceSize.isEmpty()) {
                surface = stretched(picture, likelySurfaceSize);
                // The first layout almost always has this size; should it not, the picture is read
                // again then. Holding it until that layout would add its pixels to the start's peak.
                picture = QImage();
            }
            made.push_back({background, std::move(picture), std::move(surface)});
            if (box)
                made.push_back({Entry::PicBoxCommonShown,
                                readPicture(static_cast<std::size_t>(Entry::PicBoxCommonShown), reach),
                                {}});
            return made;
        });
    } catch (const std::system_error&) {
        // No thread to spare: the pictures are read when first asked for, as without prefetching.
    }
}

void PictureStore::collectPrefetched() const
{
    if (!m_prefetching.valid())
        return;
    // The helper only saves time: whatever stopped it, the pictures are read here as if it had
    // never run.
    try {
        m_prefetched = m_prefetching.get();
    } catch (...) {
        m_prefetched.clear();
    }
}

QImage PictureStore::takePrefetched(Entry which) const
{
    collectPrefetched();
    for (Prefetched& item : m_prefetched)
        if (item.entry == which)
            return std::exchange(item.image, QImage());
    return QImage();
}

QImage PictureStore::takePrefetchedSurface(Entry which, QSize size) const
{
    collectPrefetched();
    // Asked for once, at the first layout: a surface of another size would never be used.
    for (Prefetched& item : m_prefetched)
        if (item.entry == which) {
            QImage surface = std::exchange(item.surface, QImage());
            if (surface.size() == size)
                return surface;
        }
    return QImage();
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
    // An opaque picture covers every pixel; only a missing or see-through one leaves white showing.
    if (background.isNull() || background.hasAlpha())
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
    const Entry entry = entryOf(which);
    const auto index = static_cast<std::size_t>(entry);
    const std::optional<QPixmap>& kept = m_entries.at(index);
    QImage ahead = takePrefetchedSurface(entry, size);
    if (!ahead.isNull()) {
        takePrefetched(entry);
        m_surface = QPixmap::fromImage(std::move(ahead));
        m_surfaceSource = 0;
        m_surfaceBackground = which;
        m_drewBackground = true;
        return m_surface;
    }
    QPixmap background;
    if (kept) {
        background = *kept;
    } else if (m_held && m_held->first == which) {
        background = m_held->second;
    } else {
        // Read past QPixmapCache, which would otherwise keep the pixels this is meant to let go.
        QImage decoded = takePrefetched(entry);
        if (decoded.isNull())
            decoded = QImage(resourcePath(index));
        background = QPixmap::fromImage(std::move(decoded));
    }
    drawSurface(background, size);
    m_surfaceBackground = which;
    // The first surface is the start's. A later one means the window is being resized, and the
    // next size follows within moments: the picture is held until the sizes stop coming, rather
    // than decoded again for every one of them.
    if (m_drewBackground && !kept) {
        m_held.emplace(which, background);
        m_releaseHeld.start();
    }
    m_drewBackground = true;
    return m_surface;
}

} // namespace qk::ui
