#pragma once

#include "ui/playback/api/FlashControl.h"

#include <QList>
#include <QPointer>
#include <memory>
#include <utility>

struct mpv_handle;
struct mpv_event;
class QLabel;

namespace qk::ui {

struct MpvLibrary;
class MpvPlayback;
class MpvVideoWidget;
class TransportBar;

// The second player over libmpv: it plays the src of FlashVars from clipStartTime, starting by
// itself when autoPlay says so, under a control bar that never hides. The player movie named by
// Movie is kept but not run. A failure is shown in the picture area in Chinese, with mpv's own
// words as a detail line.
class MpvFlashControl final : public FlashControl {
    Q_OBJECT
public:
    // Throws qk::Error when mpv cannot be created.
    MpvFlashControl(std::shared_ptr<const MpvLibrary> mpv, QWidget* parent);
    ~MpvFlashControl() override;
    MpvFlashControl(const MpvFlashControl&) = delete;
    MpvFlashControl& operator=(const MpvFlashControl&) = delete;

    QWidget* widget() override;
    Playback& playback() override;
    void setEmbedMovie(bool on) override { m_embedMovie = on; }
    void setLoop(bool on) override;
    void setMenu(bool on) override { m_menu = on; }
    void setMovie(const QString& url) override { m_movie = url; }
    void setFlashVars(const QString& vars) override { m_flashVars = vars; }
    void StopPlay() override;
    void Stop() override;
    void Play() override;
    void setPlacement(const QRect& rect) override;
    void setVisible(bool on) override;

    QString movie() const { return m_movie; }

private:
    void command(std::initializer_list<QByteArray> args);
    void setProperty(const char* name, const QByteArray& value);
    void loadPending();
    void drainEvents();
    void handleEvent(const mpv_event& event);
    QString failureDetail(const QString& generic) const;
    // Shows what the student reads about a failure (no address query in it) and says so.
    void fail(const QString& description);

    // How long after a failed file its log lines may still arrive.
    static constexpr int logGraceMs = 300;

    std::shared_ptr<const MpvLibrary> m_mpv;
    mpv_handle* m_handle = nullptr;
    QPointer<QWidget> m_widget;
    MpvVideoWidget* m_video = nullptr;
    MpvPlayback* m_playback = nullptr;
    TransportBar* m_bar = nullptr;
    QLabel* m_message = nullptr;
    QString m_movie;
    QString m_flashVars;
    bool m_embedMovie = false;
    bool m_menu = true;
    bool m_loadPending = false;
    bool m_drainHandedOver = false;           // a drain is due after the current server wait
    QList<std::pair<int, QString>> m_fileLog; // log lines since the file started: level, text
};

} // namespace qk::ui
