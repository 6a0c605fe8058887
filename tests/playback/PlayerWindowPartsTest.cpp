// The pure parts of a player window, driven from tables: what the student has watched, when a
// stopped part is tried again, the countdown to the next part and the full-screen chrome.
#include "ui/playback/FullScreenChrome.h"
#include "ui/playback/NextPartCountdown.h"
#include "ui/playback/PlayTime.h"
#include "ui/playback/ReconnectPolicy.h"
#include "ui/playback/WatchProgress.h"

#include <QList>
#include <gtest/gtest.h>
#include <vector>

using namespace qk::ui;

namespace {

// As the rows show, a run of steps of at most 3000 ms counts only once it spans 15 s, so 0 to
// 15000 counts and 0 to 14999 does not. A step of 3001 ms starts a new run. watchedMs never falls
// on a backward seek, while lastSeenMs follows the last position.
TEST(WatchProgress, TheFurthestPointWatchedMovesOnlyWithThePicture)
{
    const struct {
        const char* name;
        std::vector<qint64> positions;
        qint64 watched;
        qint64 lastSeen;
    } rows[] = {
        {"played on 15 s from the start", {0, 3000, 6000, 9000, 12000, 15000}, 15000, 15000},
        {"short of 15 s counts nothing", {0, 3000, 6000, 9000, 12000, 14999}, 0, 14999},
        {"a seek to the end is no watching", {0, 3000, 3000000}, 0, 3000000},
        {"after a jump the run starts again",
         {0, 3000000, 3003000, 3006000, 3009000, 3012000, 3015000},
         3015000,
         3015000},
        {"a backward seek keeps what was watched", {0, 3000, 6000, 9000, 12000, 15000, 18000, 1000}, 18000, 1000},
        {"steps of 3 s are the picture playing", {10000, 13000, 16000, 19000, 22000, 25000}, 25000, 25000},
        {"a step over 3 s is a jump", {10000, 13001, 16002, 19003, 22004, 25005}, 0, 25005},
        {"a resume past the start counts from there", {754000, 757000, 760000, 763000, 766000, 769000}, 769000, 769000},
        {"position 0 is never a place seen", {0}, 0, 0},
    };
    // A fresh WatchProgress for each row keeps rows from sharing a run.
    for (const auto& row : rows) {
        WatchProgress progress;
        for (const qint64 ms : row.positions)
            progress.notePosition(ms);
        EXPECT_EQ(progress.watchedMs(), row.watched) << row.name;
        EXPECT_EQ(progress.lastSeenMs(), row.lastSeen) << row.name;
    }
}

TEST(ReconnectPolicy, OnlyAPartThatPlayedIsTriedAgainAndOnlyFiveTimesInARow)
{
    const struct {
        const char* name;
        int tries;
        bool played;
        bool reconnect;
    } rows[] = {
        {"dropped in the middle", 0, true, true},
        {"the fifth try", 4, true, true},
        {"the tries are used up", 5, true, false},
        {"never played", 0, false, false},
    };
    // tries is the number already used. With 4 used one more is allowed, with 5 none is, and a
    // part that never played is never retried.
    for (const auto& row : rows) {
        ReconnectPolicy policy;
        policy.setTries(row.tries);
        EXPECT_EQ(policy.mayReconnect(row.played), row.reconnect) << row.name;
    }
}

// Each pause is longer than the one before. The first three together reach at least 5 s, and all
// maxReconnects pauses add up to 25 to 35 s.
TEST(ReconnectPolicy, ThePausesGrowAndOutlastAShortOutageWithinHalfAMinute)
{
    int total = 0;
    int previous = 0;
    for (int number = 1; number <= ReconnectPolicy::maxReconnects; ++number) {
        const int pause = ReconnectPolicy::pauseBeforeTryMs(number);
        EXPECT_GT(pause, previous) << number;
        previous = pause;
        total += pause;
        // The try that meets a server back after 5 s comes within the first three.
        if (number == 3) {
            EXPECT_GE(total, 5000);
        }
    }
    EXPECT_GE(total, 25000);
    EXPECT_LE(total, 35000);
    EXPECT_EQ(ReconnectPolicy::tryingText(2), QStringLiteral(u"連線中斷，正在重新連線（第 2 次）…"));
}

TEST(ReconnectPolicy, TenSecondsOfGoodPlayingForgetTheTries)
{
    const struct {
        qint64 startedAt, reached;
        int triesAfter;
    } rows[] = {{600000, 609999, 3}, {600000, 610000, 0}, {0, 10000, 0}, {600000, 100000, 3}};
    // Reaching 610000 from a start of 600000 is 10 s of playing and resets the tries to 0, while
    // 609999 is 1 ms short and keeps 3. A position behind the start also keeps them.
    for (const auto& row : rows) {
        ReconnectPolicy policy;
        policy.setTries(3);
        policy.notePosition(row.reached, row.startedAt);
        EXPECT_EQ(policy.tries(), row.triesAfter) << row.startedAt << " -> " << row.reached;
    }
}

// The reached end is the last place the picture played to in steps. A final jump is the engine's
// word and does not count: 19620 then 40000 gives 19620, but 39900 then 40000 gives 40000. With no
// positions at all, the engine's 60000 is taken as it is.
TEST(WatchProgress, AnEndIsReachedOnlyAsFarAsThePicturePlayed)
{
    const struct {
        const char* name;
        qint64 start;
        std::vector<qint64> positions;
        qint64 engineAtEnd;
        qint64 reached;
    } rows[] = {
        {"played to the end", 0, {36000, 37000, 38000, 39000, 39900}, 40000, 40000},
        {"data ran out, then the engine says it is at the end", 0, {18000, 19000, 19620, 40000}, 40000, 19620},
        {"the engine's word alone is no further than the data", 0, {18000, 19000, 19620}, 40000, 19620},
        {"a try from the place jumps straight to the end", 19620, {40000}, 40000, 19620},
        {"an engine that said nothing on the way", 0, {}, 60000, 60000},
        {"a try from the place that plays on", 19620, {19700, 20700, 21700}, 21700, 21700},
    };
    for (const auto& row : rows) {
        WatchProgress progress;
        // noteStart marks where a try began. In the last rows it starts at the place where the
        // data ran out.
        progress.noteStart(row.start);
        for (const qint64 ms : row.positions)
            progress.notePosition(ms);
        EXPECT_EQ(progress.endReachedMs(row.engineAtEnd), row.reached) << row.name;
    }
}

TEST(ReconnectPolicy, AnEndMoreThanFiveSecondsShortIsAnEarlyEnd)
{
    const struct {
        qint64 reached, duration;
        bool early;
    } rows[] = {{3594999, 3600000, true},
                {3595000, 3600000, false},
                {3600000, 3600000, false},
                {0, 3600000, true},
                {600000, 0, false}};
    for (const auto& row : rows)
        EXPECT_EQ(ReconnectPolicy::endedEarly(row.reached, row.duration), row.early)
            << row.reached << " of " << row.duration;
}

TEST(NextPartCountdown, CountsFiveFourThreeTwoOneThenPlaysTheNextPartOnce)
{
    NextPartCountdown countdown;
    EXPECT_EQ(countdown.tick(), NextPartCountdown::Step::Nothing); // not started
    countdown.start();
    QList<int> shown;
    NextPartCountdown::Step step;
    // The first five ticks after start() show 5 down to 1. The sixth returns PlayNext and stops
    // the countdown, so a later tick returns Nothing and the next part plays once.
    while ((step = countdown.tick()) == NextPartCountdown::Step::Show)
        shown.append(countdown.left());
    EXPECT_EQ(shown, (QList<int>{5, 4, 3, 2, 1}));
    EXPECT_EQ(step, NextPartCountdown::Step::PlayNext);
    EXPECT_FALSE(countdown.isRunning());
    EXPECT_EQ(countdown.tick(), NextPartCountdown::Step::Nothing);
}

TEST(NextPartCountdown, ACancelStopsItAndTheNoteSaysHowToCancel)
{
    NextPartCountdown countdown;
    countdown.start();
    countdown.tick();
    // After the first tick the note shows 5 with how to cancel. After cancel(), tick() does
    // nothing.
    EXPECT_EQ(countdown.note(), QStringLiteral(u"下一片 5…\n點一下或按 Esc 取消"));
    countdown.cancel();
    EXPECT_EQ(countdown.tick(), NextPartCountdown::Step::Nothing);
}

TEST(FullScreenChrome, EntersAndLeavesOnceAndNotAfterTheUnload)
{
    using Change = FullScreenChrome::Change;
    const struct {
        bool fullScreen, unloaded;
        Change change;
        bool inside;
    } steps[] = {
        {false, false, Change::None, false},  {true, false, Change::Enter, true}, {true, false, Change::None, true},
        {false, false, Change::Leave, false}, {true, true, Change::None, false},
    };
    FullScreenChrome chrome;
    for (const auto& step : steps) {
        EXPECT_EQ(chrome.windowStateChanged(step.fullScreen, step.unloaded), step.change);
        EXPECT_EQ(chrome.isFullScreen(), step.inside);
    }
}

TEST(FullScreenChrome, IdleHidesTheControlsUnlessTheBarIsReadAndAMoveBringsThemBack)
{
    using Idle = FullScreenChrome::Idle;
    const struct {
        bool fullScreen, barUnderMouse;
        Idle idle;
        bool hidden;
    } rows[] = {
        {false, false, Idle::Ignore, false}, {true, true, Idle::WaitMore, false}, {true, false, Idle::Hide, true}};
    for (const auto& row : rows) {
        FullScreenChrome chrome;
        EXPECT_EQ(chrome.idleEnded(row.fullScreen, row.barUnderMouse), row.idle);
        EXPECT_EQ(chrome.isIdle(), row.hidden);
        EXPECT_EQ(chrome.controlsBack(), row.hidden); // the next movement of the mouse
        EXPECT_FALSE(chrome.controlsBack());          // and only once
    }
}

TEST(PlayTime, MinutesAndSecondsThenHours)
{
    const struct {
        qint64 ms;
        const char16_t* text;
    } rows[] = {{0, u"0:00"},        {9999, u"0:09"},       {754000, u"12:34"},
                {3599000, u"59:59"}, {3600000, u"1:00:00"}, {3723000, u"1:02:03"}};
    for (const auto& row : rows)
        EXPECT_EQ(formatPlayTime(row.ms), QString::fromUtf16(row.text)) << row.ms;
}

} // namespace
