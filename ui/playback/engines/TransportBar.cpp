#include "ui/playback/engines/TransportBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QStyle>
#include <QToolButton>

namespace qk::ui {

QString formatPlayTime(qint64 ms)
{
    const qint64 total = qMax<qint64>(0, ms) / 1000;
    const qint64 h = total / 3600, m = (total / 60) % 60, s = total % 60;
    const QString ss = QString::number(s).rightJustified(2, u'0');
    if (h > 0)
        return QString::number(h) + u':' + QString::number(m).rightJustified(2, u'0') + u':' + ss;
    return QString::number(m) + u':' + ss;
}

TransportBar::TransportBar(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("transportBar"));
    m_playPause = new QToolButton(this);
    m_playPause->setObjectName(QStringLiteral("playPause"));
    m_stop = new QToolButton(this);
    m_stop->setObjectName(QStringLiteral("stop"));
    m_stop->setIcon(style()->standardIcon(QStyle::SP_MediaStop));
    m_stop->setToolTip(QStringLiteral(u"停止"));
    m_seek = new QSlider(Qt::Horizontal, this);
    m_seek->setObjectName(QStringLiteral("seek"));
    m_seek->setRange(0, 0);
    m_time = new QLabel(this);
    m_time->setObjectName(QStringLiteral("time"));
    m_volume = new QSlider(Qt::Horizontal, this);
    m_volume->setObjectName(QStringLiteral("volume"));
    m_volume->setRange(0, 100);
    m_volume->setValue(initialVolume);
    m_volume->setMaximumWidth(100);
    m_volume->setToolTip(QStringLiteral(u"音量"));

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 2, 4, 2);
    row->addWidget(m_playPause);
    row->addWidget(m_stop);
    row->addWidget(m_seek, 1);
    row->addWidget(m_time);
    row->addWidget(m_volume);

    connect(m_playPause, &QToolButton::clicked, this, &TransportBar::playPauseClicked);
    connect(m_stop, &QToolButton::clicked, this, &TransportBar::stopRequested);
    // Seek on release (or a click on the groove), not on every pixel of a drag.
    connect(m_seek, &QSlider::sliderReleased, this, [this] { emit seekRequested(m_seek->value()); });
    connect(m_seek, &QSlider::actionTriggered, this, [this](int action) {
        if (action != QAbstractSlider::SliderMove)
            emit seekRequested(m_seek->sliderPosition());
    });
    connect(m_volume, &QSlider::valueChanged, this, &TransportBar::volumeChanged);
    setPlaying(false);
    updateTime();
}

void TransportBar::setPlaying(bool playing)
{
    m_playing = playing;
    m_playPause->setIcon(style()->standardIcon(playing ? QStyle::SP_MediaPause : QStyle::SP_MediaPlay));
    m_playPause->setToolTip(playing ? QStringLiteral(u"暫停") : QStringLiteral(u"播放"));
}

void TransportBar::setDuration(qint64 ms)
{
    m_duration = qMax<qint64>(0, ms);
    m_seek->setRange(0, static_cast<int>(qMin<qint64>(m_duration, INT_MAX)));
    updateTime();
}

void TransportBar::setPosition(qint64 ms)
{
    m_position = qMax<qint64>(0, ms);
    if (!m_seek->isSliderDown())
        m_seek->setValue(static_cast<int>(qMin<qint64>(m_position, INT_MAX)));
    updateTime();
}

void TransportBar::playPauseClicked()
{
    if (m_playing)
        emit pauseRequested();
    else
        emit playRequested();
}

void TransportBar::updateTime()
{
    m_time->setText(formatPlayTime(m_position) + QStringLiteral(" / ") + formatPlayTime(m_duration));
}

} // namespace qk::ui
