// The resize step of the main window: the edition's skin for the new size, then the placement
// rules, each on the values the rules before it have set. Sizes are in twips throughout, as the
// rules are written; the window system rounds them to pixels.
#include "ui/main/FrmMainResize.h"
#include "ui/main/FrmMain.h"

#include "app/AppContext.h"
#include "app/Log.h"
#include "platform/Error.h"
#include "ui/Forms.h"
#include "ui/main/ClassPanel.h"
#include "ui/main/DiskPanel.h"
#include "ui/main/LoginPanel.h"
#include "ui/main/PictureStore.h"
#include "ui/main/Skin.h"
#include "ui/main/StatusStrip.h"
#include "ui/widgets/DesignScale.h"
#include "ui/widgets/Make.h"
#include "ui/widgets/PictureButton.h"
#include "ui/widgets/Twips.h"

#include <QLabel>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>
#include <QWindowStateChangeEvent>
#include <cmath>

namespace qk::ui {

namespace {
// The design fits a client area at least this big (twips): the class panel, 1500 left of centre,
// then starts at the client area's left edge and ends left of the two buttons at the right edge,
// and its bottom stays above the status strip.
// The two buttons are kept inside the client area (see below), which takes 17,850 of them.
constexpr double kFitWidth = 17900;
constexpr double kFitHeight = 8250;
// Below this the design would be too small to read: a window that small cuts it instead.
constexpr double kSmallestScale = 0.5;

// The rules are written for the design's own size; a smaller design runs them on the window's size
// divided by its scale and multiplies what they give by it.
class Placer {
public:
    explicit Placer(double scale)
        : m_scale(scale)
    {
    }

    double leftOf(const QWidget* w) const { return toTwips(w->x()) / m_scale; }
    double topOf(const QWidget* w) const { return toTwips(w->y()) / m_scale; }
    double widthOf(const QWidget* w) const { return toTwips(w->width()) / m_scale; }
    double heightOf(const QWidget* w) const { return toTwips(w->height()) / m_scale; }

    void setLeft(QWidget* w, double left) const { w->move(px(left), w->y()); }
    void setTop(QWidget* w, double top) const { w->move(w->x(), px(top)); }
    void setWidth(QWidget* w, double width) const;
    void setHeight(QWidget* w, double height) const;

private:
    int px(double twips) const { return tw(twips * m_scale); }
    double m_scale;
};

// A window system refuses a negative size (a minimised or tiny window asks for one); the rule
// that asks is then skipped like any other failing rule.
void requireSize(double value)
{
    if (value < 0)
        throw Error(QStringLiteral("不正確的屬性值"));
}
void Placer::setWidth(QWidget* w, double width) const
{
    requireSize(width);
    w->resize(px(width), w->height());
}
void Placer::setHeight(QWidget* w, double height) const
{
    requireSize(height);
    w->resize(w->width(), px(height));
}

// Layout never reports: a failing step is skipped and the next one runs.
template <class Step> void ignoringErrors(Step step)
{
    try {
        step();
    } catch (...) {
        logging::passedOver("a layout step of the main window");
    }
}
QColor bottomEdgeColour(const QPixmap& picture)
{
    if (picture.isNull())
        return Qt::white;
    const QImage edge = picture.copy(0, picture.height() - 1, picture.width(), 1).toImage();
    return edge.scaled(1, 1, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).pixelColor(0, 0);
}
} // namespace

void FrmMain::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    Form_Resize();
}

void FrmMain::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    const auto* change = static_cast<QWindowStateChangeEvent*>(event);
    // The window opens over the screen's whole free area (see where it is shown), which the system
    // then remembers as its normal size; leaving the maximised state brings back the design size
    // instead, once the system has applied the size it remembered. On a screen smaller than the
    // design the window is fitted into the free area, so its title bar and buttons stay reachable.
    if ((change->oldState() & Qt::WindowMaximized) && windowState() == Qt::WindowNoState)
        QTimer::singleShot(0, this, [this] {
            if (windowState() != Qt::WindowNoState)
                return;
            const QScreen* where = screen();
            if (where == nullptr) {
                resize(designSize());
                return;
            }
            const QRect freeArea = where->availableGeometry();
            const QRect outer = frameGeometry();
            const QRect inner = geometry();
            const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                                 outer.bottom() - inner.bottom());
            const QSize size = restoredClientSize(designSize(), freeArea.size(), frame);
            resize(size);
            move(restoredFramePosition(QRect(outer.topLeft(), size.grownBy(frame)), freeArea));
        });
}

QSize restoredClientSize(QSize design, QSize freeArea, QMargins frame)
{
    const QSize room = freeArea.shrunkBy(frame);
    return design.boundedTo(room).expandedTo(QSize(1, 1));
}

QPoint restoredFramePosition(QRect frame, QRect freeArea)
{
    QPoint at = frame.topLeft();
    at.setX(qMax(freeArea.left(), qMin(at.x(), freeArea.left() + freeArea.width() - frame.width())));
    at.setY(qMax(freeArea.top(), qMin(at.y(), freeArea.top() + freeArea.height() - frame.height())));
    return at;
}

QSize FrmMain::designSize()
{
    return {tw(20700), tw(11295)};
}

void FrmMain::Form_Resize()
{
    const QRect outer = frameGeometry();
    const QRect inner = geometry();
    resizeStep(outer, QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                               outer.bottom() - inner.bottom()));
}

void FrmMain::resizeStep(const QRect& outer, QMargins frame)
{
    ignoringErrors([&] { LoadImage(outer.size()); });
    applyResizeRules(outer, frame);
}

QSize FrmMain::backgroundSurfaceSize(QSize outer)
{
    return {tw(toTwips(outer.width())), tw(toTwips(outer.height()) - 700)};
}

void FrmMain::LoadImage(QSize outer)
{
    const double W = toTwips(outer.width());
    const double H = toTwips(outer.height());
    const SkinEdition edition = m_context.state.edition.skin;
    const PanelStyle style = panelStyleOf(edition);
    PictureStore& store = *m_store;

    const QPixmap* surface = nullptr;
    ignoringErrors([&] {
        requireSize(W);
        requireSize(H - 700);
        const PictureStore::Background background = PictureStore::backgroundOf(edition);
        surface = &store.backgroundSurface(background, backgroundSurfaceSize(outer));
    });

    if (edition == SkinEdition::L028) {
        ignoringErrors([&] {
            for (int i = 0; i < m_picClass->rowCount(); ++i)
                m_picClass->lblGoSee(i)->setPicture(store.imgGoUp_L028());
            store.replaceGoPair(store.imgGoUp_L028(), store.imgGoDown_L028());
        });
    }

    const bool white = style == PanelStyle::White;
    const QPixmap none;
    for (PicturePanel* panel : {static_cast<PicturePanel*>(m_picLogin), static_cast<PicturePanel*>(m_picClass),
                                static_cast<PicturePanel*>(m_picDisk)})
        ignoringErrors([&] { panel->setPicture(white ? none : store.PicBoxCommonShown()); });
    for (PicturePanel* frame : {m_picLogin->picLoginSN(), m_picLogin->PicLoginPass()})
        ignoringErrors([&] { frame->setPicture(white ? store.imgLoginBoxWhite() : store.imgLoginBoxCommon()); });
    for (PicturePanel* box : {m_picDisk->picUseWMP(), m_picDisk->picUseFlash()})
        ignoringErrors([&] { box->setPicture(white ? none : store.PicBoxCommonShown()); });
    for (QWidget* option : {static_cast<QWidget*>(m_picDisk->optWMP()), static_cast<QWidget*>(m_picDisk->optFlash())})
        ignoringErrors([&] { fillBackground(option, optionBackColor(style)); });

    if (edition == SkinEdition::L028)
        ignoringErrors([&] { showPicture(m_picClass->imgGoBig(), store.imgBigL028()); });

    if (surface)
        ignoringErrors([&] {
            m_client->setPicture(*surface);
            // The picture stops short of the client area's bottom (below the status strip); the
            // rest takes the colour of the picture's bottom edge instead of the window's white.
            m_client->setBackColor(bottomEdgeColour(*surface));
        });
}

void FrmMain::applyResizeRules(const QRect& outer, QMargins frame)
{
    // The rules subtract the window frame from the outer size in design units; a smaller design
    // still sits in a frame of the same size, so only the client area is divided by the scale.
    const QSize client = outer.size().shrunkBy(frame);
    // A minimised window has nothing to fit: the design stays at the scale it had.
    const double scale = client.isEmpty() ? designScaleOf(m_picLogin) : designScaleFor(client);
    setDesignScale(m_client, scale);
    const Placer at(scale);
    const double W = toTwips(client.width()) / scale + toTwips(frame.left() + frame.right());
    const double H = toTwips(client.height()) / scale + toTwips(frame.top() + frame.bottom());
    QWidget* status = m_picStatus;
    QWidget* version = m_picStatus->Picture2();

    ignoringErrors([&] {
        at.setTop(status, H - at.heightOf(status) - 600);
        at.setWidth(status, W);
    });
    ignoringErrors([&] { at.setLeft(version, at.widthOf(status) - at.widthOf(version)); });
    ignoringErrors([&] { at.setWidth(m_picStatus->picStatus1(), at.widthOf(status) - at.widthOf(version)); });
    ignoringErrors([&] {
        at.setLeft(m_lblMain, W - at.widthOf(m_lblMain) + 600);
        at.setTop(m_lblMain, H * (0.4 + 0.1));
    });
    // Below the height the design was drawn for, 0.12 of it is less than the logout button's own
    // height: the back button would cover the logout button's lower part and take its clicks. The
    // two then stack, logout first, above the status strip.
    ignoringErrors([&] {
        at.setLeft(m_lblLogOut, at.leftOf(m_lblMain) + 350);
        const double stackTop = at.topOf(status) - at.heightOf(m_lblPrevious) - at.heightOf(m_lblLogOut);
        at.setTop(m_lblLogOut, qMax(0.0, qMin(H * (0.4 + 0.22), stackTop)));
    });
    ignoringErrors([&] {
        at.setLeft(m_lblPrevious, at.leftOf(m_lblMain) + 500);
        at.setTop(m_lblPrevious, qMin(H * (0.4 + 0.34), at.topOf(status) - at.heightOf(m_lblPrevious)));
        if (m_lblPrevious->y() < m_lblLogOut->geometry().bottom() + 1)
            m_lblPrevious->move(m_lblPrevious->x(), m_lblLogOut->geometry().bottom() + 1);
    });
    // The rules put both buttons' right parts past the client area's right edge (by 950 and 1,030
    // twips); their words were cut there. They are moved in to end a margin short of it.
    const double clientRight = toTwips(client.width()) / scale - 120;
    for (QWidget* button : {static_cast<QWidget*>(m_lblLogOut), static_cast<QWidget*>(m_lblPrevious)})
        ignoringErrors([&] {
            if (at.leftOf(button) + at.widthOf(button) > clientRight)
                at.setLeft(button, clientRight - at.widthOf(button));
        });
    ignoringErrors([&] {
        at.setLeft(m_picLogin, (W - at.widthOf(m_picLogin)) / 2);
        at.setTop(m_picLogin, (H - at.heightOf(m_picLogin)) / 2);
    });
    ignoringErrors([&] {
        at.setLeft(m_picClass, (W - at.widthOf(m_picClass)) / 2 - 1500);
        at.setTop(m_picClass, (H - at.heightOf(m_picClass) - 300) / 2);
    });
    ignoringErrors([&] {
        at.setLeft(m_picPlayer, 0);
        at.setTop(m_picPlayer, 0);
        at.setWidth(m_picPlayer, at.leftOf(m_lblMain) + 500);
        at.setHeight(m_picPlayer, H - 1000);
    });
    ignoringErrors([&] {
        at.setLeft(m_picDisk, (W - at.widthOf(m_picDisk)) / 2);
        at.setTop(m_picDisk, at.topOf(m_picClass));
    });
    // Small fonts do not shrink in step with the design (hinting rounds them up): texts sized to
    // themselves are sized again at the new scale, and the page caption fitted again.
    for (QLabel* text : {m_picStatus->lblStatusName(), m_picStatus->lblVersion()})
        ignoringErrors([&] { text->resize(text->sizeHint()); });
    ignoringErrors([&] { m_picClass->fitPageCaption(); });
}

double designScaleFor(QSize client)
{
    const double fit = qMin(toTwips(client.width()) / kFitWidth, toTwips(client.height()) / kFitHeight);
    // Whole hundredths: a live resize re-scales the design only now and then, not at every pixel.
    return qBound(kSmallestScale, std::floor(fit * 100) / 100, 1.0);
}

} // namespace qk::ui
