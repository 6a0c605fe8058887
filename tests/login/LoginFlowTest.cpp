/*
 * Tests how the login decides from the server's replies. A reply can log in, count as a wrong
 * entry or raise the unreachable box. The file also covers how the class-list reply fills the
 * combo box and identifier list, transport failures, web editions and the correction login. Each
 * test queues replies on the HTTP double, then types or sets the fields. In the school editions,
 * setting the password to four characters starts the login. Afterwards it checks requests,
 * counters, panel visibility and the pointer.
 */
#include "LoginFixture.h"

#include "net/Md5.h"
#include "net/RequestKeys.h"
#include "ui/main/ClassPanel.h"
#include "ui/main/LoginPanel.h"
#include "ui/widgets/PictureButton.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace qk::test {
namespace {

using platform::BoxIcon;
using platform::Pointer;

const QString kUnreachable = QStringLiteral("無法連線到補習班伺服器, 請檢查是否有被防毒或防火牆封鎖");

QStringList items(const QComboBox* box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts.append(box->itemText(i));
    return texts;
}

// One row of the reply table: the login reply text and what the login must do with it.
struct ReplyCase {
    const char* label;
    const char* reply;
    bool success;
    const char* name; // stuName afterwards (success only)
    int errCount;     // wrong entries afterwards
    // Whether the reply must raise the unreachable-server error box; such replies are not counted
    // and leave both fields filled.
    bool unreachableBox;
};

void PrintTo(const ReplyCase& row, std::ostream* out)
{
    *out << row.label;
}

class LoginReplyTest : public LoginFixture, public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(LoginReplyTest, ReplyDecidesNameCounterMessageAndPanel)
{
    const ReplyCase row = GetParam();
    const QString reply = QString::fromUtf8(row.reply);
    doubles.http.replyNext(reply, loginUrl(QStringLiteral("123456"), QStringLiteral("abcd")));
    // Only a login that succeeds goes on to request the class list, which is why two requests are
    // expected then and one otherwise.
    if (row.success)
        doubles.http.replyNext(QStringLiteral("A1,數學<br/>"),
                               classListUrl(QStringLiteral("123456"), QStringLiteral("abcd")));
    if (row.unreachableBox)
        doubles.boxes.expect(kUnreachable, BoxIcon::Error);

    QTest::keyClicks(txtSN(), QStringLiteral("123456"));
    QTest::keyClicks(txtPass(), QStringLiteral("abcd")); // the fourth character logs in
    // A counted wrong entry starts the banner's pause. Ending it here lets the login panel reach
    // the cleared state checked below.
    if (!row.success && !row.unreachableBox)
        endPause();

    EXPECT_EQ(doubles.http.requests().size(), row.success ? 2 : 1);
    EXPECT_EQ(state.stuSN, QStringLiteral("123456"));
    EXPECT_EQ(errCount(), row.errCount);
    EXPECT_EQ(window.picLogin().isHidden(), row.success);
    EXPECT_EQ(window.picClass().isHidden(), !row.success);
    // Whatever the outcome, the pointer must end as the default arrow; on success it must have
    // shown the hourglass first.
    EXPECT_EQ(doubles.pointer.current(), Pointer::Default);
    if (row.success) {
        EXPECT_EQ(state.stuName, QString::fromUtf8(row.name));
        EXPECT_EQ(txtPass()->text(), QStringLiteral("abcd")); // later requests read it
        EXPECT_EQ(doubles.pointer.history().first(), Pointer::Hourglass);
    } else if (row.unreachableBox) {
        EXPECT_EQ(txtSN()->text(), QStringLiteral("123456"));
        EXPECT_EQ(txtPass()->text(), QStringLiteral("abcd"));
    } else {
        EXPECT_TRUE(txtSN()->text().isEmpty());
        EXPECT_TRUE(txtPass()->text().isEmpty());
        EXPECT_TRUE(window.picLogin().fraError()->isHidden());
    }
}

// A reply starting with 1 logs in. The name is taken only when a comma directly follows the 1, so
// 10 and 1x,name give no name. -1 and the empty reply count as a wrong entry. 0, other negatives
// and any other text raise the unreachable box without counting.
INSTANTIATE_TEST_SUITE_P(Replies, LoginReplyTest,
                         ::testing::Values(ReplyCase{"WrongEntry", "-1", false, "", 1, false},
                                           ReplyCase{"EmptyReply", "", false, "", 1, false},
                                           ReplyCase{"NameAfterComma", "1,王小明", true, "王小明", 0, false},
                                           ReplyCase{"EmptyNameAfterComma", "1,", true, "", 0, false},
                                           ReplyCase{"OneAlone", "1", true, "", 0, false},
                                           ReplyCase{"OneAndDigit", "10", true, "", 0, false},
                                           ReplyCase{"OneAndOtherText", "1x,name", true, "", 0, false},
                                           ReplyCase{"Zero", "0", false, "", 0, true},
                                           ReplyCase{"OtherNegative", "-2", false, "", 0, true},
                                           ReplyCase{"ErrorPage", "<html><body>500</body></html>", false, "", 0, true}),
                         [](const auto& info) { return std::string(info.param.label); });

// One class-list reply and the class names and identifiers it must leave, index for index.
struct ClassCase {
    const char* label;
    const char* reply;
    QStringList names;
    QStringList ids;
};

void PrintTo(const ClassCase& row, std::ostream* out)
{
    *out << row.label;
}

class ClassReplyTest : public LoginFixture, public ::testing::WithParamInterface<ClassCase> {};

TEST_P(ClassReplyTest, FillsBothListsInParallelAndSelectsTheFirstClassOnce)
{
    const ClassCase row = GetParam();
    // What the class-selection handler sees: every change of the selection and whether the
    // lists were still being filled.
    QList<QPair<int, bool>> changes;
    QComboBox* cmbClass = window.picClass().cmbClass();
    QObject::connect(cmbClass, &QComboBox::currentIndexChanged, &window, [&](int index) {
        changes.append({index, window.fields().fillingClassList});
    });
    // A class left from an earlier student, in both the combo box and the session list, must be
    // gone once the new list is filled.
    cmbClass->addItem(QStringLiteral("前一位學生的班級"));
    state.session.classes.append({QStringLiteral("前一位學生的班級"), QStringLiteral("OLD")});
    // Adding that item to the empty box selects it; clearing drops that change, so only changes
    // made by the fill are checked.
    changes.clear();
    scriptSuccess(QStringLiteral("1,王小明"), QString::fromUtf8(row.reply));

    txtSN()->setText(QStringLiteral("123456"));
    txtPass()->setText(QStringLiteral("abcd"));

    EXPECT_EQ(items(cmbClass), row.names);
    QStringList ids;
    for (const ClassEntry& entry : state.session.classes)
        ids.append(entry.identifier);
    EXPECT_EQ(ids, row.ids);
    EXPECT_FALSE(window.fields().fillingClassList);
    QList<QPair<int, bool>> seen;
    // Changes made while fillingClassList was set are ignored. Of the rest, a non-empty list must
    // give exactly one change, to index 0, and an empty list none.
    for (const auto& change : changes)
        if (!change.second)
            seen.append(change);
    using Changes = QList<QPair<int, bool>>;
    const Changes expected = row.names.isEmpty() ? Changes() : Changes{{0, false}};
    EXPECT_EQ(seen, expected);
    EXPECT_FALSE(window.picClass().isHidden());
    EXPECT_TRUE(window.picClass().lblPages()->isHidden());
    EXPECT_TRUE(window.picClass().cmdPrevious()->isHidden());
    EXPECT_TRUE(window.picClass().cmdNext()->isHidden());
}

// Records are split on <br/>, and each is split at its first comma into identifier and name, with
// later fields dropped. Records without a comma, empty ones included, are skipped.
INSTANTIATE_TEST_SUITE_P(Replies, ClassReplyTest,
                         ::testing::Values(ClassCase{"TwoRecords",
                                                     "A1,M<br/>B2,E<br/>",
                                                     {QStringLiteral("M"), QStringLiteral("E")},
                                                     {QStringLiteral("A1"), QStringLiteral("B2")}},
                                           ClassCase{"OneRecordExtraFields",
                                                     "G7;C9;v01,英文,extra",
                                                     {QStringLiteral("英文")},
                                                     {QStringLiteral("G7;C9;v01")}},
                                           ClassCase{"RecordWithoutCommaSkipped",
                                                     "no comma here<br/>A1,M<br/><br/>",
                                                     {QStringLiteral("M")},
                                                     {QStringLiteral("A1")}},
                                           ClassCase{"NoComma", "no comma at all", {}, {}},
                                           ClassCase{"Empty", "", {}, {}}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(LoginFixture, StudentNumberOfWrongLengthIsAWrongEntryWithoutRequest)
{
    // Five digits, seven digits and nothing, against the six-digit edition: three wrong entries,
    // none sending a request.
    for (const QString& number : {QStringLiteral("12345"), QStringLiteral("1234567"), QString()}) {
        txtSN()->setText(number);
        txtPass()->setText(QStringLiteral("abc"));
        clickOK();
        endPause();
    }
    EXPECT_TRUE(doubles.http.requests().isEmpty());
    EXPECT_TRUE(state.stuSN.isEmpty());
    // The third wrong entry brings one lock-out, which the driver sits out and which puts the
    // wrong-entry count back to 0.
    ASSERT_EQ(lockOuts.countdowns.size(), 1u);
    EXPECT_EQ(errCount(), 0);
}

TEST_F(LoginFixture, WithoutServerTheLoginIsAWrongEntry)
{
    // With the server off, a full student number and password is still stored and counted as a
    // wrong entry.
    state.useServer = false;
    txtSN()->setText(QStringLiteral("123456"));
    txtPass()->setText(QStringLiteral("abcd"));
    EXPECT_TRUE(doubles.http.requests().isEmpty());
    EXPECT_EQ(state.stuSN, QStringLiteral("123456"));
    EXPECT_EQ(errCount(), 1);
}

TEST_F(LoginFixture, TransportFailureDuringLoginStopsThereWithTheDescription)
{
    // The transport error's description is the box text unchanged. The failure leaves the password
    // and the wrong-entry count as they were.
    doubles.http.failNext(QStringLiteral("無法連線到伺服器 school.invalid"));
    doubles.boxes.expect(QStringLiteral("無法連線到伺服器 school.invalid"), BoxIcon::Error);
    txtSN()->setText(QStringLiteral("123456"));
    txtPass()->setText(QStringLiteral("abcd"));

    EXPECT_EQ(doubles.pointer.current(), Pointer::Default);
    EXPECT_FALSE(window.picLogin().isHidden());
    EXPECT_TRUE(window.picClass().isHidden());
    EXPECT_EQ(errCount(), 0);
    EXPECT_EQ(txtPass()->text(), QStringLiteral("abcd"));
}

TEST_F(LoginFixture, TransportFailureDuringClassListLeavesLoginPanelAndFillingFlag)
{
    doubles.http.replyNext(QStringLiteral("1,王小明"));
    doubles.http.failNext(QStringLiteral("伺服器 school.invalid 回應逾時"));
    doubles.boxes.expect(QStringLiteral("伺服器 school.invalid 回應逾時"), BoxIcon::Error);
    // A stale item that the class-list step must remove even though its request fails.
    window.picClass().cmbClass()->addItem(QStringLiteral("舊"));
    txtSN()->setText(QStringLiteral("123456"));
    txtPass()->setText(QStringLiteral("abcd"));

    EXPECT_EQ(doubles.pointer.current(), Pointer::Default);
    EXPECT_FALSE(window.picLogin().isHidden());
    EXPECT_TRUE(window.picClass().isHidden());
    EXPECT_EQ(window.picClass().cmbClass()->count(), 0);
    EXPECT_TRUE(state.session.classes.isEmpty());
    // The failed fill leaves fillingClassList set; the next successful login below must clear it
    // and show the class panel.
    EXPECT_TRUE(window.fields().fillingClassList);

    scriptSuccess();
    clickOK();
    EXPECT_FALSE(window.fields().fillingClassList);
    EXPECT_FALSE(window.picClass().isHidden());
}

TEST_F(LoginFixture, WebEditionSendsPlainPasswordAndLogsInOnlyOnEnter)
{
    // Web edition: seven-digit numbers and a web customer number, so the password goes out as
    // typed instead of hashed.
    useEdition(QStringLiteral("W8001"), QStringLiteral("8001"), 7);

    QTest::keyClicks(txtSN(), QStringLiteral("123456"));
    EXPECT_EQ(window.focusWidget(), txtSN()); // six digits are not a whole number here
    QTest::keyClicks(txtSN(), QStringLiteral("7"));
    EXPECT_EQ(window.focusWidget(), txtPass());
    QTest::keyClicks(txtPass(), QStringLiteral("pa55"));
    // Four password characters do not log in here; only Enter does.
    EXPECT_TRUE(doubles.http.requests().isEmpty());

    doubles.http.replyNext(QStringLiteral("1,林"), loginUrl(QStringLiteral("1234567"), QStringLiteral("pa55")));
    // An empty class list still opens the class panel, with an empty combo box.
    doubles.http.replyNext({}, classListUrl(QStringLiteral("1234567"), QStringLiteral("pa55")));
    QTest::keyClick(txtPass(), Qt::Key_Return);
    EXPECT_TRUE(doubles.http.requests().first().contains(u"Code=8001&StuSN=1234567&StuPass=pa55&"));
    EXPECT_FALSE(window.picClass().isHidden());
    EXPECT_EQ(window.picClass().cmbClass()->count(), 0);
}

// School edition with the correction login on, and a fixed local start time that the correction
// token depends on.
class CorrectionLoginTest : public LoginFixture {
protected:
    CorrectionLoginTest()
    {
        useEdition(QStringLiteral("L028"), {}, 6, true);
        doubles.clock.setLocalStart(QDateTime(QDate(2024, 5, 17), QTime(23, 0)));
    }
    QString correctionUrl() const
    {
        // The token hashes the token word, then the student number, then the local day written as
        // eight digits.
        const QString token = net::Md5Hex(u"wordword123456" + QStringLiteral("20240517"));
        return u"http://school.invalid/correction/StuLogin.aspx?Code=&StuID=123456&Token=" + token + u"&key=500000";
    }
};

TEST_F(CorrectionLoginTest, MarkedReplyBecomesThePasswordAndLogsInAgain)
{
    // A -1 reply here sends the correction request. Its reply up to </col> becomes the new
    // password, and the login and class list are sent again with it.
    doubles.http.replyNext(QStringLiteral("-1"), loginUrl(QStringLiteral("123456"), QStringLiteral("abcd")));
    doubles.http.replyNext(QStringLiteral("9876</col>rest"), correctionUrl());
    scriptSuccess(QStringLiteral("1,陳"), QStringLiteral("A1,數學"));
    txtSN()->setText(QStringLiteral("123456"));
    txtPass()->setText(QStringLiteral("abcd"));

    // Four requests: the first login, the correction, then the login and the class list with the
    // corrected password.
    ASSERT_EQ(doubles.http.requests().size(), 4);
    EXPECT_EQ(doubles.http.requests().at(2), loginUrl(QStringLiteral("123456"), QStringLiteral("9876")));
    EXPECT_EQ(doubles.http.requests().at(3), classListUrl(QStringLiteral("123456"), QStringLiteral("9876")));
    EXPECT_EQ(txtPass()->text(), QStringLiteral("9876"));
    EXPECT_EQ(state.stuName, QStringLiteral("陳"));
    EXPECT_EQ(errCount(), 0);
    EXPECT_EQ(doubles.pointer.current(), Pointer::Default);
}

TEST_F(CorrectionLoginTest, TransportFailureOfTheCorrectionStopsAtTheLoginPanelUncounted)
{
    doubles.http.replyNext(QStringLiteral("-1"), loginUrl(QStringLiteral("123456"), QStringLiteral("abcd")));
    // When the correction request fails, the earlier -1 is not counted and the class fill never
    // starts.
    doubles.http.failNext(QStringLiteral("連線到伺服器 school.invalid 逾時"));
    doubles.boxes.expect(QStringLiteral("連線到伺服器 school.invalid 逾時"), BoxIcon::Error);
    txtSN()->setText(QStringLiteral("123456"));
    txtPass()->setText(QStringLiteral("abcd"));

    EXPECT_EQ(doubles.http.requests().size(), 2);
    EXPECT_TRUE(doubles.http.requests().at(1).startsWith(u"http://school.invalid/correction/StuLogin.aspx?"));
    EXPECT_EQ(doubles.pointer.current(), Pointer::Default);
    EXPECT_FALSE(window.picLogin().isHidden());
    EXPECT_TRUE(window.picClass().isHidden());
    EXPECT_EQ(errCount(), 0);
    EXPECT_EQ(txtPass()->text(), QStringLiteral("abcd"));
    EXPECT_FALSE(window.fields().fillingClassList);
}

TEST_F(CorrectionLoginTest, UnmarkedReplyOrOtherSchoolLogsInWithoutName)
{
    // Runs twice. First comes a correction reply without the marker. Then comes an edition that
    // sends no correction request. Both log in with an empty name.
    for (const bool otherSchool : {false, true}) {
        if (otherSchool)
            useEdition(QStringLiteral("L059"), {}, 6, true);
        doubles.http.replyNext(QStringLiteral("-1"), QStringLiteral("http://school.invalid/StuLogin.aspx"));
        if (!otherSchool)
            doubles.http.replyNext(QStringLiteral("nothing"), correctionUrl());
        doubles.http.replyNext(QStringLiteral("A1,數學"), QStringLiteral("http://school.invalid/ClassList1.aspx"));
        // A name left from an earlier student must be cleared, since neither round gets a reply
        // carrying a name.
        state.stuName = QStringLiteral("前一位");
        ResetToLogin(window);
        txtSN()->setText(QStringLiteral("123456"));
        txtPass()->setText(QStringLiteral("abcd"));

        EXPECT_TRUE(state.stuName.isEmpty());
        EXPECT_FALSE(window.picClass().isHidden());
        EXPECT_EQ(errCount(), 0);
    }
    EXPECT_EQ(doubles.http.requests().size(), 5);
}

} // namespace
} // namespace qk::test
