/*
 * Drives the lesson-opening steps started by a click on a row's watch mark and checks each
 * request, box, point count and panel change. Opening asks the school for the disk list, keeps the
 * media session alive, asks the cost, confirms with the user, and records the start at the school
 * and the media server. In some cases it then refetches the class points. Each test scripts the
 * HTTP, message-box, random and pointer doubles from BrowseFixture before clicking, then reads
 * back what was sent. The fixture's class has kRecord in row 1 and five points, so that lesson is
 * opened unless the rows are redrawn.
 */
#include "BrowseFixture.h"

#include "net/Replies.h"
#include "platform/MousePointer.h"

#include <QRegularExpression>
#include <QTest>

namespace qk::test {
namespace {

using platform::BoxAnswer;
using platform::BoxButtons;
using platform::BoxIcon;

// Row 1's record; its title, class C7 and movie M42 show up in the requests and in the disk
// panel's captions.
const QString kRecord = u"第3課 三角函數,C7,M42,2,extra"_q;
const QString kContact = u"啟航數理補習班 (04) 2259-0590"_q;
const QString kReadError = u"讀取資料發生錯誤"_q;
const QString kFree = u"補這堂課不扣點，確定要補課?"_q;
// Confirmation texts the cases pair with a cost reply of 0 (free) and 1 (paid).
const QString kPaid = u"補這堂課將扣 1 點，確定要補課?"_q;

class LessonOpenerTest : public BrowseFixture {
protected:
    void SetUp() override
    {
        BrowseFixture::SetUp();
        // The class item is added while fillingClassList is raised and selected only after it is
        // lowered, before the two lessons are drawn and five points set.
        window->fields().fillingClassList = true;
        panel().cmbClass()->addItem(u"高二數學"_q);
        window->fields().fillingClassList = false;
        selectClass(u"G1;C7"_q, u"高二數學"_q);
        showLessons({u"第1課,C7,M41,4"_q, kRecord});
        setPoints(u"5"_q);
    }

    void setPoints(const QString& points)
    {
        // Caption and session count are set from one string so both start equal, including
        // unparsable values such as "x" or "5.0".
        panel().lblPoint()->setText(u"(剩"_q + points + u"點)"_q);
        state.session.points = net::ReplyInteger(points);
    }

    // The pages asked for, as "server/page", in order.
    QStringList pagesAsked() const
    {
        QStringList pages;
        for (const QString& url : doubles.http.requests()) {
            const QString host = url.section(u'/', 2, 2);
            const QString page = url.section(u'/', 3).section(u'?', 0, 0);
            pages.append(host.section(u'.', 0, 0) + u'/' + page);
        }
        return pages;
    }

    QString sentFlag(const QString& server) const
    {
        // Returns the Flag value of the first start record sent to that server, or an empty string
        // when none went there; the pattern is built once and reused across calls.
        static const QRegularExpression flag(QStringLiteral("[?&]Flag=([^&]*)"));
        for (const QString& url : doubles.http.requests()) {
            if (url.startsWith(server + u"/SaveStuLogin.aspx"_q))
                return flag.match(url).captured(1);
        }
        return {};
    }

    // Visible disk slots as "k:file" joined by spaces.
    QString slotsShown() const
    {
        QStringList shown;
        // For each slot the picture, its label and the opened lesson's disk in that slot must
        // agree. Any mismatch is reported as a failure, and only slots with both a picture and a
        // disk enter the string.
        for (int k = 0; k < ui::DiskPanel::kDiskCount; ++k) {
            const bool picture = !disks().imgDisk(k)->isHidden();
            EXPECT_EQ(picture, !disks().lblDisk(k)->isHidden()) << "slot " << k;
            const LessonDisk* disk = state.session.opened ? state.session.opened->diskInSlot(k) : nullptr;
            EXPECT_EQ(picture, disk != nullptr) << "slot " << k;
            if (picture && disk != nullptr)
                shown.append(QString::number(k) + u':' + disk->fileName);
        }
        return shown.join(u' ');
    }
};

// One expected message box: its text and icon, the buttons it must offer, and the answer the box
// double gives back.
struct Box {
    QString text;
    BoxIcon icon;
    BoxButtons buttons = BoxButtons::Ok;
    BoxAnswer answer = BoxAnswer::Ok;
};

// One opening scenario: replies for the disk list, keep-alive and cost, whether videos are found,
// the starting points and edition, then the boxes, pages, panel state, points, flag and slots that
// must result.
struct OpenCase {
    const char* name;
    QString disks;
    QString media; // the keep-alive's reply
    bool videos;
    QString cost;
    QString points; // before
    bool inClass;
    QList<Box> boxes;
    QStringList pages;
    bool opened; // the disk panel is on display
    QString pointsAfter;
    QString flag; // sent in the school's start record
    QString diskSlots;
};

void PrintTo(const OpenCase& c, std::ostream* out)
{
    *out << c.name;
}

class LessonOpeningMatrix : public LessonOpenerTest, public ::testing::WithParamInterface<OpenCase> {};

const QString kOneDisk = u"1,101,第一片"_q;
// kToCost is every page asked up to the cost check; kToStart adds the two start records, school
// first.
const QStringList kToCost = {u"school/MovieList.aspx"_q, u"media/KeepSession.aspx"_q, u"school/CheckPoint.aspx"_q};
const QStringList kToStart = kToCost + QStringList{u"school/SaveStuLogin.aspx"_q, u"media/SaveStuLogin.aspx"_q};

// Eleven valid items with ids 201 to 211, one more than the ten slots the case expects, joined by
// the list's <br/> separator.
QString elevenDisks()
{
    QStringList items;
    for (int i = 1; i <= 11; ++i)
        items.append(u"1,"_q + QString::number(200 + i) + u",x"_q);
    return items.join(u"<br/>"_q);
}

TEST_P(LessonOpeningMatrix, FollowsTheStepsInOrder)
{
    const OpenCase& c = GetParam();
    state.inClassEdition = c.inClass;
    setPoints(c.points);
    // Fixed replies per page let one table drive every case, since later pages are reached only in
    // some of them.
    doubles.http.replyAlways(kSchool + u"/MovieList.aspx"_q, c.disks);
    doubles.http.replyAlways(kMedia + u"/KeepSession.aspx"_q, c.media);
    doubles.http.replyAlways(kSchool + u"/CheckPoint.aspx"_q, c.cost);
    doubles.http.replyAlways(kSchool + u"/SaveStuLogin.aspx"_q, u"OK"_q);
    doubles.http.replyAlways(kMedia + u"/SaveStuLogin.aspx"_q, u"0"_q);
    doubles.http.replyAlways(kSchool + u"/GetClassPoint.aspx"_q, u"6"_q);
    // False makes the video check find nothing, which shows the no-video box and stops before the
    // cost check.
    videosFound = c.videos;
    for (const Box& box : c.boxes)
        doubles.boxes.expect(box.text, box.icon, box.buttons, box.answer);

    window->show();
    QTest::mouseClick(panel().lblGoSee(1), Qt::LeftButton);

    EXPECT_EQ(pagesAsked(), c.pages);
    EXPECT_EQ(disks().isHidden(), !c.opened);
    EXPECT_EQ(panel().isHidden(), c.opened);
    EXPECT_EQ(points(), net::ReplyInteger(c.pointsAfter));
    // The caption changes only with the server's own count.
    const bool refetched = c.pages.contains(u"school/GetClassPoint.aspx"_q);
    EXPECT_EQ(panel().lblPoint()->text(), u"(剩"_q + (refetched ? c.pointsAfter : c.points) + u"點)"_q);
    EXPECT_EQ(sentFlag(kSchool), c.flag);
    EXPECT_EQ(sentFlag(kMedia), c.flag);
    // A pending end record with an http address exists only after a successful opening outside the
    // in-class edition.
    EXPECT_EQ(pending().startsWith(u"http://"_q), c.opened && !c.inClass);
    EXPECT_EQ(slotsShown(), c.diskSlots);
    // Every path, early stops included, must leave the mouse pointer back at its default.
    EXPECT_EQ(doubles.pointer.current(), platform::Pointer::Default);
    if (c.opened) {
        EXPECT_EQ(disks().lblDiskGroup()->text(), u"高二數學"_q);
        EXPECT_EQ(disks().lblDiskWeek()->text(), u"第3課 三角函數"_q);
    }
}

// An empty or broken disk list still asks the media server, then stops without a cost check. An
// empty item leaves its slot empty, and only the first ten disks get slots. Cost 0 asks the free
// question and sends flag 1; cost 1 asks the paid one, sends flag 2 and takes a point ("5.0"
// counts as 5). With 0 or unreadable points opening stops after the cost check, except in-class,
// which still asks and then rereads the points (six here). A keep-alive reply of "1\r\n" counts as
// unreachable, and Cancel stops before any start record.
INSTANTIATE_TEST_SUITE_P(
    Opening, LessonOpeningMatrix,
    ::testing::Values(OpenCase{"EmptyDiskList",
                               {},
                               u"1"_q,
                               true,
                               u"0"_q,
                               u"5"_q,
                               false,
                               {},
                               {u"school/MovieList.aspx"_q, u"media/KeepSession.aspx"_q},
                               false,
                               u"5"_q,
                               {},
                               {}},
                      OpenCase{"GapsKeepTheirSlotsAndAFreeLessonSendsFlagOne",
                               u"1,101,a<br/><br/>1,102,b<br/>"_q,
                               u"1"_q,
                               true,
                               u"0"_q,
                               u"5"_q,
                               false,
                               {{kFree, BoxIcon::Question, BoxButtons::OkCancel}},
                               kToStart,
                               true,
                               u"5"_q,
                               u"1"_q,
                               u"0:101.mp4 2:102.mp4"_q},
                      OpenCase{"InvalidItemStillAsksTheMediaServer",
                               u"1,101,a<br/>1,x,b<br/>1,103,c"_q,
                               u"1"_q,
                               true,
                               u"0"_q,
                               u"5"_q,
                               false,
                               {{kReadError, BoxIcon::Error}},
                               {u"school/MovieList.aspx"_q, u"media/KeepSession.aspx"_q},
                               false,
                               u"5"_q,
                               {},
                               u"0:101.mp4"_q},
                      OpenCase{"InvalidItemThenMediaServerDown",
                               u"only,two"_q,
                               u"0"_q,
                               true,
                               u"0"_q,
                               u"5"_q,
                               false,
                               {{kReadError, BoxIcon::Error}, {u"無法連線到影片伺服器"_q, BoxIcon::Information}},
                               {u"school/MovieList.aspx"_q, u"media/KeepSession.aspx"_q},
                               false,
                               u"5"_q,
                               {},
                               {}},
                      OpenCase{
                          "ElevenDisksFillTenSlots",
                          elevenDisks(),
                          u"1"_q,
                          true,
                          u"1"_q,
                          u"5"_q,
                          false,
                          {{kPaid, BoxIcon::Question, BoxButtons::OkCancel}},
                          kToStart,
                          true,
                          u"4"_q,
                          u"2"_q,
                          u"0:201.mp4 1:202.mp4 2:203.mp4 3:204.mp4 4:205.mp4 5:206.mp4 6:207.mp4 7:208.mp4 8:209.mp4 "
                          u"9:210.mp4"_q},
                      OpenCase{"MediaServerUnreachable",
                               kOneDisk,
                               u"1\r\n"_q,
                               true,
                               u"0"_q,
                               u"5"_q,
                               false,
                               {{u"無法連線到影片伺服器"_q, BoxIcon::Information}},
                               {u"school/MovieList.aspx"_q, u"media/KeepSession.aspx"_q},
                               false,
                               u"5"_q,
                               {},
                               u"0:101.mp4"_q},
                      OpenCase{"NoVideoFiles",
                               kOneDisk,
                               u"1"_q,
                               false,
                               u"0"_q,
                               u"5"_q,
                               false,
                               {{u"FTP沒有這堂課的影片"_q, BoxIcon::Information}},
                               {u"school/MovieList.aspx"_q, u"media/KeepSession.aspx"_q},
                               false,
                               u"5"_q,
                               {},
                               u"0:101.mp4"_q},
                      OpenCase{"PaidWithOnePointLeft",
                               kOneDisk,
                               u"1"_q,
                               true,
                               u"1"_q,
                               u"1"_q,
                               false,
                               {{kPaid, BoxIcon::Question, BoxButtons::OkCancel}},
                               kToStart,
                               true,
                               u"0"_q,
                               u"2"_q,
                               u"0:101.mp4"_q},
                      OpenCase{"PaidWithPointsWrittenWithAFraction",
                               kOneDisk,
                               u"1"_q,
                               true,
                               u"1"_q,
                               u"5.0"_q,
                               false,
                               {{kPaid, BoxIcon::Question, BoxButtons::OkCancel}},
                               kToStart,
                               true,
                               u"4"_q,
                               u"2"_q,
                               u"0:101.mp4"_q},
                      OpenCase{"PaidWithNoPointLeft",
                               kOneDisk,
                               u"1"_q,
                               true,
                               u"1"_q,
                               u"0"_q,
                               false,
                               {{u"點數不足, 無法補課, 請洽"_q + kContact, BoxIcon::Information}},
                               kToCost,
                               false,
                               u"0"_q,
                               {},
                               u"0:101.mp4"_q},
                      OpenCase{"PaidWithUnreadablePoints",
                               kOneDisk,
                               u"1"_q,
                               true,
                               u"1"_q,
                               u"x"_q,
                               false,
                               {{u"點數不足, 無法補課, 請洽"_q + kContact, BoxIcon::Information}},
                               kToCost,
                               false,
                               u"x"_q,
                               {},
                               u"0:101.mp4"_q},
                      OpenCase{"InClassWithNoPointStillAsks",
                               kOneDisk,
                               u"1"_q,
                               true,
                               u"1"_q,
                               u"0"_q,
                               true,
                               {{u"點數不足, 無法補課, 請洽"_q + kContact, BoxIcon::Information},
                                {kPaid, BoxIcon::Question, BoxButtons::OkCancel}},
                               kToCost + QStringList{u"school/GetClassPoint.aspx"_q},
                               true,
                               u"6"_q,
                               {},
                               u"0:101.mp4"_q},
                      OpenCase{"CancelAtTheFreeQuestion",
                               kOneDisk,
                               u"1"_q,
                               true,
                               u"0"_q,
                               u"5"_q,
                               false,
                               {{kFree, BoxIcon::Question, BoxButtons::OkCancel, BoxAnswer::Cancel}},
                               kToCost,
                               false,
                               u"5"_q,
                               {},
                               u"0:101.mp4"_q},
                      OpenCase{"CancelAtThePaidQuestion",
                               kOneDisk,
                               u"1"_q,
                               true,
                               u"1"_q,
                               u"3"_q,
                               false,
                               {{kPaid, BoxIcon::Question, BoxButtons::OkCancel, BoxAnswer::Cancel}},
                               kToCost,
                               false,
                               u"3"_q,
                               {},
                               u"0:101.mp4"_q}));

TEST_F(LessonOpenerTest, StartRecordsAndPendingEndRecordCarryTheLesson)
{
    // Keys in the order drawn: disk list, keep-alive, cost, school start, end record, media start.
    doubles.random.script({0.1000005, 0.2000005, 0.3000005, 0.4000005, 0.5000005, 0.6000005, 0.7000005});
    // Replies are used in request order: disks, keep-alive, cost 1, school start, media start,
    // then the class points that become the caption.
    doubles.http.replyNext(kOneDisk);
    doubles.http.replyNext(u"1"_q);
    doubles.http.replyNext(u"1"_q);
    doubles.http.replyNext(u"OK"_q);
    doubles.http.replyNext(u"1"_q);
    doubles.http.replyNext(u"4"_q);
    doubles.boxes.expect(kPaid, BoxIcon::Question, BoxButtons::OkCancel);
    // Opening must reseed the random source exactly twice.
    const int reseeds = doubles.random.reseeds();
    opener->lblGoSee_Click(1);

    const QString lesson = u"Code=1237&StuSN=7654321&StuPass=pw99&MovieID=M42&ClassID=C7"_q;
    EXPECT_EQ(
        doubles.http.requests(),
        (QStringList{
            kSchool + u"/MovieList.aspx?"_q + lesson + u"&key=100000"_q, kMedia + u"/KeepSession.aspx?key=200000"_q,
            kSchool + u"/CheckPoint.aspx?"_q + lesson + u"&key=300000"_q,
            kSchool + u"/SaveStuLogin.aspx?"_q + lesson + u"&Flag=2&key=400000"_q,
            kMedia +
                u"/SaveStuLogin.aspx?StuSN=7654321&MovieID=M42&ClassID=C7&Flag=2&Version=1.1.6&CustID=L059&key=600000"_q,
            kSchool + u"/GetClassPoint.aspx?Code=1237&StuSN=7654321&StuPass=pw99&ClassID=C7&key=700000"_q}));
    // The end record carries the fifth key, 500000, drawn between the two start records, and the
    // same Flag 2 as the start.
    EXPECT_EQ(pending(), kSchool + u"/SaveStuLogout.aspx?"_q + lesson + u"&Flag=2&key=500000"_q);
    // The media server's copy is the same record at that server.
    ASSERT_TRUE(state.session.pendingEnd.has_value());
    EXPECT_EQ(state.session.pendingEnd->mediaAddress,
              kMedia + u"/SaveStuLogout.aspx?"_q + lesson + u"&Flag=2&key=500000"_q);
    EXPECT_EQ(doubles.random.reseeds(), reseeds + 2);
    EXPECT_EQ(panel().lblPoint()->text(), u"(剩4點)"_q);
    EXPECT_EQ(points(), 4);
}

TEST_F(LessonOpenerTest, TransportFailureWhileRecordingTheStartKeepsWhatWasDone)
{
    // For each start record in turn, a transport failure shows its message in an error box. It
    // leaves the disk panel shown and the point already taken, and only a school start that went
    // through leaves a pending end record.
    for (const bool schoolFails : {true, false}) {
        SCOPED_TRACE(schoolFails ? "school's start record fails" : "media server's start record fails");
        // State from the previous pass is reset, so each pass starts with the class panel up and
        // five points.
        state.session.pendingEnd.reset();
        panel().show();
        disks().hide();
        setPoints(u"5"_q);
        doubles.http.replyNext(kOneDisk);
        doubles.http.replyNext(u"1"_q);
        doubles.http.replyNext(u"1"_q);
        if (schoolFails) {
            doubles.http.failNext(u"連線逾時"_q, kSchool + u"/SaveStuLogin.aspx"_q);
        } else {
            doubles.http.replyNext(u"OK"_q, kSchool + u"/SaveStuLogin.aspx"_q);
            doubles.http.failNext(u"連線逾時"_q, kMedia + u"/SaveStuLogin.aspx"_q);
        }
        doubles.boxes.expect(kPaid, BoxIcon::Question, BoxButtons::OkCancel);
        doubles.boxes.expect(u"連線逾時"_q, BoxIcon::Error);
        opener->lblGoSee_Click(1);

        EXPECT_FALSE(disks().isHidden());
        EXPECT_EQ(points(), 4);
        EXPECT_EQ(pending().startsWith(kSchool + u"/SaveStuLogout.aspx"_q), !schoolFails);
        EXPECT_EQ(doubles.pointer.current(), platform::Pointer::Default);
    }
}

TEST_F(LessonOpenerTest, ARowWithoutALessonSendsNothing)
{
    // Redrawing with one lesson leaves row 1 empty, so clicking it shows only the read error and
    // sends no request.
    showLessons({u"第1課,C7,M41,4"_q});
    doubles.boxes.expect(kReadError, BoxIcon::Error);
    opener->lblGoSee_Click(1);
    EXPECT_TRUE(doubles.http.requests().isEmpty());
    EXPECT_TRUE(disks().isHidden());
}

TEST_F(LessonOpenerTest, EachOpeningStartsFromHiddenSlots)
{
    // Slots filled by one opening are hidden before the next, so three disks then one leave only
    // slot 0, and an unreachable media server still fills the slots.
    doubles.http.replyAlways(kMedia + u"/KeepSession.aspx"_q, u"0"_q);
    doubles.boxes.expect(u"無法連線到影片伺服器"_q, BoxIcon::Information);
    doubles.boxes.expect(u"無法連線到影片伺服器"_q, BoxIcon::Information);
    doubles.http.replyNext(u"1,101,a<br/>1,102,b<br/>1,103,c"_q);
    opener->lblGoSee_Click(1);
    EXPECT_EQ(slotsShown(), u"0:101.mp4 1:102.mp4 2:103.mp4"_q);
    doubles.http.replyNext(u"1,301,a"_q);
    opener->lblGoSee_Click(1);
    EXPECT_EQ(slotsShown(), u"0:301.mp4"_q);
}

TEST_F(LessonOpenerTest, MissingVideoCheckIsReportedNotCrashed)
{
    // Without the video-check hook the opener shows an error box containing the checked text
    // instead of crashing, and the disk panel stays hidden.
    hooks.checkLessonVideos = nullptr;
    doubles.http.replyNext(kOneDisk);
    doubles.http.replyNext(u"1"_q);
    doubles.boxes.expectContaining(u"影片"_q, BoxIcon::Error);
    opener->lblGoSee_Click(1);
    EXPECT_TRUE(disks().isHidden());
}

} // namespace
} // namespace qk::test
