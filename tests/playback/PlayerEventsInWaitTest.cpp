// The Qt Multimedia player's news arriving while a handler waits for the server.
#include "platform/WaitOffThread.h"
#include "ui/playback/api/Playback.h"
#include "ui/playback/engines/QtMediaPlayerControl.h"

#include <QCoreApplication>
#include <QMediaPlayer>
#include <algorithm>
#include <chrono>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace qk;

namespace {

// From the worker, as the player's own threads do: a queued call that emits on the application's
// thread. Returns once it has run there, still inside the wait.
void emitQueuedDuringWait(QObject* context, const std::function<void()>& emission)
{
    std::promise<void> emitted;
    QMetaObject::invokeMethod(
        context,
        [&] {
            emission();
            emitted.set_value();
        },
        Qt::QueuedConnection);
    ASSERT_EQ(emitted.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
}

TEST(PlayerEventsDuringAWait, AreHandledAfterTheWait)
{
    struct Row {
        const char* name;
        std::function<void(QMediaPlayer&)> emission;
        std::vector<std::string> handled; // sorted
    };
    const std::vector<Row> rows = {
        {"end of media",
         [](QMediaPlayer& player) { emit player.mediaStatusChanged(QMediaPlayer::EndOfMedia); },
         {"ended", "status"}},
        {"playback state",
         [](QMediaPlayer& player) { emit player.playbackStateChanged(QMediaPlayer::PausedState); },
         {"status"}},
        {"error",
         [](QMediaPlayer& player) { emit player.errorOccurred(QMediaPlayer::NetworkError, QStringLiteral("gone")); },
         {"error"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ui::QtMediaPlayerControl control;
        auto* player = control.findChild<QMediaPlayer*>();
        ASSERT_NE(player, nullptr);
        std::vector<std::string> log;
        QObject::connect(&control, &ui::MediaPlayerControl::StatusChange, [&] { log.push_back("status"); });
        QObject::connect(&control, &ui::MediaPlayerControl::Error, [&] { log.push_back("error"); });
        QObject::connect(&control.playback(), &ui::Playback::ended, [&] { log.push_back("ended"); });
        int queuedErrors = -1;

        RunOffThread([&] {
            emitQueuedDuringWait(&control, [&] { row.emission(*player); });
            queuedErrors = control.error().errorCount();
        });
        EXPECT_TRUE(log.empty()) << "handled inside the wait: " << log.front();
        EXPECT_EQ(queuedErrors, 0);

        for (int turn = 0; turn < 10; ++turn)
            QCoreApplication::processEvents();
        std::sort(log.begin(), log.end());
        EXPECT_EQ(log, row.handled);
    }
}

} // namespace
