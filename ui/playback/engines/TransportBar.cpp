/*
 * Builds a dark control row whose buttons, seek slider, speed menu and volume slider send the
 * student's actions to the Playback object, while Playback's signals drive the private setters
 * that refresh icons, tool tips, accessible names, slider positions and the time label. Position
 * and duration are kept in milliseconds and both feed updateTime. The constructor connects
 * everything and then pulls the playback's present state once.
 */
#include "ui/playback/engines/TransportBar.h"

#include "ui/playback/api/Playback.h"
#include "ui/playback/engines/SeekSlider.h"

#include <QActionGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QProxyStyle>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyle>
#include <QToolButton>

namespace qk::ui {

// Whole seconds are cut off, not rounded, and negative times show as zero: 3725000 ms gives 3725
// s, so h = 1, m = 2, s = 5 and "1:02:05", while 65999 ms gives "1:05".
QString formatPlayTime(qint64 ms)
{
    const qint64 total = qMax<qint64>(0, ms) / 1000;
    const qint64 h = total / 3600, m = (total / 60) % 60, s = total % 60;
    const QString ss = QString::number(s).rightJustified(2, u'0');
    if (h > 0)
        return QString::number(h) + u':' + QString::number(m).rightJustified(2, u'0') + u':' + ss;
    return QString::number(m) + u':' + ss;
}

namespace {

// The style's media pictures are dark, drawn for light buttons; on this bar's dark buttons they
// take the bar's light writing colour instead.
QIcon lightIcon(const QStyle* style, QStyle::StandardPixmap which)
{
    QPixmap picture = style->standardIcon(which).pixmap(QSize(32, 32));
    QPainter painter(&picture);
    // SourceIn keeps each pixel's alpha and replaces its colour, so the icon's shape and smooth
    // edges survive while every visible pixel takes the fill colour.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(picture.rect(), QColor(235, 235, 235));
    painter.end();
    return QIcon(picture);
}

QString speedText(double speed)
{
    // QString::number's default format drops trailing zeros, so 1.0 reads "1×" and 1.25 reads
    // "1.25×".
    return QString::number(speed) + QStringLiteral(u"×");
}

// A press anywhere on the groove puts the knob there at once, as on the seek bar, rather than
// stepping a page towards the pointer.
class JumpToClickStyle final : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        // This hint names the mouse buttons that jump the knob to the press; every other hint goes
        // to the wrapped style.
        if (hint == QStyle::SH_Slider_AbsoluteSetButtons)
            return Qt::LeftButton;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

TransportBar::TransportBar(Playback& playback, QWidget* parent)
    : QWidget(parent)
    , m_playback(playback)
{
    setObjectName(QStringLiteral("transportBar"));
    // Dark like the picture's bands, with light writing, whatever the window around it is painted.
    setAutoFillBackground(true);
    QPalette dark = palette();
    dark.setColor(QPalette::Window, QColor(28, 28, 28));
    dark.setColor(QPalette::WindowText, QColor(235, 235, 235));
    dark.setColor(QPalette::Button, QColor(48, 48, 48));
    dark.setColor(QPalette::ButtonText, QColor(235, 235, 235));
    setPalette(dark);
    m_playPause = new QToolButton(this);
    m_playPause->setObjectName(QStringLiteral("playPause"));
    m_stop = new QToolButton(this);
    m_stop->setObjectName(QStringLiteral("stop"));
    m_stop->setIcon(lightIcon(style(), QStyle::SP_MediaStop));
    m_stop->setToolTip(QStringLiteral(u"停止"));
    m_stop->setAccessibleName(QStringLiteral(u"停止"));
    m_seek = new SeekSlider(this);
    m_seek->setObjectName(QStringLiteral("seek"));
    m_seek->setAccessibleName(QStringLiteral(u"播放位置"));
    m_seek->setToolTip(QStringLiteral(u"播放位置（← → 或 J L：10 秒；Home：從頭；End：結尾前 10 秒）"));
    m_time = new QLabel(this);
    m_time->setObjectName(QStringLiteral("time"));
    m_time->setAccessibleName(QStringLiteral(u"播放時間"));
    m_part = new QLabel(this);
    m_part->setObjectName(QStringLiteral("part"));
    m_next = new QToolButton(this);
    m_next->setObjectName(QStringLiteral("nextPart"));
    m_next->setText(QStringLiteral(u"下一片"));
    m_next->setToolTip(QStringLiteral(u"下一片"));
    m_speed = new QToolButton(this);
    m_speed->setObjectName(QStringLiteral("speed"));
    m_speed->setToolTip(QStringLiteral(u"播放速度（< 或 >）"));
    m_speed->setAccessibleName(QStringLiteral(u"播放速度"));
    m_speed->setPopupMode(QToolButton::InstantPopup);
    auto* speeds = new QMenu(m_speed);
    // QActionGroup is exclusive by default, so checking one speed unchecks the rest; the group
    // lives in the menu, which the speed button owns.
    m_speeds = new QActionGroup(speeds);
    for (const double s : Playback::speeds) {
        QAction* choice = speeds->addAction(speedText(s));
        choice->setCheckable(true);
        choice->setData(s);
        m_speeds->addAction(choice);
        // Choosing a speed only asks the playback; the button's text and the check mark change in
        // showSpeed when speedChanged comes back.
        connect(choice, &QAction::triggered, this, [this, s] { m_playback.setSpeed(s); });
    }
    m_speed->setMenu(speeds);
    m_mute = new QToolButton(this);
    m_mute->setObjectName(QStringLiteral("mute"));
    m_volume = new QSlider(Qt::Horizontal, this);
    m_volume->setObjectName(QStringLiteral("volume"));
    m_volume->setRange(0, 100);
    m_volume->setMaximumWidth(100);
    m_volume->setToolTip(QStringLiteral(u"音量（↑ ↓）"));
    // setStyle does not take ownership of the style, so the slider is made its parent and deletes
    // it.
    auto* jump = new JumpToClickStyle;
    jump->setParent(m_volume);
    m_volume->setStyle(jump);
    m_volume->setAccessibleName(QStringLiteral(u"音量"));

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 2, 4, 2);
    row->addWidget(m_playPause);
    row->addWidget(m_stop);
    row->addWidget(m_seek, 1);
    row->addWidget(m_time);
    row->addWidget(m_part);
    row->addWidget(m_next);
    row->addWidget(m_speed);
    row->addWidget(m_mute);
    row->addWidget(m_volume);

    connect(m_playPause, &QToolButton::clicked, &m_playback, &Playback::togglePause);
    connect(m_stop, &QToolButton::clicked, &m_playback, &Playback::stop);
    connect(m_seek, &SeekSlider::seekRequested, &m_playback, &Playback::seekTo);
    connect(m_next, &QToolButton::clicked, &m_playback, &Playback::nextPartRequested);
    // Shown or hidden now from hasNextPart, and later by each nextPartAvailable.
    m_next->setVisible(m_playback.hasNextPart());
    connect(&m_playback, &Playback::nextPartAvailable, m_next, &QWidget::setVisible);
    connect(&m_playback, &Playback::partLabelChanged, this, &TransportBar::showPart);
    // Mute flips whatever the playback currently reports, not the icon's state; the icon follows
    // through audioChanged.
    connect(m_mute, &QToolButton::clicked, this, [this] { m_playback.setMuted(!m_playback.isMuted()); });
    // Only the student's moves reach setVolume, because showAudio blocks the slider's signals when
    // it echoes the playback's volume.
    connect(m_volume, &QSlider::valueChanged, &m_playback, &Playback::setVolume);

    connect(&m_playback, &Playback::pausedChanged, this, [this](bool paused) { setPlaying(!paused); });
    connect(&m_playback, &Playback::durationChanged, this, &TransportBar::setDuration);
    connect(&m_playback, &Playback::positionChanged, this, &TransportBar::setPosition);
    connect(&m_playback, &Playback::bufferedChanged, m_seek, &SeekSlider::setBuffered);
    connect(&m_playback, &Playback::audioChanged, this, &TransportBar::showAudio);
    connect(&m_playback, &Playback::speedChanged, this, &TransportBar::showSpeed);

    // The player window holds the keyboard; a focused button here would take Space and Enter.
    for (QWidget* control : findChildren<QWidget*>())
        control->setFocusPolicy(Qt::NoFocus);
    // The connected signals report only changes, so the present pause state, volume, speed, part
    // and time are drawn once here.
    setPlaying(!m_playback.isPaused());
    showAudio(m_playback.volume(), m_playback.isMuted());
    showSpeed(m_playback.speed());
    showPart(m_playback.partLabel());
    updateTime();
}

void TransportBar::showPart(const QString& label)
{
    m_part->setText(label);
    m_part->setVisible(!label.isEmpty());
}

void TransportBar::setPlaying(bool playing)
{
    m_playPause->setIcon(lightIcon(style(), playing ? QStyle::SP_MediaPause : QStyle::SP_MediaPlay));
    const QString action = playing ? QStringLiteral(u"暫停") : QStringLiteral(u"播放");
    m_playPause->setAccessibleName(action);
    m_playPause->setToolTip(action + QStringLiteral(u"（空白鍵或 K）"));
}

void TransportBar::setDuration(qint64 ms)
{
    m_duration = qMax<qint64>(0, ms);
    // QSlider holds an int, so a duration past INT_MAX milliseconds, about 24.8 days, is clamped
    // there, while m_duration keeps the full value for the time text.
    m_seek->setRange(0, static_cast<int>(qMin<qint64>(m_duration, INT_MAX)));
    updateTime();
}

void TransportBar::setPosition(qint64 ms)
{
    m_position = qMax<qint64>(0, ms);
    // While the knob is held, the playback's ticks leave it under the pointer, but the time text
    // still follows the playback.
    if (!m_seek->isSliderDown())
        m_seek->setValue(static_cast<int>(qMin<qint64>(m_position, INT_MAX)));
    updateTime();
}

void TransportBar::showAudio(int volume, bool muted)
{
    // valueChanged is blocked for this scope, so echoing the playback's volume does not call
    // setVolume back.
    const QSignalBlocker quiet(m_volume);
    m_volume->setValue(volume);
    m_mute->setIcon(lightIcon(style(), muted ? QStyle::SP_MediaVolumeMuted : QStyle::SP_MediaVolume));
    const QString action = muted ? QStringLiteral(u"取消靜音") : QStringLiteral(u"靜音");
    m_mute->setAccessibleName(action);
    m_mute->setToolTip(action + QStringLiteral(u"（M）"));
}

void TransportBar::showSpeed(double speed)
{
    m_speed->setText(speedText(speed));
    for (QAction* choice : m_speeds->actions())
        choice->setChecked(qFuzzyCompare(choice->data().toDouble(), speed));
}

void TransportBar::updateTime()
{
    const QString time = formatPlayTime(m_position) + QStringLiteral(" / ") + formatPlayTime(m_duration);
    // Positions arrive in milliseconds but the text shows whole seconds, so most ticks give the
    // same string and change nothing, the accessible name included.
    if (time == m_time->text())
        return;
    m_time->setText(time);
    // A named label is read by its name alone: the time goes into the name.
    m_time->setAccessibleName(QStringLiteral(u"播放時間 ") + time);
}

} // namespace qk::ui
