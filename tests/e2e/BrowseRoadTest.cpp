// One student's make-up lesson against the demo server: the class's lessons page by page, opening a
// paid lesson, a disk's signed video address, going home with both end records, and logging out.

#include "RoadFixture.h"

#include "ui/main/ClassPanel.h"
#include "ui/main/DiskPanel.h"
#include "ui/main/FrmMain.h"
#include "ui/main/LoginPanel.h"
#include "ui/playback/FrmWMPPlayer.h"
#include "ui/playback/PictureWatermark.h"
#include "ui/widgets/PictureButton.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <httplib.h>

namespace qk::test {
namespace {

using platform::BoxAnswer;
using platform::BoxButtons;
using platform::BoxIcon;

// Drives the real main window against the demo server as student 123456. It covers the class
// panel's paging, its filter and a second class, then opens a paid lesson into the disk panel and
// leaves it by going home or by logging out. SetUp logs in, so every test starts on the first
// class's panel, and openFirstLesson scripts the cost box raised before a point is charged.
// Assertions read both the widgets and the server's points, request log and viewing records, so
// each step is checked from both ends. A parameterised suite switches a server fault on before the
// first click and checks that the failed open charged nothing.
const QString kPaidQuestion = QStringLiteral(u"補這堂課將扣 1 點，確定要補課?");

// Turns UTF-16 literals into a QStringList so expected week captions compare directly with
// rowWeeks(); an empty literal becomes an empty QString, which is what a blank row past the last
// lesson shows.
QStringList weeks(std::initializer_list<const char16_t*> texts)
{
    QStringList list;
    for (const char16_t* text : texts)
        list.append(QString::fromUtf16(text));
    return list;
}

// 王小明 (123456) in his first class, 國一數學 週六A班: fourteen lessons, five points.
class BrowseRoad : public RoadFixture {
protected:
    // The base SetUp runs first; if the login fails, the fatal failure in SetUp makes gtest skip
    // the test body, so no test runs against the login panel.
    void SetUp() override
    {
        RoadFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(logIn(QStringLiteral("123456"), QStringLiteral("1234")));
    }

    // Shorthands for the two panels of the main window that these tests move between.
    ui::ClassPanel& panel() const { return main().picClass(); }
    ui::DiskPanel& disks() const { return main().picDisk(); }

    // Which of the four pictures at the end of a row is showing.
    QString rowEnd(int row) const
    {
        // The pictures are checked in a fixed order and the first visible one wins; a row showing
        // none, such as a blank row after the last lesson, gives an empty string.
        if (panel().lblGoSee(row)->isVisible())
            return QStringLiteral("watch");
        if (panel().lblCannot(row)->isVisible())
            return QStringLiteral("cannot");
        if (panel().lblNotLack(row)->isVisible())
            return QStringLiteral("notLack");
        if (panel().lblNotUpload(row)->isVisible())
            return QStringLiteral("notUpload");
        return QString();
    }
    // One entry per row up to kRowCount, so the expected lists must give an entry for every row,
    // blank rows included.
    QStringList rowEnds() const
    {
        QStringList ends;
        for (int row = 0; row < ui::ClassPanel::kRowCount; ++row)
            ends.append(rowEnd(row));
        return ends;
    }

    // Opens the lesson of the first row, answering the cost question OK.
    void openFirstLesson()
    {
        // The box is scripted before the click because its answer is given while the click is
        // handled, and verify then fails if the question never came. An ASSERT in this void helper
        // only returns from the helper, which is why callers wrap it in ASSERT_NO_FATAL_FAILURE.
        doubles.boxes.expect(kPaidQuestion, BoxIcon::Question, BoxButtons::OkCancel, BoxAnswer::Ok);
        click(panel().lblGoSee(0));
        doubles.boxes.verify();
        ASSERT_TRUE(disks().isVisible());
    }

    // host:port as it appears in the client's addresses, used to check that each end record is
    // aimed at the right server.
    QString schoolHost() const { return QStringLiteral("127.0.0.1:%1").arg(m_server->schoolPort()); }
    QString mediaHost() const { return QStringLiteral("127.0.0.1:%1").arg(m_server->mediaPort()); }

    // Keeps the server's viewing records received by one page, in their stored order; a page with
    // no records gives an empty list.
    QList<demo::ViewingRecord> records(const QString& page) const
    {
        QList<demo::ViewingRecord> found;
        for (const demo::ViewingRecord& record : m_server->state().records())
            if (record.page == page)
                found.append(record);
        return found;
    }
};

TEST_F(BrowseRoad, TheFirstClassPagesAndFilters)
{
    // Shown right after the login, without a click.
    EXPECT_EQ(panel().lblPoint()->text(), QStringLiteral(u"(剩5點)"));
    // Fourteen lessons at five rows a page make pages of 5, 5 and 4, so page 1 holds weeks 1 to 5
    // and the caption reads page 1 of 3.
    EXPECT_EQ(rowWeeks(), weeks({u"第1週 整數與數線", u"第2週 正負數的加減", u"第3週 正負數的乘除", u"第4週 指數律",
                                 u"第5週 科學記號"}));
    EXPECT_EQ(panel().lblPages()->text(), QStringLiteral(u"第1頁，共3頁"));
    EXPECT_TRUE(panel().cmdNext()->isVisible());
    // The points before the lessons, both before the page was drawn.
    const QStringList classRequests = m_server->requestLog().filter(QStringLiteral("school /"));
    ASSERT_GE(classRequests.size(), 4);
    EXPECT_TRUE(classRequests.at(2).contains(QStringLiteral("/GetClassPoint.aspx?")));
    EXPECT_TRUE(classRequests.at(3).contains(QStringLiteral("/ClassList2.aspx?")));

    // Two clicks from page 1 reach page 3, whose fifth row is blank because only four lessons are
    // left for it.
    click(panel().cmdNext());
    click(panel().cmdNext());
    EXPECT_EQ(panel().lblPages()->text(), QStringLiteral(u"第3頁，共3頁"));
    EXPECT_EQ(rowWeeks(),
              weeks({u"第11週 一元一次方程式", u"第12週 應用問題：年齡與工程問題的列式、解題步驟與驗算方法總整理",
                     u"第13週 期中複習", u"第14週 期中考檢討", u""}));
    // Page 3 shows each of the four row-end pictures once, and the blank fifth row shows none.
    EXPECT_EQ(rowEnds(), (QStringList{QStringLiteral("watch"), QStringLiteral("cannot"), QStringLiteral("notLack"),
                                      QStringLiteral("notUpload"), QString()}));
    click(panel().cmdNext()); // the last page stays
    EXPECT_EQ(panel().lblPages()->text(), QStringLiteral(u"第3頁，共3頁"));
    click(panel().cmdPrevious());
    EXPECT_EQ(panel().lblPages()->text(), QStringLiteral(u"第2頁，共3頁"));
    EXPECT_EQ(panel().lblWeek(0)->text(), QStringLiteral(u"第6週 因數與倍數"));

    // Only the eleven lessons that can be made up: back to page 1, still three pages.
    click(panel().imgShowOK());
    // Turning the filter on resets to page 1. Eleven lessons make pages of 5, 5 and 1, so there
    // are still three pages and page 3 holds only week 11.
    EXPECT_EQ(panel().lblPages()->text(), QStringLiteral(u"第1頁，共3頁"));
    click(panel().cmdNext());
    click(panel().cmdNext());
    EXPECT_EQ(rowWeeks(), weeks({u"第11週 一元一次方程式", u"", u"", u"", u""}));
    EXPECT_EQ(rowEnds(), (QStringList{QStringLiteral("watch"), QString(), QString(), QString(), QString()}));
    // A second click turns the filter off and again returns to page 1, where week 5 is back in the
    // fifth row.
    click(panel().imgShowOK());
    EXPECT_EQ(panel().lblPages()->text(), QStringLiteral(u"第1頁，共3頁"));
    EXPECT_EQ(panel().lblWeek(4)->text(), QStringLiteral(u"第5週 科學記號"));

    // The second class brings its own points and lessons.
    panel().cmbClass()->setCurrentIndex(1);
    // setCurrentIndex emits the combo's change signal, so the panel reloads the class's points and
    // lessons without a click.
    EXPECT_EQ(panel().lblPoint()->text(), QStringLiteral(u"(剩0點)"));
    EXPECT_EQ(panel().lblWeek(0)->text(), QStringLiteral(u"第1週 字母與發音"));
    EXPECT_EQ(panel().lblPages()->text(), QStringLiteral(u"第1頁，共3頁"));
}

TEST_F(BrowseRoad, APaidLessonOpensItsDisksAndGoingHomeSendsBothEndRecords)
{
    ASSERT_NO_FATAL_FAILURE(openFirstLesson());

    // Opening the lesson swaps the panels: the class panel hides while the disk panel shows.
    EXPECT_FALSE(panel().isVisible());
    // This lesson has three disks, so only the first three of the kDiskCount pictures may be
    // visible.
    for (int k = 0; k < ui::DiskPanel::kDiskCount; ++k)
        EXPECT_EQ(disks().imgDisk(k)->isVisible(), k < 3) << "disk " << k;
    ASSERT_TRUE(state.session.opened.has_value());
    ASSERT_NE(state.session.opened->diskInSlot(2), nullptr);
    EXPECT_EQ(state.session.opened->diskInSlot(2)->fileName, QStringLiteral("10103.mp4"));
    EXPECT_EQ(disks().lblDiskGroup()->text(), QStringLiteral(u"國一數學 週六A班"));
    EXPECT_EQ(disks().lblDiskWeek()->text(), QStringLiteral(u"第1週 整數與數線"));
    // Lowered from what the server counts after recording the start, not just by the client.
    EXPECT_EQ(m_server->state().points(QStringLiteral("123456"), QStringLiteral("C101")), 4);
    EXPECT_EQ(panel().lblPoint()->text(), QStringLiteral(u"(剩4點)"));
    EXPECT_EQ(state.session.points, 4);
    // One file check per shown disk, each answered 200 for group V101, makes three.
    EXPECT_EQ(logged(QStringLiteral("/CheckFile.aspx?ID=")).filter(QStringLiteral("&GroupID=V101 200")).size(), 3);
    // Two start records, one per server, and no end record yet: the end is kept in pendingEnd
    // until the student leaves the disk panel.
    ASSERT_EQ(records(QStringLiteral("/SaveStuLogin.aspx")).size(), 2);
    EXPECT_TRUE(records(QStringLiteral("/SaveStuLogout.aspx")).isEmpty());
    ASSERT_TRUE(state.session.pendingEnd.has_value());
    // Both end addresses are built when the lesson opens, so leaving later only has to send them.
    EXPECT_TRUE(
        state.session.pendingEnd->schoolAddress.startsWith(u"http://" + schoolHost() + u"/SaveStuLogout.aspx?"));
    EXPECT_TRUE(state.session.pendingEnd->mediaAddress.startsWith(u"http://" + mediaHost() + u"/SaveStuLogout.aspx?"));

    // Going home sends the two pending end records.
    click(main().lblPrevious());

    EXPECT_TRUE(panel().isVisible());
    EXPECT_FALSE(disks().isVisible());
    // The expected order is the school first, then the media server.
    const QStringList ends = logged(QStringLiteral("/SaveStuLogout.aspx"));
    ASSERT_EQ(ends.size(), 2);
    EXPECT_TRUE(ends.at(0).startsWith(QStringLiteral("school /SaveStuLogout.aspx?")));
    EXPECT_TRUE(ends.at(1).startsWith(QStringLiteral("media /SaveStuLogout.aspx?")));
    // Both servers took the record as theirs.
    const QList<demo::ViewingRecord> saved = records(QStringLiteral("/SaveStuLogout.aspx"));
    ASSERT_EQ(saved.size(), 2);
    for (const demo::ViewingRecord& record : saved) {
        EXPECT_EQ(record.stuSN, QStringLiteral("123456"));
        EXPECT_EQ(record.movieId, QStringLiteral("M10101"));
        EXPECT_EQ(record.classId, QStringLiteral("C101"));
        EXPECT_EQ(record.flag, QStringLiteral("2"));
    }
    // Sending clears pendingEnd, which is why a second home click sends nothing more.
    EXPECT_FALSE(state.session.pendingEnd.has_value());

    click(main().lblPrevious()); // nothing pending any more
    EXPECT_EQ(logged(QStringLiteral("/SaveStuLogout.aspx")).size(), 2);

    // Logging out is confirmed through a box; answered OK, it returns to the login panel with both
    // fields and the student number cleared.
    doubles.boxes.expect(QStringLiteral(u"確定要登出?"), BoxIcon::Question, BoxButtons::OkCancel, BoxAnswer::Ok);
    click(main().lblLogOut());

    EXPECT_TRUE(main().picLogin().isVisible());
    EXPECT_FALSE(panel().isVisible());
    EXPECT_TRUE(main().picLogin().txtSN()->text().isEmpty());
    EXPECT_TRUE(main().picLogin().txtPass()->text().isEmpty());
    EXPECT_TRUE(state.stuSN.isEmpty());
    // The logout after going home adds no end record, since none was pending any more.
    EXPECT_EQ(logged(QStringLiteral("/SaveStuLogout.aspx")).size(), 2);
}

TEST_F(BrowseRoad, LoggingOutFromTheDiskPanelSendsTheEndRecordToTheSchoolOnly)
{
    ASSERT_NO_FATAL_FAILURE(openFirstLesson());

    doubles.boxes.expect(QStringLiteral(u"確定要登出?"), BoxIcon::Question, BoxButtons::OkCancel, BoxAnswer::Ok);
    // Logging out with the lesson still open sends the pending end to the school server alone, as
    // the single logged request and the single stored record show.
    click(main().lblLogOut());

    const QStringList ends = logged(QStringLiteral("/SaveStuLogout.aspx"));
    ASSERT_EQ(ends.size(), 1);
    EXPECT_TRUE(ends.front().startsWith(QStringLiteral("school /SaveStuLogout.aspx?")));
    ASSERT_EQ(records(QStringLiteral("/SaveStuLogout.aspx")).size(), 1);
    EXPECT_TRUE(main().picLogin().isVisible());
    EXPECT_FALSE(disks().isVisible());
}

TEST_F(BrowseRoad, ADiskClickBuildsAnAddressTheMediaServerAccepts)
{
    ASSERT_NO_FATAL_FAILURE(openFirstLesson());

    // Clicking the second disk picture builds the signed address for 10102.mp4 and hands it to the
    // player.
    click(disks().lblDisk(1));

    const QString address = lastAddress;
    // The token begins with the student number and a dash; the rest of it is not checked here.
    ASSERT_TRUE(address.startsWith(u"http://" + mediaHost() + u"/LocalUser/L059/V101/10102.mp4?token=123456-"))
        << address.toStdString();
    ASSERT_TRUE(players.lastMediaPlayer);
    EXPECT_EQ(players.lastMediaPlayer->URL(), address);
    ASSERT_NE(forms.wmpPlayer(), nullptr);
    // The player window carries a watermark showing the student number and name, and it must not
    // be hidden.
    const ui::PictureWatermark* watermark = forms.wmpPlayer()->watermark();
    ASSERT_NE(watermark, nullptr);
    EXPECT_FALSE(watermark->isHidden());
    EXPECT_EQ(watermark->shownText(), QStringLiteral(u"123456,王小明"));

    // What the player would ask for.
    httplib::Client media("127.0.0.1", m_server->mediaPort());
    // URL encoding is turned off so the path and query, token included, go out exactly as the
    // client built them.
    media.set_url_encode(false);
    // Only the path and query are kept, since this client is already bound to the media host and
    // port.
    const QString target = address.mid(address.indexOf(u"/LocalUser/"));
    const httplib::Result played = media.Get(target.toStdString());
    ASSERT_TRUE(played);
    EXPECT_EQ(played->status, 200);
    // The demo media server answers the file with a 4096-byte body.
    EXPECT_EQ(played->body.size(), 4096u);
    // The request log masks the token as ***, and exactly one media file request was logged,
    // answered 200.
    EXPECT_EQ(logged(QStringLiteral("media /LocalUser/")),
              QStringList{QStringLiteral("media /LocalUser/L059/V101/10102.mp4?token=*** 200")});

    // The same address signed for another disk is refused, so the acceptance above is the token's.
    QString otherDisk = target;
    // Only the file name changes, so the token stays the one signed for 10102.mp4.
    otherDisk.replace(QStringLiteral("10102.mp4"), QStringLiteral("10103.mp4"));
    const httplib::Result refused = media.Get(otherDisk.toStdString());
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 403);
}

// One row of the fault table: the server and page the fault is set on, its kind and request count,
// and the box the student should then see.
struct OpeningFault {
    const char* name;
    demo::Site site;
    const char* page;
    demo::FaultKind kind;
    // Passed to the fault as its third value. The file-check case uses 3, one for each of the
    // lesson's three disks.
    int requestsHit;
    // Empty: an error box with a description of its own.
    QString message;
    // The icon is pinned whether the message is matched exactly or only by containment.
    BoxIcon icon;
};

// Inherits BrowseRoad's logged-in SetUp, so each case starts on the class panel of the first class
// with five points.
class OpeningFaultRoad : public BrowseRoad, public ::testing::WithParamInterface<OpeningFault> {};

// A lesson the servers could not open costs nothing and leaves nothing pending; once they answer
// again the same row opens it.
TEST_P(OpeningFaultRoad, ChargesNothingAndTheLessonOpensLater)
{
    const OpeningFault& fault = GetParam();
    // The fault is set before the click so the lesson open runs into it.
    m_server->faults().set(fault.site, QString::fromLatin1(fault.page), {fault.kind, 0, fault.requestsHit});
    // An empty message means the box text is the client's own description of the error, so only
    // the icon is pinned; containing an empty string matches any text.
    if (fault.message.isEmpty())
        doubles.boxes.expectContaining(QString(), fault.icon);
    else
        doubles.boxes.expect(fault.message, fault.icon);

    click(panel().lblGoSee(0));

    doubles.boxes.verify();
    EXPECT_TRUE(panel().isVisible());
    EXPECT_FALSE(disks().isVisible());
    // Five points on the server and in the session mean no charge went through; no viewing records
    // and no pendingEnd mean nothing was started.
    EXPECT_EQ(m_server->state().points(QStringLiteral("123456"), QStringLiteral("C101")), 5);
    EXPECT_EQ(state.session.points, 5);
    EXPECT_TRUE(m_server->state().records().isEmpty());
    EXPECT_FALSE(state.session.pendingEnd.has_value());
    // The mouse pointer must be back at Default after the failed open.
    EXPECT_EQ(doubles.pointer.current(), platform::Pointer::Default);

    // Once the servers answer again, the same first row opens and charges one point as usual.
    ASSERT_NO_FATAL_FAILURE(openFirstLesson());
    EXPECT_EQ(panel().lblPoint()->text(), QStringLiteral(u"(剩4點)"));
}

INSTANTIATE_TEST_SUITE_P(Servers, OpeningFaultRoad,
                         ::testing::Values(OpeningFault{"DiskListClosedMidReply", demo::Site::School, "/MovieList.aspx",
                                                        demo::FaultKind::Close, 1, QString(), BoxIcon::Error},
                                           OpeningFault{"MediaServerError500", demo::Site::Media, "/KeepSession.aspx",
                                                        demo::FaultKind::Status500, 1,
                                                        QStringLiteral(u"無法連線到影片伺服器"), BoxIcon::Information},
                                           OpeningFault{"FileChecksAnswerNoText", demo::Site::Media, "/CheckFile.aspx",
                                                        demo::FaultKind::Garbage, 3,
                                                        QStringLiteral(u"FTP沒有這堂課的影片"), BoxIcon::Information}),
                         [](const ::testing::TestParamInfo<OpeningFault>& info) {
                             // gtest appends each case's name to the test name, so the names must
                             // be unique and made of letters, digits and underscores.
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace qk::test
