// The transport bar both players share, over a scripted playback.
#include "ui/playback/engines/TransportBar.h"
#include "FakePlayers.h"
#include "support/Contrast.h"
#include "ui/playback/engines/SeekSlider.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QSlider>
#include <QToolButton>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace qk;
using namespace qk::test;

namespace {

// Fixture for every test: a transport bar over a fake playback, laid out 800 px wide and shown so
// that widths and visibility are real, with a 600000 ms (10:00) duration announced through the
// signal so the seek slider spans it.
class TransportBarTest : public ::testing::Test {
protected:
    TransportBarTest()
    {
        bar.resize(800, 40);
        bar.show();
        playback.duration = 600000;
        // Setting the field alone only changes the fake; the emitted signal is what reaches the
        // bar, and it must come before any test reads slider values.
        emit playback.durationChanged(playback.duration);
        // Null when no child is named "seek"; the tests that use it assert on this first.
        seek = bar.findChild<ui::SeekSlider*>(QStringLiteral("seek"));
    }

    // Declared before bar because bar is built from it, and members are initialised in declaration
    // order.
    FakePlayback playback;
    ui::TransportBar bar{playback};
    ui::SeekSlider* seek = nullptr;
};

TEST_F(TransportBarTest, AClickOnTheSeekBarSeeksWhereItLands)
{
    ASSERT_NE(seek, nullptr);
    // Left end, middle, right end: the time seeked follows the place clicked.
    const double places[] = {0.0, 0.5, 1.0};
    qint64 last = -1;
    for (const double place : places) {
        playback.calls.clear();
        // Maps the fraction to a pixel inside the slider, e.g. for a 700 px slider 0.5 gives 349
        // and 1.0 gives 699.
        const int x = static_cast<int>(place * (seek->width() - 1));
        // The expected time comes from the slider's own pixel-to-time mapping, so the click is
        // checked against it rather than against a formula kept here.
        const qint64 expected = seek->valueAt(x);
        QTest::mouseClick(seek, Qt::LeftButton, {}, QPoint(x, seek->height() / 2));
        // Exactly one recorded call per click: pressing and releasing must not seek twice.
        ASSERT_EQ(playback.calls.size(), 1) << place;
        EXPECT_EQ(playback.calls.first(), QStringLiteral("seek=%1").arg(expected));
        // Times must rise strictly from left to right; last starts at -1 so 0 ms still passes.
        EXPECT_GT(expected, last);
        last = expected;
    }
    // Ends within 20 s of 0:00 and 10:00, middle within 30 s of 5:00.
    EXPECT_LT(seek->valueAt(0), 20000);
    EXPECT_GT(seek->valueAt(seek->width() - 1), 580000);
    EXPECT_NEAR(seek->valueAt(seek->width() / 2), 300000, 30000);
}

TEST_F(TransportBarTest, HoverShowsTheTimeUnderThePointerAndBufferedIsKept)
{
    ASSERT_NE(seek, nullptr);
    const QPointF at(seek->width() / 2, seek->height() / 2);
    // A move with no button held, so the slider sees hovering, not dragging.
    QMouseEvent move(QEvent::MouseMove, at, seek->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(seek, &move);
    EXPECT_EQ(seek->hoverMs(), seek->valueAt(seek->width() / 2));
    emit playback.bufferedChanged(120000);
    EXPECT_EQ(seek->buffered(), 120000);
    emit playback.bufferedChanged(900000); // never past the end
    // Buffered is clamped to the 600000 ms duration.
    EXPECT_EQ(seek->buffered(), 600000);
}

TEST_F(TransportBarTest, TheNextPartButtonShowsOnlyWhenThereIsANextPart)
{
    auto* next = bar.findChild<QToolButton*>(QStringLiteral("nextPart"));
    ASSERT_NE(next, nullptr);
    EXPECT_FALSE(next->isVisible()); // the last part, or one played alone
    playback.setHasNextPart(true);
    EXPECT_TRUE(next->isVisible());
    playback.setHasNextPart(false);
    EXPECT_FALSE(next->isVisible());
}

TEST_F(TransportBarTest, ButtonsActOnThePlaybackAndShowItsState)
{
    const auto button = [this](const char* name) { return bar.findChild<QToolButton*>(QLatin1String(name)); };
    int nextParts = 0;
    // The next-part button raises this signal rather than recording a call on the fake.
    QObject::connect(&playback, &ui::Playback::nextPartRequested, &bar, [&] { ++nextParts; });
    button("playPause")->click();
    button("mute")->click();
    button("nextPart")->click();
    // Only the last two calls are compared; play/pause records pause, mute records volume=0, and
    // next-part adds nothing.
    EXPECT_EQ(playback.calls.mid(playback.calls.size() - 2),
              QStringList({QStringLiteral("pause"), QStringLiteral("volume=0")}));
    EXPECT_EQ(nextParts, 1);
    // Two steps up from the starting 1× must show as 1.5× on the button.
    playback.stepSpeed(2);
    EXPECT_EQ(button("speed")->text(), QStringLiteral(u"1.5×"));
    // Every child widget must refuse keyboard focus; a failure names the control by its object
    // name.
    for (QWidget* control : bar.findChildren<QWidget*>())
        EXPECT_EQ(control->focusPolicy(), Qt::NoFocus) << control->objectName().toStdString();
}

TEST_F(TransportBarTest, TheSpeedMenuMarksTheSpeedTheVolumeJumpsWhereClickedAndThePartIsNamed)
{
    auto* speed = bar.findChild<QToolButton*>(QStringLiteral("speed"));
    // Collects the texts of checked menu entries, so exactly one mark is expected each time.
    const auto marked = [&] {
        QStringList texts;
        for (QAction* choice : speed->menu()->actions())
            if (choice->isChecked())
                texts << choice->text();
        return texts;
    };
    EXPECT_EQ(marked(), QStringList{QStringLiteral(u"1×")});
    playback.stepSpeed(2);
    EXPECT_EQ(marked(), QStringList{QStringLiteral(u"1.5×")});
    // The first entry is 0.75×; triggering it both sets the speed and moves the mark.
    speed->menu()->actions().first()->trigger();
    EXPECT_EQ(playback.speed(), 0.75);
    EXPECT_EQ(marked(), QStringList{QStringLiteral(u"0.75×")});

    auto* volume = bar.findChild<QSlider*>(QStringLiteral("volume"));
    // A click 2 px from the right end must jump the volume near 100, and one at x = 1 near 0,
    // instead of moving it by a page.
    QTest::mouseClick(volume, Qt::LeftButton, {}, QPoint(volume->width() - 2, volume->height() / 2));
    EXPECT_GE(playback.volume(), 95);
    QTest::mouseClick(volume, Qt::LeftButton, {}, QPoint(1, volume->height() / 2));
    EXPECT_LE(playback.volume(), 5);

    auto* part = bar.findChild<QLabel*>(QStringLiteral("part"));
    // The part label stays hidden until a label is set.
    EXPECT_FALSE(part->isVisible());
    playback.setPartLabel(QStringLiteral(u"第 2 / 3 片"));
    EXPECT_TRUE(part->isVisible());
    EXPECT_EQ(part->text(), QStringLiteral(u"第 2 / 3 片"));
}

TEST_F(TransportBarTest, StopHoldsThePictureWhereItIsAndAsksForThePlaceToBeKept)
{
    // The position is set directly without a signal; stop must leave it untouched.
    playback.position = 754000;
    int stops = 0;
    QObject::connect(&playback, &ui::Playback::stopped, &bar, [&] { ++stops; });
    bar.findChild<QToolButton*>(QStringLiteral("stop"))->click();
    EXPECT_EQ(playback.calls, QStringList{QStringLiteral("pause")}); // no seek back to the start
    EXPECT_EQ(playback.position, 754000);
    EXPECT_EQ(stops, 1);
}

// The icons of the bar's buttons, drawn on the buttons' own colour: their solid parts must stand out
// by 3:1 (non-text) from it, in both states of the buttons that change picture.
TEST_F(TransportBarTest, ControlIconsStandOutFromTheirButtons)
{
    // Renders the icon at the button's icon size and takes the lowest contrast against the button
    // colour, counting only fully opaque pixels so anti-aliased edges are skipped; worst starts
    // high so the first pixel sets it.
    const auto worstIconContrast = [this](const char* name) {
        const auto* button = bar.findChild<QToolButton*>(QLatin1String(name));
        const QColor face = button->palette().color(QPalette::Button);
        const QImage icon = button->icon().pixmap(button->iconSize()).toImage().convertToFormat(QImage::Format_ARGB32);
        double worst = 100;
        int solid = 0;
        for (int y = 0; y < icon.height(); ++y)
            for (int x = 0; x < icon.width(); ++x) {
                const QColor pixel = icon.pixelColor(x, y);
                if (pixel.alpha() < 255)
                    continue;
                ++solid;
                worst = std::min(worst, contrastRatio(pixel, face));
            }
        // More than 10 solid pixels are required, so a blank icon cannot pass with its starting
        // value of 100.
        EXPECT_GT(solid, 10) << name;
        return worst;
    };
    // Both states are checked because play/pause changes its picture when paused.
    for (const bool paused : {false, true}) {
        playback.setPaused(paused);
        EXPECT_GE(worstIconContrast("playPause"), kNonTextContrast) << "paused " << paused;
    }
    EXPECT_GE(worstIconContrast("stop"), kNonTextContrast);
    for (const bool muted : {false, true}) {
        // Volume 50 with the mute flag off, then on, covers both mute pictures.
        emit playback.audioChanged(50, muted);
        EXPECT_GE(worstIconContrast("mute"), kNonTextContrast) << "muted " << muted;
    }
}

} // namespace

// Screen readers name every control, and the tooltips teach the keys that do the same.
TEST_F(TransportBarTest, EveryControlIsNamedAndItsTooltipNamesItsKeys)
{
    // Each object name with the key names its tooltip must mention; an empty list checks only the
    // accessible name.
    const std::pair<const char*, QStringList> controls[] = {
        {"playPause", {QStringLiteral(u"空白鍵"), QStringLiteral("K")}},
        {"seek", {QStringLiteral(u"←"), QStringLiteral(u"→"), QStringLiteral("Home"), QStringLiteral("End")}},
        {"speed", {QStringLiteral("<"), QStringLiteral(">")}},
        {"mute", {QStringLiteral("M")}},
        {"volume", {QStringLiteral(u"↑"), QStringLiteral(u"↓")}},
        {"stop", {}},
        {"nextPart", {}},
    };
    for (const auto& [name, keys] : controls) {
        auto* control = bar.findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_NE(control, nullptr) << name;
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(control);
        ASSERT_NE(node, nullptr) << name;
        EXPECT_FALSE(node->text(QAccessible::Name).isEmpty()) << name;
        for (const QString& key : keys)
            EXPECT_TRUE(control->toolTip().contains(key)) << name << ": " << control->toolTip().toStdString();
    }
    // The name follows what the button does now.
    auto* playPause = bar.findChild<QWidget*>(QStringLiteral("playPause"));
    const QString before = QAccessible::queryAccessibleInterface(playPause)->text(QAccessible::Name);
    // Flipping the paused state must change the accessible name.
    playback.setPaused(!playback.paused);
    EXPECT_NE(QAccessible::queryAccessibleInterface(playPause)->text(QAccessible::Name), before);
}

// A screen reader reads the play time as the bar shows it, as it moves.
TEST_F(TransportBarTest, ThePlayTimeIsReadAsShown)
{
    QAccessibleInterface* time = QAccessible::queryAccessibleInterface(bar.findChild<QLabel*>(QStringLiteral("time")));
    ASSERT_NE(time, nullptr);
    // With the 10:00 duration, 51000 ms must show "0:51 / 10:00"; the format is right only for
    // whole seconds from 10 to 59.
    for (const qint64 ms : {51000, 52000}) {
        playback.position = ms;
        emit playback.positionChanged(ms);
        const QString shown = bar.findChild<QLabel*>(QStringLiteral("time"))->text();
        EXPECT_EQ(shown, QStringLiteral("0:%1 / 10:00").arg(ms / 1000));
        // The accessible name must contain the label text as it now reads, so it follows each
        // position change.
        EXPECT_TRUE(time->text(QAccessible::Name).contains(shown)) << time->text(QAccessible::Name).toStdString();
    }
}
