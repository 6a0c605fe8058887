// The Qt Multimedia player's news arriving while a handler waits for the server.
#include "platform/WaitOffThread.h"
#include "ui/playback/PlayerFactory.h"
#include "ui/playback/api/Playback.h"
#include "ui/playback/engines/MpvLibrary.h"
#include "ui/playback/engines/MpvPlayer.h"
#include "ui/playback/engines/QtPlayer.h"

#include <QCoreApplication>
#include <QMediaPlayer>
#include <algorithm>
#include <chrono>
#include <deque>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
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

// libmpv as far as the second player's events go: a queue filled by the test, and the wakeup
// callback mpv calls from its own thread when the queue gains an event.
struct FakeMpv {
    static inline std::mutex lock;
    static inline std::deque<mpv_event> queue;
    static inline void (*wakeup)(void*) = nullptr;
    static inline void* wakeupContext = nullptr;
    static inline char handle = 0;
    static inline int flagOn = 1;
    static inline mpv_event_property eofReached{"eof-reached", MPV_FORMAT_FLAG, &flagOn};

    static std::shared_ptr<const ui::MpvLibrary> library()
    {
        auto mpv = std::make_shared<ui::MpvLibrary>();
        mpv->create = [] { return reinterpret_cast<mpv_handle*>(&handle); };
        mpv->initialize = [](mpv_handle*) { return 0; };
        mpv->terminateDestroy = [](mpv_handle*) {};
        mpv->setOptionString = [](mpv_handle*, const char*, const char*) { return 0; };
        mpv->setPropertyString = [](mpv_handle*, const char*, const char*) { return 0; };
        mpv->command = [](mpv_handle*, const char**) { return 0; };
        mpv->observeProperty = [](mpv_handle*, std::uint64_t, const char*, mpv_format) { return 0; };
        mpv->requestLogMessages = [](mpv_handle*, const char*) { return 0; };
        mpv->errorString = [](int) { return "error"; };
        mpv->setWakeupCallback = [](mpv_handle*, void (*callback)(void*), void* context) {
            const std::scoped_lock guard(lock);
            wakeup = callback;
            wakeupContext = context;
        };
        mpv->waitEvent = [](mpv_handle*, double) -> mpv_event* {
            static mpv_event current;
            const std::scoped_lock guard(lock);
            current = mpv_event{};
            if (!queue.empty()) {
                current = queue.front();
                queue.pop_front();
            }
            return &current;
        };
        return mpv;
    }

    // On the calling thread, as mpv's own thread does.
    static void reachEndOfFile()
    {
        const std::scoped_lock guard(lock);
        // Observed as the sixth property.
        queue.push_back(mpv_event{MPV_EVENT_PROPERTY_CHANGE, 0, 6, &eofReached});
        if (wakeup)
            wakeup(wakeupContext);
    }
};

TEST(PlayerEventsDuringAWait, SecondPlayersEndOfFileIsHandledAfterTheWait)
{
    ui::connectPlayersToWait();
    ui::MpvPlayer control(FakeMpv::library(), nullptr);
    int ended = 0;
    QObject::connect(&control.playback(), &ui::Playback::ended, [&] { ++ended; });

    RunOffThread([&] {
        FakeMpv::reachEndOfFile();
        FakeMpv::reachEndOfFile();
        // Behind the wakeups' queued drains.
        emitQueuedDuringWait(&control, [] {});
    });
    EXPECT_EQ(ended, 0) << "the end of the part was handled inside the wait";

    for (int turn = 0; turn < 10; ++turn)
        QCoreApplication::processEvents();
    EXPECT_EQ(ended, 2);

    // Outside a wait the news is handled as it arrives.
    FakeMpv::reachEndOfFile();
    QCoreApplication::processEvents();
    EXPECT_EQ(ended, 3);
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
         {"ended"}},
        {"error",
         [](QMediaPlayer& player) { emit player.errorOccurred(QMediaPlayer::NetworkError, QStringLiteral("gone")); },
         {"error"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ui::connectPlayersToWait();
        ui::QtPlayer control;
        auto* player = control.findChild<QMediaPlayer*>();
        ASSERT_NE(player, nullptr);
        std::vector<std::string> log;
        QObject::connect(&control, &ui::Player::failed, [&] { log.push_back("error"); });
        QObject::connect(&control.playback(), &ui::Playback::ended, [&] { log.push_back("ended"); });
        RunOffThread([&] { emitQueuedDuringWait(&control, [&] { row.emission(*player); }); });
        EXPECT_TRUE(log.empty()) << "handled inside the wait: " << log.front();

        for (int turn = 0; turn < 10; ++turn)
            QCoreApplication::processEvents();
        std::sort(log.begin(), log.end());
        EXPECT_EQ(log, row.handled);
    }
}

} // namespace
