#pragma once

#include "ui/main/Skin.h"

#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QTimer>
#include <array>
#include <chrono>
#include <future>
#include <optional>
#include <utility>
#include <vector>

namespace qk::ui {

// The skin pictures of every edition (the hidden store frmTemp). Each picture is read from the
// resources when first asked for, so a run decodes only its own edition's background. Only the
// current watch-button pair can be replaced; every other entry keeps its built-in picture.
class PictureStore final {
public:
    // `panelReach`: the most of the box picture any panel shows from its corner, at the design's own
    // size; the panels' copy of it is cut there. Empty keeps the whole picture.
    explicit PictureStore(QSize panelReach = {});
    ~PictureStore();
    PictureStore(const PictureStore&) = delete;
    PictureStore& operator=(const PictureStore&) = delete;

    const QPixmap& PicL001() const { return entry(Entry::PicL001); }
    const QPixmap& PicL028() const { return entry(Entry::PicL028); }
    const QPixmap& PicL033() const { return entry(Entry::PicL033); }
    const QPixmap& PicCommon() const { return entry(Entry::PicCommon); }
    const QPixmap& PicBoxCommon() const { return entry(Entry::PicBoxCommon); }
    // What the panels draw of PicBoxCommon: its corner up to the panels' reach. The rest of the
    // picture is never seen, so it is neither decoded nor held.
    const QPixmap& PicBoxCommonShown() const { return entry(Entry::PicBoxCommonShown); }
    const QPixmap& imgLoginBoxCommon() const { return entry(Entry::imgLoginBoxCommon); }
    const QPixmap& imgLoginBoxWhite() const { return entry(Entry::imgLoginBoxWhite); }
    const QPixmap& imgGoUp_L028() const { return entry(Entry::imgGoUp_L028); }
    const QPixmap& imgGoDown_L028() const { return entry(Entry::imgGoDown_L028); }
    const QPixmap& imgBigL028() const { return entry(Entry::imgBigL028); }
    const QPixmap& imgLogoutUp() const { return entry(Entry::imgLogoutUp); }
    const QPixmap& imgLogoutDown() const { return entry(Entry::imgLogoutDown); }
    const QPixmap& imgPreviousUp() const { return entry(Entry::imgPreviousUp); }
    const QPixmap& imgPreviousDown() const { return entry(Entry::imgPreviousDown); }
    const QPixmap& imgClearUp() const { return entry(Entry::imgClearUp); }
    const QPixmap& imgClearDown() const { return entry(Entry::imgClearDown); }

    // The current watch button and its pressed look.
    const QPixmap& imgGoUp() const { return m_goUp ? *m_goUp : entry(Entry::imgGoUp); }
    const QPixmap& imgGoDown() const { return m_goDown ? *m_goDown : entry(Entry::imgGoDown); }
    void replaceGoPair(const QPixmap& up, const QPixmap& down);

    // The drawing surface (Picture2): the background stretched over a surface of the given size.
    // Drawing is the costly part of a resize, so a surface of an unchanged size and picture is
    // reused rather than redrawn.
    const QPixmap& drawSurface(const QPixmap& background, QSize size);

    // The same surface drawn from one of the edition backgrounds. The background is read for the
    // drawing and then let go unless someone asked for it: it is needed again only for a surface of
    // another size, and keeping its pixels would hold memory for the whole run.
    enum class Background { L001, L028, L033, Common };
    static Background backgroundOf(SkinEdition edition);
    const QPixmap& backgroundSurface(Background which, QSize size);

    // Starts decoding, on a helper thread, the large pictures the first resize of this customer's
    // skin draws, and drawing the background's surface at the size it will most likely have, so that
    // they are ready when the window is first laid out instead of being made one after the other
    // while the student waits. Only images are made there: pixmaps are still made on this thread
    // when a picture is first asked for. A surface of another size is drawn as usual.
    void prefetchSkinOf(SkinEdition edition, QSize likelySurfaceSize = {});

    // Whether a background picture is held for a resize in progress.
    bool holdsBackground() const { return m_held.has_value(); }

private:
    enum class Entry {
        PicL001,
        PicL028,
        PicL033,
        PicCommon,
        PicBoxCommon,
        imgLoginBoxCommon,
        imgLoginBoxWhite,
        imgGoUp_L028,
        imgGoDown_L028,
        imgBigL028,
        imgLogoutUp,
        imgLogoutDown,
        imgPreviousUp,
        imgPreviousDown,
        imgClearUp,
        imgClearDown,
        imgGoUp,
        imgGoDown,
        PicBoxCommonShown,
        Count
    };
    const QPixmap& entry(Entry which) const;
    static Entry entryOf(Background which);
    // The picture decoded ahead for this entry, handed out once; null when none was.
    QImage takePrefetched(Entry which) const;
    // The surface drawn ahead from this entry if it has this size, else null; asked once only.
    QImage takePrefetchedSurface(Entry which, QSize size) const;
    void collectPrefetched() const;

    QSize m_panelReach;
    mutable std::array<std::optional<QPixmap>, static_cast<std::size_t>(Entry::Count)> m_entries;
    std::optional<QPixmap> m_goUp, m_goDown;
    QPixmap m_surface;
    qint64 m_surfaceSource = 0;
    std::optional<Background> m_surfaceBackground; // set when the surface was drawn by backgroundSurface
    // The background picture held while the window is being resized, and the timer that lets it go
    // once no new size has come for a while.
    static constexpr std::chrono::milliseconds kHoldWhileResizing{1500};
    std::optional<std::pair<Background, QPixmap>> m_held;
    QTimer m_releaseHeld;
    bool m_drewBackground = false;

    struct Prefetched {
        Entry entry;
        QImage image;
        QImage surface; // the image stretched over the likely surface, for the background only
    };
    mutable std::future<std::vector<Prefetched>> m_prefetching;
    mutable std::vector<Prefetched> m_prefetched;
};

} // namespace qk::ui
