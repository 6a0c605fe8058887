// The watermark as a student sees it, on a real X server with the window manager and compositing
// of the run (openbox or xfwm4, with or without a compositing manager): inside the picture of both
// players, windowed and in full screen, faint, at a new place every 3 s, the number whole, under
// the notes of the program, and the player keeping the keyboard all along.
#include "ClipServer.h"
#include "RealPlayersFixture.h"
#include "ui/playback/FrmFlashPlayer.h"
#include "ui/playback/FrmWMPPlayer.h"
#include "ui/playback/PictureWatermark.h"
#include "ui/playback/PlayerStarts.h"
#include "ui/playback/api/Playback.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFontInfo>
#include <QLabel>
#include <QProcess>
#include <QScreen>
#include <QtTest/QTest>
#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <utility>
#include <vector>

using namespace qk;
using namespace qk::test;

namespace {

QImage screenArea(const QRect& area)
{
    return QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
}

QRect onScreen(const QWidget& widget)
{
    return {widget.mapToGlobal(QPoint(0, 0)), widget.size()};
}

// The video as the picture shows it, without the edges where it meets the black bands.
QRect videoOnScreen(const ui::PictureWatermark& mark)
{
    const QRect area = mark.videoArea().adjusted(2, 2, -2, -2);
    return {mark.parentWidget()->mapToGlobal(area.topLeft()), area.size()};
}

// Real keys through the X server: they reach whichever window holds the keyboard there.
bool xdotoolKey(const QString& key)
{
    return QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), key}) == 0;
}

QString runLabel()
{
    const QString label = qEnvironmentVariable("QK_XVFB_LABEL");
    return label.isEmpty() ? QStringLiteral("openbox") : label;
}

void keepScreenshot(const QImage& image, const QString& name)
{
    const QString folder = qEnvironmentVariable("QK_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        image.save(QDir(folder).filePath(name + u'-' + runLabel() + QStringLiteral(".png")));
}

// One capture of the picture, with the watermark found in it.
struct Sighting {
    qint64 atMs = 0;
    QRect block;          // in the picture
    double alpha = 0;     // how opaque its green block is over the grey
    bool partial = false; // something of the window's stood over part of it
};

// The clip is one flat grey: whatever stands off it in blue is the watermark (its green block
// darkens blue, its white text lightens it), except the notes of the window over the picture (a
// loading note on a busy machine, the close button). Its opacity follows from the darkened pixels.
std::optional<Sighting> findWatermark(const QImage& frame, const QList<QRect>& notes = {})
{
    std::vector<int> blues;
    for (int y = 0; y < frame.height(); y += 16)
        for (int x = 0; x < frame.width(); x += 16)
            blues.push_back(qBlue(frame.pixel(x, y)));
    std::nth_element(blues.begin(), blues.begin() + blues.size() / 2, blues.end());
    const int grey = blues[blues.size() / 2];
    QRect block;
    std::vector<double> alphas;
    for (int y = 0; y < frame.height(); ++y) {
        for (int x = 0; x < frame.width(); ++x) {
            const int blue = qBlue(frame.pixel(x, y));
            if (std::abs(blue - grey) <= 10 ||
                std::any_of(notes.begin(), notes.end(), [&](const QRect& note) { return note.contains(x, y); }))
                continue;
            block |= QRect(x, y, 1, 1);
            if (blue < grey)
                alphas.push_back(double(grey - blue) / double(grey - 14));
        }
    }
    if (block.isEmpty() || alphas.empty())
        return std::nullopt;
    std::nth_element(alphas.begin(), alphas.begin() + alphas.size() / 2, alphas.end());
    const bool partial = std::any_of(notes.begin(), notes.end(),
                                     [&](const QRect& note) { return note.intersects(block.adjusted(-4, -4, 4, 4)); });
    return Sighting{0, block, alphas[alphas.size() / 2], partial};
}

std::string trail(const std::vector<Sighting>& seen)
{
    std::string text;
    for (const Sighting& s : seen)
        text += "\n  " + std::to_string(s.atMs) + " ms: " + std::to_string(s.block.x()) + "," +
                std::to_string(s.block.y()) + " " + std::to_string(s.block.width()) + "x" +
                std::to_string(s.block.height()) + (s.partial ? " partial" : "");
    return text;
}

class WatermarkXvfbTest : public RealPlayersFixture {
protected:
    static void SetUpTestSuite() { server = new ClipServer(ClipServer::Picture::FlatGrey); }
    static void TearDownTestSuite() { delete server; }

    void SetUp() override
    {
        if (!server->ready())
            GTEST_SKIP() << server->problem().toStdString();
        signIn(QStringLiteral("L059"), QStringLiteral(u"王小明"));
        // Places drawn as the program draws them, so that each move goes somewhere else.
        std::mt19937 dice(20261214);
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        QList<double> draws;
        for (int i = 0; i < 400; ++i)
            draws.append(unit(dice));
        doubles.random.script(draws);
    }

    // Starts the clip as a disk click does, with the watermark, and waits until the picture plays.
    ui::PlayerWindow& play(bool mediaPlayer, const QString& address)
    {
        if (mediaPlayer)
            ui::StartMediaPlayerPlayback(forms, address);
        else
            ui::StartFlashPlayback(forms, address);
        ui::PlayerWindow* window = mediaPlayer ? static_cast<ui::PlayerWindow*>(forms.wmpPlayer())
                                               : static_cast<ui::PlayerWindow*>(forms.flashPlayer());
        EXPECT_NE(window, nullptr);
        window->showWatermark();
        return *window;
    }

    static void close(ui::PlayerWindow& window)
    {
        window.unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Captures the picture every half second until `clock` reads `untilMs`, finding the watermark in
    // every capture.
    static void watch(ui::PlayerWindow& window, const QElapsedTimer& clock, qint64 untilMs, const QString& screenshot,
                      std::vector<Sighting>& seen)
    {
        bool first = true;
        int blank = 0;
        while (clock.elapsed() < untilMs) {
            const QRect video = videoOnScreen(*window.watermark());
            const QImage frame = screenArea(video);
            QList<QRect> notes;
            for (const QWidget* over : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (over->isVisible() && !over->isAncestorOf(window.watermark()))
                    notes.append(onScreen(*over).translated(-video.topLeft()));
            if (std::exchange(first, false))
                keepScreenshot(screenArea(QGuiApplication::primaryScreen()->geometry()), screenshot);
            std::optional<Sighting> found = findWatermark(frame, notes);
            // A capture that meets no picture at all (the compositing manager between two of the
            // second player's frames) shows nothing of the watermark either way; a few are let by.
            if (found && found->block.width() > frame.width() / 2 && found->block.height() > frame.height() / 2) {
                ++blank;
                QTest::qWait(500);
                continue;
            }
            EXPECT_TRUE(found.has_value()) << "no watermark at " << clock.elapsed() << " ms";
            if (found) {
                seen.push_back(*found);
                seen.back().atMs = clock.elapsed();
                const QRect shown = seen.back().block;
                // Whole, and no larger than the watermark itself: nothing else stands off the grey.
                EXPECT_TRUE(QRect(QPoint(0, 0), frame.size()).contains(shown));
                EXPECT_LE(shown.width(), window.watermark()->width() + 2);
                EXPECT_LE(shown.height(), window.watermark()->height() + 2);
                if (!seen.back().partial) {
                    EXPECT_GT(shown.width(), window.watermark()->width() / 2);
                }
                EXPECT_LE(seen.back().alpha, 0.25) << "at " << clock.elapsed() << " ms";
                EXPECT_GE(seen.back().alpha, 0.12) << "at " << clock.elapsed() << " ms";
            }
            QTest::qWait(500);
        }
        EXPECT_LE(blank, 2) << "captures without a picture";
    }

    // The watermark takes a new place every 3 s: a few moves in the time watched, never two close together.
    static void expectMovesEveryThreeSeconds(const std::vector<Sighting>& seen, int ms)
    {
        std::vector<qint64> moves;
        const Sighting* last = nullptr;
        for (const Sighting& now : seen) {
            if (now.partial)
                continue;
            // A jump, not the few pixels a new size of the picture shifts it by.
            if (last != nullptr && (now.block.topLeft() - last->block.topLeft()).manhattanLength() > 60)
                moves.push_back(now.atMs);
            last = &now;
        }
        EXPECT_GE(static_cast<int>(moves.size()), ms / 3000 - 1);
        for (std::size_t i = 1; i < moves.size(); ++i) {
            EXPECT_GE(moves[i] - moves[i - 1], 2000)
                << "moved twice within " << moves[i] - moves[i - 1] << " ms" << trail(seen);
            // A capture where a note hid part of it is no judge of a move; one tick may go unseen.
            EXPECT_LE(moves[i] - moves[i - 1], 6600) << "kept still for " << moves[i] - moves[i - 1] << " ms";
        }
    }

    static ClipServer* server;
};

ClipServer* WatermarkXvfbTest::server = nullptr;

TEST_F(WatermarkXvfbTest, FaintInThePictureMovingEveryThreeSecondsWindowedAndInFullScreen)
{
    for (const bool mediaPlayer : {true, false}) {
        const QString engine = mediaPlayer ? QStringLiteral("media-player") : QStringLiteral("second-player");
        SCOPED_TRACE(engine.toStdString());
        ui::PlayerWindow& window = play(mediaPlayer, server->clipUrl());
        ui::Playback& playback = *window.playback();
        ASSERT_TRUE(QTest::qWaitFor([&] { return playback.positionMs() > 500; }, patience));

        // Ten seconds in, without a click, the keys of the player still reach it.
        QElapsedTimer clock;
        clock.start();
        std::vector<Sighting> windowed;
        watch(window, clock, 10000, QStringLiteral("watermark-%1-windowed").arg(engine), windowed);
        ASSERT_TRUE(xdotoolKey(QStringLiteral("space")));
        EXPECT_TRUE(QTest::qWaitFor([&] { return playback.isPaused(); }, 5000)) << "Space did not pause";
        // Paused, the watermark stays and goes on moving.
        watch(window, clock, 15000, QStringLiteral("watermark-%1-paused").arg(engine), windowed);
        expectMovesEveryThreeSeconds(windowed, 15000);

        ASSERT_TRUE(xdotoolKey(QStringLiteral("f")));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return window.isFullScreen() && onScreen(window) == QGuiApplication::primaryScreen()->geometry(); },
            patience))
            << "F did not go full screen";
        QTest::qWait(500);
        std::vector<Sighting> full;
        clock.restart();
        watch(window, clock, 15000, QStringLiteral("watermark-%1-full-screen").arg(engine), full);
        expectMovesEveryThreeSeconds(full, 15000);
        EXPECT_TRUE(playback.isPaused());

        // Ctrl+W still closes it.
        ASSERT_TRUE(xdotoolKey(QStringLiteral("ctrl+w")));
        EXPECT_TRUE(QTest::qWaitFor([&] { return window.isUnloaded(); }, 5000)) << "Ctrl+W did not close";
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(WatermarkXvfbTest, AThreeThousandCharacterNameLeavesTheNumberWholeInThePicture)
{
    state.stuName = QString(3000, QChar(u'明'));
    for (const bool mediaPlayer : {true, false}) {
        SCOPED_TRACE(mediaPlayer ? "Media Player" : "second player");
        ui::PlayerWindow& window = play(mediaPlayer, server->clipUrl());
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.playback()->positionMs() > 500; }, patience));
        const ui::PictureWatermark& mark = *window.watermark();
        EXPECT_TRUE(mark.shownText().startsWith(QStringLiteral("123456,")));
        EXPECT_TRUE(mark.shownText().endsWith(QStringLiteral(u"…")));
        EXPECT_GE(QFontInfo(mark.shownFont()).pixelSize(), ui::watermark::smallestPixelSize);
        const std::optional<Sighting> found = findWatermark(screenArea(videoOnScreen(mark)));
        ASSERT_TRUE(found.has_value());
        EXPECT_NEAR(found->block.left(), mark.x() - mark.videoArea().left() - 2, 2);
        EXPECT_NEAR(found->block.width(), mark.width(), 2);
        close(window);
    }
}

TEST_F(WatermarkXvfbTest, TheLoadingNoteIsNeverUnderTheWatermark)
{
    for (const bool mediaPlayer : {true, false}) {
        SCOPED_TRACE(mediaPlayer ? "Media Player" : "second player");
        QElapsedTimer sinceStart;
        sinceStart.start();
        ui::PlayerWindow& window = play(mediaPlayer, server->slowUrl());
        const QLabel* note = window.waitNote();
        ASSERT_NE(note, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return note->isVisible(); }, 2000)) << "no loading note";
        // The watermark over the note's left half, as a draw of the dice may put it.
        ui::PictureWatermark& mark = *window.watermark();
        const QRect noteRect = note->geometry();
        const QPoint noteMiddle = mark.parentWidget()->mapFrom(&window, noteRect.center());
        mark.move(noteMiddle - QPoint(mark.width(), mark.height() / 2));
        QTest::qWait(200);
        const QImage shown = screenArea(onScreen(*note));
        EXPECT_LT(sinceStart.elapsed(), 3000) << "the server answered before the note could be judged";
        // The green of the block tints the note's dark backing: by about a fifth of its green over
        // the note, by a twentieth through the note's backing from under it. The note's half
        // without the watermark is the reference, in the same capture (its spinner keeps turning).
        const auto tint = [&](int fromX, int toX) {
            double sum = 0;
            int count = 0;
            for (int y = 0; y < shown.height(); ++y) {
                for (int x = fromX; x < toX; ++x) {
                    const QRgb p = shown.pixel(x, y);
                    if (std::max({qRed(p), qGreen(p), qBlue(p)}) < 90) {
                        sum += qGreen(p) - qRed(p);
                        ++count;
                    }
                }
            }
            return count > 0 ? sum / count : 0.0;
        };
        const int half = shown.width() / 2;
        EXPECT_LT(tint(4, half - 4) - tint(half + 4, shown.width() - 4), 10.0);
        close(window);
    }
}

} // namespace
