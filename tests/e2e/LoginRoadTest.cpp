// The login against the demo server: typed credentials, the class lists, the student's name,
// the lock-out after wrong passwords, and what the login makes of a server that misbehaves.

#include "RoadFixture.h"

#include "ui/main/ClassPanel.h"
#include "ui/main/FrmMain.h"
#include "ui/main/LoginPanel.h"
#include "ui/widgets/PictureButton.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace qk::test {
namespace {

using platform::BoxIcon;

class LoginRoad : public RoadFixture {};

TEST_F(LoginRoad, TypedCredentialsOpenTheStudentsClasses)
{
    logIn(QStringLiteral("123456"), QStringLiteral("1234"));

    EXPECT_FALSE(main().picLogin().isVisible());
    EXPECT_EQ(comboTexts(main().picClass().cmbClass()),
              (QStringList{QStringLiteral(u"國一數學 週六A班"), QStringLiteral(u"國一英文 週三班")}));
    QStringList identifiers;
    for (const ClassEntry& entry : state.session.classes)
        identifiers.append(entry.identifier);
    EXPECT_EQ(identifiers, (QStringList{QStringLiteral("G01;C101;V101"), QStringLiteral("G01;C102")}));
    EXPECT_EQ(main().picClass().cmbClass()->currentIndex(), 0);
    EXPECT_EQ(state.stuName, QStringLiteral(u"王小明"));
    // The salted digest went out, never the password itself.
    EXPECT_EQ(logged(QStringLiteral("/StuLogin.aspx?Code=&StuSN=123456&StuPass=***&key=")).size(), 1);
    EXPECT_TRUE(logged(QStringLiteral("1234&")).isEmpty());
}

TEST_F(LoginRoad, AStudentWithoutClassesStillGetsIn)
{
    logIn(QStringLiteral("456789"), QStringLiteral("0000"));

    EXPECT_EQ(main().picClass().cmbClass()->count(), 0);
    EXPECT_EQ(state.stuName, QStringLiteral(u"黃家豪"));
    EXPECT_TRUE(logged(QStringLiteral("/ClassList2.aspx")).isEmpty());
}

TEST_F(LoginRoad, ThreeWrongPasswordsLockTheLoginForTenSeconds)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        typeLogin(QStringLiteral("123456"), QStringLiteral("9999"));
        // Each wrong entry empties both fields for the next try.
        EXPECT_TRUE(main().picLogin().txtSN()->text().isEmpty());
        EXPECT_TRUE(main().picLogin().txtPass()->text().isEmpty());
    }

    ASSERT_EQ(lockOuts.countdowns.size(), 1u);
    EXPECT_EQ(lockOuts.countdowns.front(),
              (QStringList{QStringLiteral("10"), QStringLiteral("9"), QStringLiteral("8"), QStringLiteral("7"),
                           QStringLiteral("6"), QStringLiteral("5"), QStringLiteral("4"), QStringLiteral("3"),
                           QStringLiteral("2"), QStringLiteral("1")}));
    EXPECT_EQ(state.session.wrongEntries, 0);
    EXPECT_EQ(state.session.lockOuts, 1);
    EXPECT_EQ(logged(QStringLiteral("/StuLogin.aspx")).size(), 3);
    EXPECT_TRUE(main().picLogin().isVisible());

    // The right password after the lock-out still gets in.
    logIn(QStringLiteral("123456"), QStringLiteral("1234"));
}

struct LoginFault {
    const char* name;
    demo::FaultKind kind;
    // Empty: any error box with a description of its own.
    QString message;
};

class LoginFaultRoad : public RoadFixture, public ::testing::WithParamInterface<LoginFault> {};

// Nothing the school's server does wrong counts as a wrong entry or costs the typed credentials,
// and once it answers again the same fields log in.
TEST_P(LoginFaultRoad, ShowsAMessageCountsNothingAndStaysUsable)
{
    const LoginFault& fault = GetParam();
    m_server->faults().set(demo::Site::School, QStringLiteral("/StuLogin.aspx"), {fault.kind, 0, 1});
    if (fault.message.isEmpty())
        doubles.boxes.expectContaining(QString(), BoxIcon::Error);
    else
        doubles.boxes.expect(fault.message, BoxIcon::Error);
    const int failedBefore = state.session.wrongEntries;

    typeLogin(QStringLiteral("123456"), QStringLiteral("1234"));

    ASSERT_EQ(doubles.boxes.shown().size(), 1);
    EXPECT_FALSE(doubles.boxes.shown().front().text.trimmed().isEmpty());
    EXPECT_EQ(state.session.wrongEntries, failedBefore);
    EXPECT_TRUE(lockOuts.countdowns.empty());
    EXPECT_TRUE(main().picLogin().isVisible());
    EXPECT_FALSE(main().picClass().isVisible());
    EXPECT_EQ(main().picLogin().txtSN()->text(), QStringLiteral("123456"));
    EXPECT_EQ(main().picLogin().txtPass()->text(), QStringLiteral("1234"));
    EXPECT_EQ(doubles.pointer.current(), platform::Pointer::Default);

    click(main().picLogin().cmdOK());
    EXPECT_TRUE(main().picClass().isVisible());
    EXPECT_EQ(state.stuName, QStringLiteral(u"王小明"));
}

INSTANTIATE_TEST_SUITE_P(
    SchoolServer, LoginFaultRoad,
    ::testing::Values(LoginFault{"Status500Html", demo::FaultKind::Status500,
                                 QStringLiteral(u"無法連線到補習班伺服器, 請檢查是否有被防毒或防火牆封鎖")},
                      LoginFault{"BytesThatAreNoText", demo::FaultKind::Garbage,
                                 QStringLiteral(u"無法連線到補習班伺服器, 請檢查是否有被防毒或防火牆封鎖")},
                      LoginFault{"ClosedMidReply", demo::FaultKind::Close, QString()}),
    [](const ::testing::TestParamInfo<LoginFault>& info) { return std::string(info.param.name); });

} // namespace
} // namespace qk::test
