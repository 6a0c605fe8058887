#include "ui/playback/engines/MpvPlayer.h"

#include "platform/Error.h"
#include "ui/playback/api/EngineWait.h"
#include "ui/playback/api/ErrorText.h"
#include "ui/playback/engines/MpvLibrary.h"
#include "ui/playback/engines/MpvPlayback.h"
#include "ui/playback/engines/MpvVideoWidget.h"
#include "ui/playback/engines/TransportBar.h"

#include <QGridLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QTimer>
#include <QVBoxLayout>
#include <clocale>
#include <utility>
#include <vector>

namespace qk::ui {

namespace {

// The program's log takes the players' records under this name (the module knows nothing of the log).
Q_LOGGING_CATEGORY(lcEngine, "qk.player", QtInfoMsg)

enum PropertyId : std::uint64_t {
    TimePos = 1,
    Duration,
    Pause,
    CacheTime,
    PausedForCache,
    EofReached,
    DisplayWidth,
    DisplayHeight
};

} // namespace

MpvPlayer::MpvPlayer(std::shared_ptr<const MpvLibrary> mpv, QWidget* parent)
    : m_mpv(std::move(mpv))
{
    // mpv refuses to start under any other numeric locale.
    std::setlocale(LC_NUMERIC, "C");
    m_handle = m_mpv->create();
    if (m_handle == nullptr)
        throw Error(QStringLiteral(u"無法建立播放器"));
    const std::pair<const char*, const char*> options[] = {
        {"vo", "libmpv"},
        {"ytdl", "no"},
        {"config", "no"},
        {"load-scripts", "no"},
        {"terminal", "no"},
        {"idle", "yes"},
        {"keep-open", "yes"},
        {"osc", "no"},
        {"input-default-bindings", "no"},
        {"cache-on-disk", "no"},
        {"volume", "50"},
        {"hwdec", "no"},
        // By default mpv reads a network stream ahead as far as 150 MiB allow and keeps 50 MiB behind,
        // all in memory; a few MiB each side is still tens of seconds of a lesson video, and a backward
        // seek past what is kept only costs one more range request.
        {"demuxer-max-bytes", "4MiB"},
        {"demuxer-max-back-bytes", "1MiB"},
    };
    for (const auto& [name, value] : options)
        m_mpv->setOptionString(m_handle, name, value);
    const int rc = m_mpv->initialize(m_handle);
    if (rc < 0) {
        m_mpv->terminateDestroy(m_handle);
        m_handle = nullptr;
        throw Error(QStringLiteral(u"無法啟動播放器: ") + QString::fromUtf8(m_mpv->errorString(rc)));
    }
    m_mpv->requestLogMessages(m_handle, "warn");
    m_mpv->observeProperty(m_handle, TimePos, "time-pos", MPV_FORMAT_DOUBLE);
    m_mpv->observeProperty(m_handle, Duration, "duration", MPV_FORMAT_DOUBLE);
    m_mpv->observeProperty(m_handle, Pause, "pause", MPV_FORMAT_FLAG);
    m_mpv->observeProperty(m_handle, CacheTime, "demuxer-cache-time", MPV_FORMAT_DOUBLE);
    m_mpv->observeProperty(m_handle, PausedForCache, "paused-for-cache", MPV_FORMAT_FLAG);
    m_mpv->observeProperty(m_handle, EofReached, "eof-reached", MPV_FORMAT_FLAG);
    m_mpv->observeProperty(m_handle, DisplayWidth, "dwidth", MPV_FORMAT_INT64);
    m_mpv->observeProperty(m_handle, DisplayHeight, "dheight", MPV_FORMAT_INT64);
    m_playback = new MpvPlayback(m_mpv, m_handle, this);

    m_widget = new QWidget(parent);
    m_widget->setObjectName(QStringLiteral("txtName"));
    m_widget->setVisible(false); // a control added at run time starts hidden
    m_video = new MpvVideoWidget(m_mpv, m_handle, m_widget);
    m_message = new QLabel(m_widget);
    m_message->setObjectName(QStringLiteral("message"));
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    m_message->setStyleSheet(QStringLiteral("color: white; background: transparent; font-size: 16pt;"));
    m_message->hide();
    m_bar = new TransportBar(*m_playback, m_widget);
    auto* picture = new QGridLayout;
    picture->addWidget(m_video, 0, 0);
    picture->addWidget(m_message, 0, 0);
    auto* column = new QVBoxLayout(m_widget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addLayout(picture, 1);
    column->addWidget(m_bar);

    // The first paint, which sets up rendering, may come inside a server wait; starting the file or
    // reporting a failure waits until it is over.
    connect(m_video, &MpvVideoWidget::renderReady, this,
            [this] { runAfterEngineWait(this, [this] { loadPending(); }); });
    connect(m_video, &MpvVideoWidget::renderFailed, this, [this](const QString& detail) {
        runAfterEngineWait(this, [this, detail] {
            noteFailure(PlaybackFault::Format, detail);
            fail(QStringLiteral(u"播放器無法在這台電腦上顯示影片畫面。\n詳細資訊：") + detail);
        });
    });
    connect(m_video, &MpvVideoWidget::frameRendered, this, &Player::firstFrame);
    connect(m_video, &MpvVideoWidget::frameRendered, m_playback, [this] { emit m_playback->waitingChanged(false); });
    connect(m_video, &MpvVideoWidget::doubleClicked, m_playback, &Playback::pictureDoubleClicked);

    m_mpv->setWakeupCallback(
        m_handle,
        [](void* self) {
            QMetaObject::invokeMethod(static_cast<MpvPlayer*>(self), &MpvPlayer::drainEvents, Qt::QueuedConnection);
        },
        this);
}

MpvPlayer::~MpvPlayer()
{
    m_mpv->setWakeupCallback(m_handle, nullptr, nullptr);
    delete m_widget.data(); // frees the render context, which must go before the player
    m_mpv->terminateDestroy(m_handle);
}

QWidget* MpvPlayer::widget()
{
    return m_widget;
}

QWidget* MpvPlayer::picture()
{
    return m_widget.isNull() ? nullptr : m_video;
}

Playback& MpvPlayer::playback()
{
    return *m_playback;
}

void MpvPlayer::play(const PlayRequest& request)
{
    m_pending = request;
    m_message->hide();
    m_widget->show();
    // Without a render context mpv would play the file without its picture; wait for one.
    if (m_video->isRenderReady())
        loadPending();
}

void MpvPlayer::close()
{
    m_pending.reset();
    setProperty("pause", "yes");
    command({"stop"});
}

void MpvPlayer::loadPending()
{
    if (!m_pending)
        return;
    const PlayRequest request = *std::exchange(m_pending, std::nullopt);
    if (request.address.isEmpty())
        return;
    m_fileLog.clear();
    // Whole seconds, as the player has always been started.
    setProperty("start", QByteArray::number(qMax<qint64>(0, request.startMs / 1000)));
    setProperty("pause", "no");
    m_video->expectFirstFrame();
    emit m_playback->waitingChanged(true);
    qCInfo(lcEngine).noquote() << "second player (libmpv) starts" << request.address << "at" << request.startMs << "ms";
    command({"loadfile", request.address.toUtf8(), "replace"});
}

void MpvPlayer::command(std::initializer_list<QByteArray> args)
{
    std::vector<const char*> argv;
    for (const QByteArray& arg : args)
        argv.push_back(arg.constData());
    argv.push_back(nullptr);
    m_mpv->command(m_handle, argv.data());
}

void MpvPlayer::setProperty(const char* name, const QByteArray& value)
{
    m_mpv->setPropertyString(m_handle, name, value.constData());
}

void MpvPlayer::drainEvents()
{
    if (m_handle == nullptr)
        return;
    // An end of file or an error met inside a server wait would start the next part or a message
    // under the waiting handler: the whole batch waits in mpv's queue until the wait is over.
    if (engineWaitInProgress()) {
        if (!m_drainHandedOver) {
            m_drainHandedOver = true;
            runAfterEngineWait(this, [this] {
                m_drainHandedOver = false;
                drainEvents();
            });
        }
        return;
    }
    for (;;) {
        const mpv_event* event = m_mpv->waitEvent(m_handle, 0);
        if (event == nullptr || event->event_id == MPV_EVENT_NONE)
            return;
        handleEvent(*event);
    }
}

void MpvPlayer::handleEvent(const mpv_event& event)
{
    switch (event.event_id) {
    case MPV_EVENT_LOG_MESSAGE: {
        const auto* log = static_cast<const mpv_event_log_message*>(event.data);
        // Why a file failed (an HTTP status, a missing file) is only ever in the log, which may
        // arrive after the end of the file. Renderer and audio-device notes are not about the file.
        const QByteArray prefix(log->prefix);
        if (prefix == "libmpv_render" || prefix == "cplayer" || prefix.startsWith("ao") || prefix.startsWith("vo"))
            break;
        m_fileLog.append({log->log_level,
                          QString::fromUtf8(prefix) + QStringLiteral(": ") + QString::fromUtf8(log->text).trimmed()});
        break;
    }
    case MPV_EVENT_START_FILE:
        m_fileLog.clear();
        break;
    case MPV_EVENT_END_FILE: {
        const auto* end = static_cast<const mpv_event_end_file*>(event.data);
        if (end->reason == MPV_END_FILE_REASON_ERROR) {
            const QString generic = QString::fromUtf8(m_mpv->errorString(end->error));
            PlaybackFault otherwise = PlaybackFault::Unknown;
            if (end->error == MPV_ERROR_UNKNOWN_FORMAT)
                otherwise = PlaybackFault::Format;
            else if (end->error == MPV_ERROR_NOTHING_TO_PLAY)
                otherwise = PlaybackFault::Damaged;
            QTimer::singleShot(logGraceMs, this, [this, generic, otherwise] {
                const QString detail = failureDetail(generic);
                const PlaybackFault fault = faultNamedIn(detail, otherwise);
                noteFailure(fault, detail);
                fail(playbackFailureText(fault, detail));
            });
        }
        break;
    }
    case MPV_EVENT_PROPERTY_CHANGE: {
        const auto* property = static_cast<const mpv_event_property*>(event.data);
        if (property->format == MPV_FORMAT_DOUBLE) {
            const double value = *static_cast<const double*>(property->data);
            if (event.reply_userdata == TimePos) {
                m_playback->notePosition(value);
            } else if (event.reply_userdata == Duration) {
                m_playback->noteDuration(value);
            } else if (event.reply_userdata == CacheTime) {
                emit m_playback->bufferedChanged(static_cast<qint64>(value * 1000.0));
            }
        } else if (property->format == MPV_FORMAT_FLAG) {
            const bool on = *static_cast<const int*>(property->data) != 0;
            if (event.reply_userdata == Pause)
                m_playback->notePaused(on);
            else if (event.reply_userdata == PausedForCache) {
                qCInfo(lcEngine) << (on ? "second player stalls, waiting for data" : "second player plays on");
                emit m_playback->waitingChanged(on);
            } else if (event.reply_userdata == EofReached && on)
                emit m_playback->ended();
        } else if (property->format == MPV_FORMAT_INT64) {
            const auto value = static_cast<int>(*static_cast<const std::int64_t*>(property->data));
            QSize size = m_videoSize;
            if (event.reply_userdata == DisplayWidth)
                size.setWidth(value);
            else if (event.reply_userdata == DisplayHeight)
                size.setHeight(value);
            if (size != m_videoSize) {
                m_videoSize = size;
                if (size.width() > 0 && size.height() > 0)
                    emit videoSizeChanged(size);
            }
        }
        break;
    }
    default:
        break;
    }
}

QString MpvPlayer::failureDetail(const QString& generic) const
{
    // An HTTP status says most; then the first error; then the first warning.
    for (const auto& [level, line] : m_fileLog)
        if (line.contains(QStringLiteral("HTTP error")))
            return line;
    for (const auto& [level, line] : m_fileLog)
        if (level <= MPV_LOG_LEVEL_ERROR)
            return line;
    return m_fileLog.isEmpty() ? generic : m_fileLog.first().second;
}

void MpvPlayer::explainFailure(const QString& text)
{
    if (text.isEmpty()) {
        m_message->hide();
        return;
    }
    m_message->setText(text);
    m_message->show();
    m_message->raise();
}

void MpvPlayer::fail(const QString& description)
{
    qCWarning(lcEngine).noquote() << "second player failed:" << description;
    emit m_playback->waitingChanged(false);
    m_message->setText(description);
    m_message->show();
    m_message->raise();
    emit failed({description});
}

} // namespace qk::ui
