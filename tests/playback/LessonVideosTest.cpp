/*
 * Tests the lesson-video functions against the fixture's doubles: signing a video address,
 * checking disks through the media server's CheckFile page, and starting a player for a clicked
 * disk. Random numbers and HTTP replies are queued before each call. The recorded request list is
 * then compared in full, so the number, order and exact text of the requests are all part of what
 * is checked. check wraps CheckLessonVideos with the fixture's state and collects each rename
 * callback into renames.
 */
#include "PlaybackFixture.h"

#include "ui/playback/FrmFlashPlayer.h"
#include "ui/playback/FrmWMPPlayer.h"
#include "ui/playback/LessonVideos.h"
#include "ui/playback/PictureWatermark.h"

#include <QList>
#include <utility>

using namespace qk;
using namespace qk::test;
using ui::VideoDisk;

namespace {

// The .invalid domain never resolves; the HTTP double answers in its place.
const QString media = QStringLiteral("media.invalid");

class LessonVideosTest : public PlaybackFixture {
protected:
    // The default identifier has three fields, so F01 becomes the folder and is sent as GroupID;
    // tests that pass "G1;C1" get an empty GroupID.
    bool check(const QList<VideoDisk>& disks, const QString& classId = QStringLiteral("G1;C1;F01"))
    {
        return ui::CheckLessonVideos(disks, classId, state, media, doubles.http, doubles.random,
                                     [this](int index, const QString& name) {
                                         renames.append({index, name});
                                     });
    }
    // Pairs of disk index and new file name, in the order the callback ran.
    QList<std::pair<int, QString>> renames;
};

// Each row scripts one random number before signing. The address ends with the leading 123456, a
// digest, and a number taken from the random value: 0.0047115 appears as 4711, and 0.0 must still
// give a token ending in 0.
TEST_F(LessonVideosTest, TokenMatchesDigestComputedElsewhereIncludingRandomNumberZero)
{
    // md5("1234" "123456" "5678" "12345.mp4" random), computed with md5sum.
    const struct {
        double r;
        QString tail;
    } rows[] = {
        {0.0047115, QStringLiteral("123456-048275a5db27d305b0a343b303e74d33-4711")},
        {0.0, QStringLiteral("123456-59d8d59de954f94d8aa0229cd8d12d54-0")},
    };
    for (const auto& row : rows) {
        doubles.random.script({row.r});
        const QString address =
            ui::signedVideoAddress(context, media, QStringLiteral("G1;C1"), QStringLiteral("12345.mp4"));
        EXPECT_EQ(address, QStringLiteral("http://media.invalid/LocalUser/L059/12345.mp4?token=") + row.tail);
    }
}

// Only the third semicolon field is used: two fields give no folder, and a fourth field is
// ignored.
TEST_F(LessonVideosTest, AddressTakesTheThirdIdentifierFieldAsFolder)
{
    const std::pair<QString, QString> rows[] = {
        {QStringLiteral("G1;C1"), QStringLiteral("http://media.invalid/LocalUser/L059/12345.mp4?token=")},
        {QStringLiteral("G1;C1;F01"), QStringLiteral("http://media.invalid/LocalUser/L059/F01/12345.mp4?token=")},
        {QStringLiteral("G1;C1;F01;X9"), QStringLiteral("http://media.invalid/LocalUser/L059/F01/12345.mp4?token=")},
    };
    for (const auto& [classId, prefix] : rows) {
        const QString address = ui::signedVideoAddress(context, media, classId, QStringLiteral("12345.mp4"));
        EXPECT_TRUE(address.startsWith(prefix)) << address.toStdString();
    }
}

// The fallback 0.0000075 shows up as key=7 in every request. The replies are "0", an empty string
// and "1", and each disk is asked in order. The empty reply counts as not found, and the final "1"
// makes the check succeed without any rename.
TEST_F(LessonVideosTest, EveryShownDiskIsAskedAndOneFoundIsEnough)
{
    doubles.random.setFallback(0.0000075);
    doubles.http.replyNext(QStringLiteral("0"));
    doubles.http.replyNext(QStringLiteral(""));
    doubles.http.replyNext(QStringLiteral("1"));
    EXPECT_TRUE(check({{0, QStringLiteral("101.mp4")}, {1, QStringLiteral("102.mp4")}, {2, QStringLiteral("103.mp4")}},
                      QStringLiteral("G1;C1")));
    EXPECT_EQ(doubles.http.requests(),
              (QStringList{QStringLiteral("http://media.invalid/CheckFile.aspx?ID=101&key=7&Cust=L059&GroupID="),
                           QStringLiteral("http://media.invalid/CheckFile.aspx?ID=102&key=7&Cust=L059&GroupID="),
                           QStringLiteral("http://media.invalid/CheckFile.aspx?ID=103&key=7&Cust=L059&GroupID=")}));
    EXPECT_TRUE(renames.isEmpty());
}

TEST_F(LessonVideosTest, OnlyAnExactOneCounts)
{
    // Each pass queues one reply and runs one check, so the reply must be exactly "1": a trailing
    // CRLF, a leading space or "10" all count as not found.
    for (const QString& reply :
         {QStringLiteral("1\r\n"), QStringLiteral(" 1"), QStringLiteral("10"), QStringLiteral("0")}) {
        doubles.http.replyNext(reply);
        EXPECT_FALSE(check({{0, QStringLiteral("101.mp4")}})) << reply.toStdString();
    }
}

// For L028 a "0" for the mp4 name brings a second request with the .mkv name and no GroupID. Its
// "1" renames disk 4 through the callback, and 0.0000055 gives key=5.
TEST_F(LessonVideosTest, L028FallsBackToMkvAndRenamesTheDisk)
{
    atSchool(QStringLiteral("L028"));
    doubles.random.setFallback(0.0000055);
    doubles.http.replyNext(QStringLiteral("0"));
    doubles.http.replyNext(QStringLiteral("1"));
    EXPECT_TRUE(check({{4, QStringLiteral("12345.mp4")}}));
    EXPECT_EQ(doubles.http.requests(),
              (QStringList{QStringLiteral("http://media.invalid/CheckFile.aspx?ID=12345&key=5&Cust=L028&GroupID=F01"),
                           QStringLiteral("http://media.invalid/CheckFile.aspx?ID=12345.mkv&key=5&Cust=L028")}));
    EXPECT_EQ(renames, (QList<std::pair<int, QString>>{{4, QStringLiteral("12345.mkv")}}));
}

// Under the fixture's own customer, L059, a "0" ends the check after one request with no rename.
TEST_F(LessonVideosTest, OtherCustomersNeverTryMkv)
{
    doubles.http.replyNext(QStringLiteral("0"));
    EXPECT_FALSE(check({{0, QStringLiteral("12345.mp4")}}));
    EXPECT_EQ(doubles.http.requests().size(), 1);
    EXPECT_TRUE(renames.isEmpty());
}

// 1.mp4 gets "0" and then 1.mkv gets "1", which records the rename. The request for 2.mp4 fails at
// the transport and throws, so 3.mp4 is never asked and the count stays at three.
TEST_F(LessonVideosTest, TransportFailureStopsTheCheckButKeepsEarlierRenames)
{
    atSchool(QStringLiteral("L028"));
    doubles.http.replyNext(QStringLiteral("0"));
    doubles.http.replyNext(QStringLiteral("1"));
    doubles.http.failNext(QStringLiteral(u"無法連線"));
    EXPECT_THROW(check({{0, QStringLiteral("1.mp4")}, {1, QStringLiteral("2.mp4")}, {2, QStringLiteral("3.mp4")}}),
                 qk::Error);
    EXPECT_EQ(doubles.http.requests().size(), 3);
    EXPECT_EQ(renames, (QList<std::pair<int, QString>>{{0, QStringLiteral("1.mkv")}}));
}

TEST_F(LessonVideosTest, DiskClickStoresTheAddressThenStartsTheChosenPlayerAndShowsTheWatermark)
{
    // Each pass checks three things: the store callback runs while no player window exists yet,
    // the same address then reaches the fake player, and the second player starts at 0. unloadAll
    // and flushDeletes clear the windows so the next pass starts empty.
    for (const bool useMediaPlayer : {true, false}) {
        QString stored;
        bool playerOpenWhenStored = true;
        ui::PlayLessonDisk(forms, media, QStringLiteral("G1;C1"), QStringLiteral("12345.mp4"), useMediaPlayer,
                           [&](const QString& address) {
                               stored = address;
                               playerOpenWhenStored = (useMediaPlayer ? static_cast<QObject*>(forms.wmpPlayer())
                                                                      : forms.flashPlayer()) != nullptr;
                           });
        EXPECT_FALSE(playerOpenWhenStored);
        ASSERT_TRUE(stored.startsWith(QStringLiteral("http://media.invalid/LocalUser/L059/12345.mp4?token=123456-")));
        if (useMediaPlayer) {
            ASSERT_NE(forms.wmpPlayer(), nullptr);
            EXPECT_EQ(forms.flashPlayer(), nullptr);
            EXPECT_EQ(players.lastMediaPlayer->URL(), stored);
        } else {
            ASSERT_NE(forms.flashPlayer(), nullptr);
            EXPECT_EQ(players.lastFlash->URL(), stored);
            EXPECT_EQ(players.lastFlash->requests.last().startMs, 0);
        }
        const ui::PlayerWindow* window = useMediaPlayer ? static_cast<ui::PlayerWindow*>(forms.wmpPlayer())
                                                        : static_cast<ui::PlayerWindow*>(forms.flashPlayer());
        ASSERT_NE(window->watermark(), nullptr);
        EXPECT_FALSE(window->watermark()->isHidden());
        EXPECT_EQ(window->watermark()->shownText(), QStringLiteral(u"123456,王小明"));
        forms.unloadAll();
        flushDeletes();
    }
}

// Under Wine, where no decoder is found, the player fails before the start has returned: nothing of
// it may be touched or come back afterwards.
TEST_F(LessonVideosTest, APlayerThatFailsWhileStartingLeavesNothingBehind)
{
    // The fake player raises the Format failure from inside play. The test expects one box with
    // that text and the diagnose buttons, one help call, and no Media Player window left
    // afterwards.
    players.mediaErrorsOnURL = {QStringLiteral("Failed to load source.")};
    players.mediaFaultOnURL = ui::PlaybackFault::Format;
    doubles.boxes.expect(players.mediaErrorsOnURL.first(), platform::BoxIcon::None, platform::BoxButtons::OkDiagnose);
    ui::PlayLessonDisk(forms, media, QStringLiteral("G1;C1"), QStringLiteral("12345.mp4"), true, {});
    EXPECT_EQ(helpShown, 1);
    EXPECT_EQ(forms.wmpPlayer(), nullptr);
}

} // namespace
