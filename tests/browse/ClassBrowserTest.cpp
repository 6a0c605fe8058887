/*
 * Checks what choosing a class in the class list does, over the fixture's HTTP, random, pointer
 * and message-box doubles. A real selection sends two requests to the school server, first for the
 * points and then for the lesson list, each ending in a key taken from the random double. Each
 * reply is then turned into a points caption, a numeric points value and the lesson records, and
 * the first page is drawn. fillClasses() imitates how the login fills the list, so that the next
 * index change counts as a selection.
 */
#include "BrowseFixture.h"

#include "platform/MousePointer.h"

namespace qk::test {
namespace {

using platform::BoxIcon;

class ClassBrowserTest : public BrowseFixture {
protected:
    // As the login fills the lists: changes while filling, then index -1 and 0.
    void fillClasses(const QStringList& names, const QStringList& identifiers)
    {
        // While this flag is set, an index change is treated as filling. It is cleared before the
        // index reset so that a later setCurrentIndex(0) counts as a real choice.
        window->fields().fillingClassList = true;
        panel().cmbClass()->clear();
        state.session.classes.clear();
        panel().cmbClass()->addItems(names);
        for (qsizetype i = 0; i < names.size(); ++i)
            state.session.classes.append(ClassEntry{names.at(i), identifiers.at(i)});
        window->fields().fillingClassList = false;
        // addItems() on an empty combo box already makes item 0 current. Without this reset to -1,
        // setCurrentIndex(0) would change nothing and emit no signal.
        panel().cmbClass()->setCurrentIndex(-1);
    }

    static QString pointsUrl(const QString& classID)
    {
        // Ends at "key=" because each test appends the digits the random double supplies. The
        // password appears as typed.
        return kSchool + u"/GetClassPoint.aspx?Code=1237&StuSN=7654321&StuPass=pw99&ClassID="_q + classID + u"&key="_q;
    }
    static QString lessonsUrl(const QString& groupID, const QString& classID)
    {
        return kSchool + u"/ClassList2.aspx?Code=1237&StuSN=7654321&StuPass=pw99&GroupID="_q + groupID +
               u"&ClassID="_q + classID + u"&key="_q;
    }
    QStringList lessonList() const { return grid->lessons(); }
};

TEST_F(ClassBrowserTest, LoginSelectionFetchesPointsThenLessonsAndDrawsPageOne)
{
    fillClasses({u"數學"_q, u"英文"_q}, {u"G1;C1"_q, u"G2;C2;folder"_q});
    EXPECT_TRUE(doubles.http.requests().isEmpty());

    // Each scripted value becomes the next request's key: 0.123456 gives 123456 for the points
    // request and 0.654321 gives 654321 for the lesson request, as checked below.
    doubles.random.script({0.123456, 0.654321});
    doubles.http.replyNext(u"12"_q, pointsUrl(u"C1"_q));
    doubles.http.replyNext(u"A,C1,M1,2<br/><br/>B,C1,M2,1<br/>"_q, lessonsUrl(u"G1"_q, u"C1"_q));
    // The reseed count is read before the selection, so the check below expects exactly one reseed
    // per selection.
    const int reseeds = doubles.random.reseeds();
    panel().cmbClass()->setCurrentIndex(0);

    EXPECT_EQ(doubles.http.requests(),
              (QStringList{pointsUrl(u"C1"_q) + u"123456"_q, lessonsUrl(u"G1"_q, u"C1"_q) + u"654321"_q}));
    EXPECT_EQ(doubles.random.reseeds(), reseeds + 1);
    EXPECT_EQ(panel().lblPoint()->text(), u"(剩12點)"_q);
    EXPECT_EQ(points(), 12);
    EXPECT_EQ(lessonList(), (QStringList{u"A,C1,M1,2"_q, u"B,C1,M2,1"_q}));
    EXPECT_EQ(panel().lblWeek(0)->text(), u"A"_q);
    EXPECT_EQ(panel().lblWeek(1)->text(), u"B"_q);
    EXPECT_EQ(window->fields().currentPage, 1);
    EXPECT_EQ(doubles.pointer.current(), platform::Pointer::Default);

    // The second class: its third identifier part goes nowhere here.
    doubles.http.replyNext(u"3"_q, pointsUrl(u"C2"_q));
    doubles.http.replyNext(u"X,C2,M9,2"_q, lessonsUrl(u"G2"_q, u"C2"_q));
    panel().cmbClass()->setCurrentIndex(1);
    EXPECT_EQ(lessonList(), QStringList{u"X,C2,M9,2"_q});
    EXPECT_EQ(panel().lblPoint()->text(), u"(剩3點)"_q);
}

TEST_F(ClassBrowserTest, RepliesBecomeRecordsAndPoints)
{
    // Points replies: "none" and an empty reply give 0, "1.5" keeps its text in the caption but
    // counts as 1 point, and "5.0\r\n" shows "5.0" with the line break dropped. Lesson replies
    // split on "<br/>" and drop the empty pieces.
    const struct {
        QString reply;
        QString caption;
        int points;
        QString lessons;
        QStringList records;
    } cases[] = {
        {u"12"_q, u"(剩12點)"_q, 12, u"A,1,2,2<br/><br/>B,1,2,2<br/>"_q, {u"A,1,2,2"_q, u"B,1,2,2"_q}},
        {u"none"_q, u"(剩0點)"_q, 0, u"one whole reply,1,2,2"_q, {u"one whole reply,1,2,2"_q}},
        {u"0\r\n"_q, u"(剩0點)"_q, 0, QString(), {}},
        {QString(), u"(剩0點)"_q, 0, u"<br/>"_q, {}},
        {u"1.5"_q, u"(剩1.5點)"_q, 1, u"A,1,2,3<br/>B,1,2,3"_q, {u"A,1,2,3"_q, u"B,1,2,3"_q}},
        {u"5.0\r\n"_q, u"(剩5.0點)"_q, 5, QString(), {}},
    };
    fillClasses({u"數學"_q, u"英文"_q}, {u"G1;C1"_q, u"G2;C2"_q});
    int index = 0;
    for (const auto& c : cases) {
        // Switches between index 1 and index 0, so that every case is a real change of selection
        // and runs the handler.
        index = 1 - index;
        // Replies are matched by URL prefix only, so the class and the key in each request do not
        // matter here.
        doubles.http.replyNext(c.reply, kSchool + u"/GetClassPoint.aspx"_q);
        doubles.http.replyNext(c.lessons, kSchool + u"/ClassList2.aspx"_q);
        panel().cmbClass()->setCurrentIndex(index);
        EXPECT_EQ(panel().lblPoint()->text(), c.caption) << c.reply.toStdString();
        EXPECT_EQ(points(), c.points) << c.reply.toStdString();
        EXPECT_EQ(lessonList(), c.records) << c.lessons.toStdString();
    }
}

TEST_F(ClassBrowserTest, WhileFillingOnlyTheGridIsBlanked)
{
    fillClasses({u"數學"_q}, {u"G1;C1"_q});
    showLessons({u"Old,C,M,2"_q});
    // With the flag set, the selection only blanks the grid labels. No request is sent and the
    // stored lesson list stays.
    window->fields().fillingClassList = true;
    panel().cmbClass()->setCurrentIndex(0);
    EXPECT_TRUE(doubles.http.requests().isEmpty());
    EXPECT_TRUE(panel().lblWeek(0)->text().isEmpty());
    EXPECT_TRUE(panel().lblGoSee(0)->isHidden());
    EXPECT_EQ(lessonList(), QStringList{u"Old,C,M,2"_q});
}

TEST_F(ClassBrowserTest, IdentifierWithoutSeparatorSendsNothingAndKeepsTheLessons)
{
    // An identifier with no ';' sends no request and clears the points caption, but the lessons of
    // the earlier class stay.
    fillClasses({u"數學"_q}, {u"C1"_q});
    showLessons({u"Old,C,M,2"_q});
    panel().lblPoint()->setText(u"(剩9點)"_q);
    panel().cmbClass()->setCurrentIndex(0);
    EXPECT_TRUE(doubles.http.requests().isEmpty());
    EXPECT_TRUE(panel().lblPoint()->text().isEmpty());
    EXPECT_EQ(lessonList(), QStringList{u"Old,C,M,2"_q});
}

TEST_F(ClassBrowserTest, TransportFailureOfEitherRequestIsReportedAndLeavesNoOtherClassBehind)
{
    // Each pass refills the list and loads the first class, so that the failing switch to the
    // second class has old lessons to discard.
    for (const bool pointsFail : {true, false}) {
        SCOPED_TRACE(pointsFail ? "points request fails" : "lesson request fails");
        fillClasses({u"數學"_q, u"英文"_q}, {u"G1;C1"_q, u"G2;C2"_q});
        doubles.http.replyNext(u"5"_q);
        doubles.http.replyNext(u"Old,C1,M1,2<br/>Older,C1,M2,2"_q);
        panel().cmbClass()->setCurrentIndex(0);
        ASSERT_EQ(lessonList().size(), 2);

        if (pointsFail) {
            // When the points request fails, no lesson reply is queued, because no lesson request
            // is expected after it.
            doubles.http.failNext(u"無法連線到伺服器"_q, pointsUrl(u"C2"_q));
        } else {
            doubles.http.replyNext(u"7"_q, pointsUrl(u"C2"_q));
            doubles.http.failNext(u"無法連線到伺服器"_q, lessonsUrl(u"G2"_q, u"C2"_q));
        }
        doubles.boxes.expect(u"無法連線到伺服器"_q, BoxIcon::Error);
        panel().cmbClass()->setCurrentIndex(1);

        EXPECT_EQ(doubles.pointer.current(), platform::Pointer::Default);
        EXPECT_TRUE(lessonList().isEmpty());
        EXPECT_TRUE(shownList().isEmpty());
        EXPECT_TRUE(panel().lblWeek(0)->text().isEmpty());
        // The caption stays empty when the points request failed. When only the lesson request
        // failed, it shows the 7 points already received.
        EXPECT_EQ(panel().lblPoint()->text(), pointsFail ? QString() : u"(剩7點)"_q);

        // Still usable: picking the first class again works.
        doubles.http.replyNext(u"5"_q);
        doubles.http.replyNext(u"Again,C1,M1,2"_q);
        panel().cmbClass()->setCurrentIndex(0);
        EXPECT_EQ(lessonList(), QStringList{u"Again,C1,M1,2"_q});
    }
}

} // namespace
} // namespace qk::test
