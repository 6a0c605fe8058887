/*
 * Draws mpv's video into a QOpenGLWidget through mpv's render API. initializeGL creates the render
 * context and registers an update callback; mpv calls it on its own thread, and it only queues
 * renderUpdate onto the widget's thread. renderUpdate asks mpv whether a new frame is due and
 * schedules a repaint. paintGL draws into the widget's framebuffer and announces the first decoded
 * frame once after each expectFirstFrame. The destructor frees the render context while the
 * widget's GL context is current.
 */
#include "ui/playback/engines/MpvVideoWidget.h"

#include "ui/playback/engines/MpvLibrary.h"

#include <QMouseEvent>
#include <QOpenGLContext>

namespace qk::ui {

namespace {

// mpv resolves GL function names through this, passing back the context given in the init params;
// with no context every name resolves to null.
void* procAddress(void* context, const char* name)
{
    auto* gl = static_cast<QOpenGLContext*>(context);
    return gl != nullptr ? reinterpret_cast<void*>(gl->getProcAddress(name)) : nullptr;
}

} // namespace

MpvVideoWidget::MpvVideoWidget(std::shared_ptr<const MpvLibrary> mpv, mpv_handle* handle, QWidget* parent)
    : QOpenGLWidget(parent)
    , m_mpv(std::move(mpv))
    , m_handle(handle)
{
    setObjectName(QStringLiteral("video"));
}

MpvVideoWidget::~MpvVideoWidget()
{
    if (m_render == nullptr)
        return;
    // The render context holds GL objects of this widget's context and must go before mpv does.
    makeCurrent();
    m_mpv->renderContextFree(m_render);
    m_render = nullptr;
    doneCurrent();
}

void MpvVideoWidget::initializeGL()
{
    // Qt makes the widget's own context current before initializeGL, so this is the context
    // procAddress later receives.
    mpv_opengl_init_params gl{&procAddress, QOpenGLContext::currentContext()};
    char apiType[] = MPV_RENDER_API_TYPE_OPENGL;
    mpv_render_param params[] = {{MPV_RENDER_PARAM_API_TYPE, apiType},
                                 {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &gl},
                                 {MPV_RENDER_PARAM_INVALID, nullptr}};
    const int rc = m_mpv->renderContextCreate(&m_render, m_handle, params);
    // A failed create leaves m_render null, which turns renderUpdate, paintGL and the destructor
    // into no-ops.
    if (rc < 0) {
        m_render = nullptr;
        emit renderFailed(QString::fromUtf8(m_mpv->errorString(rc)));
        return;
    }
    // Called on mpv's thread: only post to the user-interface thread from there.
    m_mpv->renderContextSetUpdateCallback(
        m_render,
        [](void* self) {
            QMetaObject::invokeMethod(static_cast<MpvVideoWidget*>(self), &MpvVideoWidget::renderUpdate,
                                      Qt::QueuedConnection);
        },
        this);
    emit renderReady();
}

void MpvVideoWidget::renderUpdate()
{
    if (m_render == nullptr)
        return;
    // Only mpv's frame flag schedules a repaint; m_frameWaiting lets paintGL tell a new frame from
    // an expose or resize repaint.
    if ((m_mpv->renderContextUpdate(m_render) & MPV_RENDER_UPDATE_FRAME) != 0) {
        m_frameWaiting = true;
        update();
    }
}

void MpvVideoWidget::paintGL()
{
    if (m_render == nullptr)
        return;
    const qreal ratio = devicePixelRatioF();
    // The size is in device pixels: an 800x450 widget at ratio 1.5 gives a 1200x675 target.
    mpv_opengl_fbo fbo{static_cast<int>(defaultFramebufferObject()), static_cast<int>(width() * ratio),
                       static_cast<int>(height() * ratio), 0};
    int flipY = 1; // mpv draws top-down; the widget's framebuffer is bottom-up like any GL framebuffer
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_OPENGL_FBO, &fbo}, {MPV_RENDER_PARAM_FLIP_Y, &flipY}, {MPV_RENDER_PARAM_INVALID, nullptr}};
    m_mpv->renderContextRender(m_render, params);
    const bool drewFrame = m_frameWaiting;
    m_frameWaiting = false;
    // A repaint that carried no new frame does not count, so an early expose paint cannot announce
    // the first frame.
    if (drewFrame && m_firstFramePending) {
        m_firstFramePending = false;
        emit frameRendered();
    }
}

} // namespace qk::ui

namespace qk::ui {

void MpvVideoWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Accepted, so the double-click does not propagate to the parent widget.
    event->accept();
    emit doubleClicked();
}

} // namespace qk::ui
