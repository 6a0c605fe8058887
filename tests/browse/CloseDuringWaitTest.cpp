// The student closes the main window while opening a lesson waits for a server: the close wins over
// whatever the opening would do next, and the program closes as a close always does.

#include "BrowseFixture.h"
#include "ui/CloseOnTermination.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QWindow>
#include <QtTest/QTest>
#include <csignal>

namespace qk::test {
namespace {

using platform::BoxButtons;
using platform::BoxIcon;

const QString kRecord = u"第2課,C7,M42,2"_q;
const QString kOneDisk = u"1,101,第一片"_q;
const QString kPaid = u"補這堂課將扣 1 點，確定要補課?"_q;
const QString kEndRecordPrefix = u"http://school.invalid/SaveStuLogout.aspx"_q;

struct CloseCase {
    const char* name;
    // The request during whose wait the window system asks the window to close.
    const char* page;
    // The replies before it, in order; the paid question is answered only when the close comes
    // after it.
    QStringList repliesBefore;
    bool asked;
    int pointsAfter;
    // The end record the close sends: only once the lesson's start record went out.
    bool endRecordSent;
};

void PrintTo(const CloseCase& row, std::ostream* out)
{
    *out << row.name;
}

class CloseDuringWaitTest : public BrowseFixture, public ::testing::WithParamInterface<CloseCase> {
protected:
    void SetUp() override
    {
        BrowseFixture::SetUp();
        window->fields().fillingClassList = true;
        panel().cmbClass()->addItem(u"高二數學"_q);
        window->fields().fillingClassList = false;
        selectClass(u"G1;C7"_q, u"高二數學"_q);
        showLessons({kRecord});
        state.session.points = 5;
        window->show();
    }
};

TEST_P(CloseDuringWaitTest, TheCloseWinsOverWhatTheOpeningWouldDoNext)
{
    const CloseCase& row = GetParam();
    for (const QString& reply : row.repliesBefore)
        doubles.http.replyNext(reply);
    doubles.http.replyNext(u"1"_q, QString::fromUtf8(row.page));
    // As the window system asks: a close request to the native window.
    doubles.http.actDuringWait(QString::fromUtf8(row.page),
                               [this] { QCoreApplication::postEvent(window->windowHandle(), new QCloseEvent); });
    if (row.asked)
        doubles.boxes.expect(kPaid, BoxIcon::Question, BoxButtons::OkCancel);

    opener->lblGoSee_Click(0);
    const qsizetype sentByTheOpening = doubles.http.requests().size();
    EXPECT_EQ(sentByTheOpening, row.repliesBefore.size() + 1) << "the opening went on after the close";
    EXPECT_EQ(points(), row.pointsAfter);
    EXPECT_EQ(doubles.pointer.current(), platform::Pointer::Default);
    EXPECT_TRUE(window->isVisible()) << "closed inside the opening";

    if (row.endRecordSent)
        doubles.http.replyNext(u"OK"_q, kEndRecordPrefix);
    for (int turn = 0; turn < 10; ++turn)
        QApplication::processEvents();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(otherUnloads, 1);
    const QStringList atClosing = doubles.http.requests().mid(sentByTheOpening);
    EXPECT_EQ(atClosing.size(), row.endRecordSent ? 1 : 0);
    EXPECT_FALSE(pending().startsWith(u"http://"_q));
}

// The close is taken at once, and the window says so while the reply is still awaited.
TEST_P(CloseDuringWaitTest, TheWindowSaysAtOnceThatTheProgramEnds)
{
    const CloseCase& row = GetParam();
    if (row.asked)
        doubles.boxes.expect(kPaid, BoxIcon::Question, BoxButtons::OkCancel);
    for (const QString& reply : row.repliesBefore)
        doubles.http.replyNext(reply);
    doubles.http.replyNext(u"1"_q, QString::fromUtf8(row.page));
    QString said;
    doubles.http.actDuringWait(QString::fromUtf8(row.page), [&] {
        QCloseEvent close;
        QCoreApplication::sendEvent(window->windowHandle(), &close);
        const auto* note = window->findChild<QLabel*>(u"lblClosingNote"_q);
        if (note != nullptr && note->isVisible())
            said = note->text();
    });
    opener->lblGoSee_Click(0);
    EXPECT_EQ(said, u"正在結束…"_q);
    if (row.endRecordSent)
        doubles.http.replyNext(u"OK"_q, kEndRecordPrefix);
    for (int turn = 0; turn < 10; ++turn)
        QApplication::processEvents();
    EXPECT_FALSE(window->isVisible());
}

// The system asks the program to end (a shut-down, a log-off) while the reply is awaited: taken at
// once as the student's close is, and the program then closes the usual way.
TEST_P(CloseDuringWaitTest, TheSystemsRequestToEndIsTakenAtOnceToo)
{
    const CloseCase& row = GetParam();
    ui::CloseOnTermination(*window);
    if (row.asked)
        doubles.boxes.expect(kPaid, BoxIcon::Question, BoxButtons::OkCancel);
    for (const QString& reply : row.repliesBefore)
        doubles.http.replyNext(reply);
    doubles.http.replyNext(u"1"_q, QString::fromUtf8(row.page));
    bool said = false;
    doubles.http.actDuringWait(QString::fromUtf8(row.page), [&] {
        ASSERT_EQ(std::raise(SIGTERM), 0);
        said = QTest::qWaitFor(
            [&] {
                const auto* note = window->findChild<QLabel*>(u"lblClosingNote"_q);
                return note != nullptr && note->isVisible() && note->text() == u"正在結束…"_q;
            },
            5000);
    });
    opener->lblGoSee_Click(0);
    EXPECT_TRUE(said) << "the request to end was not taken during the wait";
    EXPECT_TRUE(window->isVisible()) << "closed inside the opening";
    if (row.endRecordSent)
        doubles.http.replyNext(u"OK"_q, kEndRecordPrefix);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, 5000));
    EXPECT_EQ(otherUnloads, 1);
}

INSTANTIATE_TEST_SUITE_P(
    OpeningALesson, CloseDuringWaitTest,
    ::testing::Values(
        CloseCase{"DiskList", "http://school.invalid/MovieList.aspx", {}, false, 5, false},
        CloseCase{
            "CostBeforeTheQuestion", "http://school.invalid/CheckPoint.aspx", {kOneDisk, u"1"_q}, false, 5, false},
        CloseCase{
            "SchoolStartRecord", "http://school.invalid/SaveStuLogin.aspx", {kOneDisk, u"1"_q, u"1"_q}, true, 4, true},
        CloseCase{"MediaStartRecord",
                  "http://media.invalid/SaveStuLogin.aspx",
                  {kOneDisk, u"1"_q, u"1"_q, u"OK"_q},
                  true,
                  4,
                  true}),
    [](const ::testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace qk::test
