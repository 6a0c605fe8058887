#pragma once

#include <QOpenGLWidget>
#include <memory>

struct mpv_handle;
struct mpv_render_context;

namespace qk::ui {

struct MpvLibrary;

// Draws an mpv player's video through mpv's render API into this widget's framebuffer, so the
// picture is an ordinary widget (no separate native window to stack or to lose under a compositor).
class MpvVideoWidget final : public QOpenGLWidget {
    Q_OBJECT
public:
    MpvVideoWidget(std::shared_ptr<const MpvLibrary> mpv, mpv_handle* handle, QWidget* parent = nullptr);
    ~MpvVideoWidget() override;
    MpvVideoWidget(const MpvVideoWidget&) = delete;
    MpvVideoWidget& operator=(const MpvVideoWidget&) = delete;

    bool isRenderReady() const { return m_render != nullptr; }
    // The next picture drawn that came from a decoded frame is announced by frameRendered().
    void expectFirstFrame() { m_firstFramePending = true; }

signals:
    void renderReady();
    void renderFailed(const QString& description);
    void frameRendered();
    void doubleClicked();

protected:
    void initializeGL() override;
    void paintGL() override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void renderUpdate();

    std::shared_ptr<const MpvLibrary> m_mpv;
    mpv_handle* m_handle = nullptr;
    mpv_render_context* m_render = nullptr;
    bool m_frameWaiting = false;
    bool m_firstFramePending = false;
};

} // namespace qk::ui
