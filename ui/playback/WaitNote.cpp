#include "ui/playback/WaitNote.h"

#include "platform/Clock.h"
#include "ui/playback/api/Playback.h"
#include "ui/widgets/Announce.h"

#include <QEvent>
#include <QLabel>
#include <QTimer>

namespace qk::ui {

WaitNote::WaitNote(QLabel& label, Playback& playback, const platform::Clock& clock)
    : QObject(&label)
    , m_label(label)
    , m_playback(playback)
    , m_clock(clock)
    , m_lastProgressAt(clock.monotonicSeconds())
{
    m_label.setAlignment(Qt::AlignCenter);
    m_label.hide();
    m_label.installEventFilter(this);
    m_spinTimer = new QTimer(this);
    m_spinTimer->setInterval(150);
    connect(m_spinTimer, &QTimer::timeout, this, &WaitNote::spin);
    m_watch = new QTimer(this);
    m_watch->setInterval(checkMs);
    connect(m_watch, &QTimer::timeout, this, &WaitNote::check);

    connect(&m_playback, &Playback::positionChanged, this, [this](qint64 ms) {
        if (ms != m_lastPositionMs) {
            m_lastPositionMs = ms;
            progressed();
        }
    });
    // Time spent paused, or at the end, is no time without data.
    connect(&m_playback, &Playback::pausedChanged, this, [this] {
        m_lastProgressAt = m_clock.monotonicSeconds();
        updateWatch();
    });
    connect(&m_playback, &Playback::ended, this, [this] { m_lastProgressAt = m_clock.monotonicSeconds(); });
    updateWatch();
}

bool WaitNote::isWatching() const
{
    return m_watch->isActive();
}

// A paused part whose engine waits for nothing has no picture that should move: the watch rests,
// and with it the window, until the part plays again or the engine waits.
void WaitNote::updateWatch()
{
    const bool needed = !m_stopped && (!m_playback.isPaused() || m_engineWaiting || m_waiting);
    if (!needed)
        m_watch->stop();
    else if (!m_watch->isActive())
        m_watch->start();
}

void WaitNote::setEngineWaiting(bool waiting)
{
    m_engineWaiting = waiting;
    check();
}

void WaitNote::progressed()
{
    m_lastProgressAt = m_clock.monotonicSeconds();
    if (m_waiting && !m_engineWaiting)
        check();
}

void WaitNote::check()
{
    const double quietMs = (m_clock.monotonicSeconds() - m_lastProgressAt) * 1000.0;
    const bool starved = !m_playback.isPaused() && quietMs >= starvedAfterMs;
    const bool waiting = !m_stopped && (m_engineWaiting || starved);
    if (!waiting) {
        m_waiting = m_stalled = false;
        m_spinTimer->stop();
        m_label.hide();
        updateWatch();
        return;
    }
    if (!m_waiting) {
        m_waiting = true;
        spin();
        m_spinTimer->start();
        // Heard once per wait, not with every turn of the spinner.
        announce(&m_label, QStringLiteral(u"影片載入中"), Politeness::Polite);
    }
    if (!m_stalled && quietMs >= stallMs)
        showStalled();
    updateWatch();
}

void WaitNote::waitFromStart()
{
    m_lastProgressAt = m_clock.monotonicSeconds() - starvedAfterMs / 1000.0;
    check();
}

void WaitNote::showStalled()
{
    if (!m_waiting || m_stopped)
        return;
    m_stalled = true;
    m_spinTimer->stop();
    show(m_canRetry ? QStringLiteral(u"影片超過 20 秒沒有資料，可能是網路不穩。\n點這裡重試（或按 Enter、R）")
                    : QStringLiteral(u"影片超過 20 秒沒有資料，可能是網路不穩。"));
    // Heard, not only seen: the student who cannot see the note learns that the retry waits for a key.
    m_label.setAccessibleName(m_label.text());
    announce(&m_label, m_label.text(), Politeness::Assertive);
}

void WaitNote::stop()
{
    m_stopped = true;
    m_watch->stop();
    check();
}

void WaitNote::spin()
{
    static const QString frames[] = {QStringLiteral(u"◐"), QStringLiteral(u"◓"), QStringLiteral(u"◑"),
                                     QStringLiteral(u"◒")};
    m_spin = (m_spin + 1) % 4;
    show(frames[m_spin] + QStringLiteral(u" 影片載入中…"));
}

void WaitNote::show(const QString& text)
{
    m_label.setText(text);
    m_label.adjustSize();
    const QWidget* over = m_label.parentWidget();
    m_label.move((over->width() - m_label.width()) / 2, (over->height() - m_label.height()) / 2);
    m_label.show();
    m_label.raise();
}

bool WaitNote::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &m_label && event->type() == QEvent::MouseButtonPress) {
        // A retry is offered only once the wait has lasted; before that the click changes nothing.
        if (m_stalled && m_canRetry)
            emit retryRequested();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace qk::ui
