#pragma once

#include "ui/playback/api/Player.h"

#include <QList>
#include <QPointer>
#include <memory>
#include <optional>
#include <utility>

struct mpv_handle;
struct mpv_event;
class QLabel;

namespace qk::ui {

struct MpvLibrary;
class MpvPlayback;
class MpvVideoWidget;
class TransportBar;

// The second player over libmpv: it plays the address asked for from its start, at once, under a
// control bar that never hides. A failure is shown in the picture area in Chinese, with mpv's own
// words as a detail line.
class MpvPlayer final : public Player {
    Q_OBJECT
public:
    // Throws qk::Error when mpv cannot be created.
    MpvPlayer(std::shared_ptr<const MpvLibrary> mpv, QWidget* parent);
    ~MpvPlayer() override;
    MpvPlayer(const MpvPlayer&) = delete;
    MpvPlayer& operator=(const MpvPlayer&) = delete;

    QWidget* widget() override;
    QWidget* picture() override;
    Playback& playback() override;
    void play(const PlayRequest& request) override;
    void close() override;
    void explainFailure(const QString& text) override;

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
    QSize m_videoSize;                        // as mpv shows it, once known
    std::optional<PlayRequest> m_pending;     // asked for before mpv could draw
    bool m_drainHandedOver = false;           // a drain is due after the current server wait
    QList<std::pair<int, QString>> m_fileLog; // log lines since the file started: level, text
};

} // namespace qk::ui
