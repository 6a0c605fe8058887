#include "BrowseFixture.h"

#include "platform/MousePointer.h"
#include "playback/FakePlayers.h"
#include "ui/main/DiskPlayback.h"
#include "ui/playback/FrmWater.h"

#include <QCoreApplication>
#include <QRadioButton>
#include <QTest>

namespace qk::test {
namespace {

// md5("1234" "7654321" "5678" "12345.mp4" "4711"), computed with md5sum.
const QString kToken = u"token=7654321-aae19e9cf0eee79bcdec7bf15ab8688a-4711"_q;

// The disk panel of an opened lesson of class "G1;C7;G01", with the players replaced by fakes.
class DiskPlaybackTest : public BrowseFixture {
protected:
    void SetUp() override
    {
        BrowseFixture::SetUp();
        deployment.playbackToken1 = u"1234"_q;
        deployment.playbackToken2 = u"5678"_q;
        doubles.clock.setAutoStep(0.005); // the player start's short wait ends on the fake clock
        forms.configure({&context, &players, &effects, [] {}});
        playback = std::make_unique<ui::DiskPlayback>(*window, *sessionEnd);

        window->fields().fillingClassList = true;
        window->cmbClassID()->addItem(u"G1;C7;G01"_q);
        panel().cmbClass()->addItem(u"高二數學"_q);
        panel().cmbClass()->setCurrentIndex(0);
        window->fields().fillingClassList = false;
        for (int k = 0; k < ui::DiskPanel::kDiskCount; ++k) { // as opening a lesson leaves them
            disks().imgDisk(k)->hide();
            disks().lblDisk(k)->hide();
        }
        ui::setTag(disks().imgDisk(2), u"12345.mp4"_q);
        disks().imgDisk(2)->show();
        disks().lblDisk(2)->show();
    }

    void TearDown() override
    {
        forms.unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        playback.reset();
    }

    void showDiskPanel()
    {
        panel().hide();
        disks().show();
        window->show();
    }

    FakePlayerFactory players;
    FakeWindowEffects effects;
    std::unique_ptr<ui::DiskPlayback> playback;
};

TEST_F(DiskPlaybackTest, ADiskClickSignsItsAddressAndStartsTheChosenPlayer)
{
    const QString address = u"http://media.invalid/LocalUser/L059/G01/12345.mp4?"_q + kToken;
    for (const bool mediaPlayer : {true, false}) {
        SCOPED_TRACE(mediaPlayer ? "Media Player" : "second player");
        showDiskPanel();
        QTest::mouseClick(mediaPlayer ? disks().lblWMP() : disks().lblFlash(), Qt::LeftButton);
        doubles.random.script({0.0047115});
        // The picture and its caption start the same disk.
        QTest::mouseClick(mediaPlayer ? static_cast<QWidget*>(disks().imgDisk(2)) : disks().lblDisk(2), Qt::LeftButton);

        EXPECT_EQ(window->lblmovie()->text(), address);
        if (mediaPlayer) {
            ASSERT_EQ(players.mediaPlayersCreated, 1);
            EXPECT_EQ(players.lastMediaPlayer->URL(), address);
            EXPECT_EQ(players.flashesCreated, 0);
        } else {
            ASSERT_EQ(players.flashesCreated, 1);
            EXPECT_TRUE(players.lastFlash->calls.contains(
                u"FlashVars=src="_q + address + u"&clipStartTime=0&autoPlay=true&controlBarAutoHide=false"_q));
        }
        ASSERT_TRUE(forms.isWaterLoaded());
        EXPECT_TRUE(forms.water().isVisible());
        EXPECT_TRUE(sessionEnd->videoOpened());
        EXPECT_EQ(doubles.pointer.current(), platform::Pointer::Default);
        EXPECT_TRUE(doubles.http.requests().isEmpty());
        forms.unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(DiskPlaybackTest, TheTwoCaptionsChooseThePlayer)
{
    showDiskPanel();
    QTest::mouseClick(disks().lblFlash(), Qt::LeftButton);
    EXPECT_TRUE(disks().optFlash()->isChecked());
    EXPECT_FALSE(disks().optWMP()->isChecked());
    QTest::mouseClick(disks().lblWMP(), Qt::LeftButton);
    EXPECT_TRUE(disks().optWMP()->isChecked());
    EXPECT_FALSE(disks().optFlash()->isChecked());
    EXPECT_EQ(players.mediaPlayersCreated + players.flashesCreated, 0);
}

TEST_F(DiskPlaybackTest, AClickWithNoClassSelectedPlaysWithoutAFolder)
{
    window->fields().fillingClassList = true;
    panel().cmbClass()->setCurrentIndex(-1);
    window->fields().fillingClassList = false;
    showDiskPanel();
    doubles.random.script({0.0047115});
    playback->imgDisk_Click(2);
    EXPECT_EQ(window->lblmovie()->text(), u"http://media.invalid/LocalUser/L059/12345.mp4?"_q + kToken);
    EXPECT_EQ(players.mediaPlayersCreated, 1);
}

TEST_F(DiskPlaybackTest, VideoCheckAsksForTheShownDisksWhileThePanelIsStillHidden)
{
    state.custCode = u"L028"_q;
    ui::setTag(disks().imgDisk(0), u"101.mp4"_q);
    disks().imgDisk(0)->show();
    ui::setTag(disks().imgDisk(1), u"999.mp4"_q); // a hidden slot left from an earlier lesson
    ASSERT_TRUE(disks().isHidden());
    doubles.random.setFallback(0.0000075);
    doubles.http.replyNext(u"0"_q, u"http://media.invalid/CheckFile.aspx?ID=101&key=7&Cust=L028&GroupID=G01"_q);
    doubles.http.replyNext(u"1"_q, u"http://media.invalid/CheckFile.aspx?ID=101.mkv&key=7&Cust=L028"_q);
    doubles.http.replyNext(u"0"_q, u"http://media.invalid/CheckFile.aspx?ID=12345&key=7&Cust=L028&GroupID=G01"_q);
    doubles.http.replyNext(u"0"_q, u"http://media.invalid/CheckFile.aspx?ID=12345.mkv&key=7&Cust=L028"_q);

    EXPECT_TRUE(playback->CheckLessonVideos());
    EXPECT_EQ(doubles.http.requests().size(), 4);
    EXPECT_EQ(ui::tagOf(disks().imgDisk(0)), u"101.mkv"_q);
    EXPECT_EQ(ui::tagOf(disks().imgDisk(2)), u"12345.mp4"_q);
}

} // namespace
} // namespace qk::test
