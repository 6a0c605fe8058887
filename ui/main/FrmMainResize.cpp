// The resize step of the main window: the edition's skin for the new size, then the placement
// rules, each on the values the rules before it have set. Sizes are in twips throughout, as the
// rules are written; the window system rounds them to pixels.
#include "ui/main/FrmMainResize.h"
#include "ui/main/FrmMain.h"

#include "app/AppContext.h"
#include "platform/Error.h"
#include "ui/Forms.h"
#include "ui/main/ClassPanel.h"
#include "ui/main/DiskPanel.h"
#include "ui/main/LoginPanel.h"
#include "ui/main/PictureStore.h"
#include "ui/main/Skin.h"
#include "ui/main/StatusStrip.h"
#include "ui/playback/FrmWater.h"
#include "ui/widgets/Make.h"
#include "ui/widgets/PictureButton.h"
#include "ui/widgets/Twips.h"

#include <QRadioButton>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>
#include <QWindowStateChangeEvent>

namespace qk::ui {

namespace {
double leftOf(const QWidget* w)
{
    return toTwips(w->x());
}
double topOf(const QWidget* w)
{
    return toTwips(w->y());
}
double widthOf(const QWidget* w)
{
    return toTwips(w->width());
}
double heightOf(const QWidget* w)
{
    return toTwips(w->height());
}

void setLeft(QWidget* w, double left)
{
    w->move(tw(left), w->y());
}
void setTop(QWidget* w, double top)
{
    w->move(w->x(), tw(top));
}

// A window system refuses a negative size (a minimised or tiny window asks for one); the rule
// that asks is then skipped like any other failing rule.
void requireSize(double value)
{
    if (value < 0)
        throw Error(QStringLiteral("不正確的屬性值"));
}
void setWidth(QWidget* w, double width)
{
    requireSize(width);
    w->resize(tw(width), w->height());
}
void setHeight(QWidget* w, double height)
{
    requireSize(height);
    w->resize(w->width(), tw(height));
}

// Layout never reports: a failing step is skipped and the next one runs.
template <class Step> void ignoringErrors(Step step)
{
    try {
        step();
    } catch (...) {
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
    resizeStep(frameGeometry());
}

void FrmMain::resizeStep(const QRect& outer)
{
    ignoringErrors([&] { LoadImage(outer.size()); });
    applyResizeRules(outer);
}

QSize FrmMain::backgroundSurfaceSize(QSize outer)
{
    return {tw(toTwips(outer.width())), tw(toTwips(outer.height()) - 700)};
}

void FrmMain::LoadImage(QSize outer)
{
    const double W = toTwips(outer.width());
    const double H = toTwips(outer.height());
    const SkinEdition edition = skinEditionFor(m_context.state.custCode);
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
        ignoringErrors([&] { panel->setPicture(white ? none : store.PicBoxCommon()); });
    for (PicturePanel* frame : {m_picLogin->picLoginSN(), m_picLogin->PicLoginPass()})
        ignoringErrors([&] { frame->setPicture(white ? store.imgLoginBoxWhite() : store.imgLoginBoxCommon()); });
    for (PicturePanel* box : {m_picDisk->picUseWMP(), m_picDisk->picUseFlash()})
        ignoringErrors([&] { box->setPicture(white ? none : store.PicBoxCommon()); });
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

void FrmMain::applyResizeRules(const QRect& outer)
{
    const double W = toTwips(outer.width());
    const double H = toTwips(outer.height());
    QWidget* status = m_picStatus;
    QWidget* version = m_picStatus->Picture2();

    ignoringErrors([&] {
        setTop(status, H - heightOf(status) - 600);
        setWidth(status, W);
    });
    ignoringErrors([&] { setLeft(version, widthOf(status) - widthOf(version)); });
    ignoringErrors([&] { setWidth(m_picStatus->picStatus1(), widthOf(status) - widthOf(version)); });
    ignoringErrors([&] {
        setLeft(m_lblMain, W - widthOf(m_lblMain) + 600);
        setTop(m_lblMain, H * (0.4 + 0.1));
    });
    ignoringErrors([&] {
        setLeft(m_lblLogOut, leftOf(m_lblMain) + 350);
        setTop(m_lblLogOut, H * (0.4 + 0.22));
    });
    ignoringErrors([&] {
        setLeft(m_lblPrevious, leftOf(m_lblMain) + 500);
        setTop(m_lblPrevious, H * (0.4 + 0.34));
    });
    ignoringErrors([&] {
        setLeft(m_picLogin, (W - widthOf(m_picLogin)) / 2);
        setTop(m_picLogin, (H - heightOf(m_picLogin)) / 2);
    });
    ignoringErrors([&] {
        setLeft(m_picClass, (W - widthOf(m_picClass)) / 2 - 1500);
        setTop(m_picClass, (H - heightOf(m_picClass) - 300) / 2);
    });
    ignoringErrors([&] {
        setLeft(m_picPlayer, 0);
        setTop(m_picPlayer, 0);
        setWidth(m_picPlayer, leftOf(m_lblMain) + 500);
        setHeight(m_picPlayer, H - 1000);
    });
    ignoringErrors([&] {
        // Asking for the watermark's size loads it (hidden); this step never shows it.
        FrmWater& water = m_forms.water();
        const double left = toTwips(outer.x()) + leftOf(m_picPlayer) +
                            (widthOf(m_picPlayer) - toTwips(water.frameGeometry().width())) / 2;
        const double top = toTwips(outer.y()) + topOf(m_picPlayer) +
                           (heightOf(m_picPlayer) - toTwips(water.frameGeometry().height())) / 2;
        water.move(tw(left), tw(top));
    });
    ignoringErrors([&] {
        setLeft(m_picDisk, (W - widthOf(m_picDisk)) / 2);
        setTop(m_picDisk, topOf(m_picClass));
    });
}

} // namespace qk::ui
