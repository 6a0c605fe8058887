// What a screen reader finds in each window along the road: every control it can act on has a name,
// and no node, hidden or shown, carries a secret of the student's session. The counts of unnamed
// controls per window are printed for the record.

#include "RoadFixture.h"

#include "ui/help/FrmFeedBack.h"
#include "ui/help/FrmHelp.h"
#include "ui/help/FrmHelpFlash.h"
#include "ui/help/FrmHelpWMP.h"
#include "ui/main/ClassPanel.h"
#include "ui/main/DiskPanel.h"
#include "ui/main/FrmErrTooMany.h"
#include "ui/main/FrmMain.h"
#include "ui/main/LoginPanel.h"
#include "ui/playback/FrmWMPPlayer.h"
#include "ui/widgets/ClickLabel.h"
#include "ui/widgets/PictureButton.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QUrlQuery>
#include <iostream>

namespace qk::test {
namespace {

using platform::BoxAnswer;
using platform::BoxButtons;
using platform::BoxIcon;

struct Node {
    QString path;
    QAccessible::Role role;
    QString name;
    QString value;
    QString description;
    bool shown;
    bool interactive;
};

bool isInteractive(const QAccessibleInterface& node)
{
    switch (node.role()) {
    case QAccessible::Button:
    case QAccessible::Link:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::Slider:
    case QAccessible::SpinBox:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
        return true;
    default:
        // A clickable picture is a control whatever role it reports.
        return qobject_cast<ui::ClickLabel*>(node.object()) != nullptr &&
               static_cast<QWidget*>(node.object())->focusPolicy() != Qt::NoFocus;
    }
}

void walk(QAccessibleInterface* node, const QString& path, QList<Node>& out, int depth = 0)
{
    if (node == nullptr || !node->isValid() || depth > 40)
        return;
    const QString here = path + u'/' + (node->object() ? node->object()->objectName() : QString());
    out.append({here, node->role(), node->text(QAccessible::Name), node->text(QAccessible::Value),
                node->text(QAccessible::Description), !node->state().invisible, isInteractive(*node)});
    for (int i = 0; i < node->childCount(); ++i)
        walk(node->child(i), here, out, depth + 1);
}

QList<Node> treeOf(QWidget* window)
{
    QList<Node> nodes;
    walk(QAccessible::queryAccessibleInterface(window), QString(), nodes);
    return nodes;
}

class AccessibilityTree : public RoadFixture {
protected:
    // Fails for each shown control without a name and each node holding a secret; prints the count.
    void audit(const char* window, QWidget* top, bool titled = true)
    {
        ASSERT_NE(top, nullptr) << window;
        const QList<Node> nodes = treeOf(top);
        int controls = 0;
        int unnamed = 0;
        for (const Node& node : nodes) {
            for (const QString& secret : secrets) {
                for (const QString& text : {node.name, node.value, node.description})
                    EXPECT_FALSE(text.contains(secret))
                        << window << " " << node.path.toStdString() << " holds \"" << secret.toStdString() << "\"";
            }
            if (!node.shown || !node.interactive)
                continue;
            ++controls;
            if (node.name.trimmed().isEmpty()) {
                ++unnamed;
                ADD_FAILURE() << window << ": unnamed control " << node.path.toStdString() << " (role " << node.role
                              << ")";
            }
        }
        const QString title = QAccessible::queryAccessibleInterface(top)->text(QAccessible::Name).trimmed();
        if (titled) {
            EXPECT_FALSE(title.isEmpty()) << window << " has no name";
        }
        std::cout << "[ unnamed  ] " << window << ": " << unnamed << " of " << controls << " controls\n";
    }

    void logInAndOpenALesson()
    {
        ASSERT_NO_FATAL_FAILURE(logIn(QStringLiteral("123456"), QStringLiteral("1234")));
        doubles.boxes.expect(QStringLiteral(u"補這堂課將扣 1 點，確定要補課?"), BoxIcon::Question, BoxButtons::OkCancel,
                             BoxAnswer::Ok);
        click(main().picClass().lblGoSee(0));
        doubles.boxes.verify();
        ASSERT_TRUE(main().picDisk().isVisible());
    }

    // What the session holds that nobody else may read: the logout request's digest, the signed
    // address and its token, the class identifiers.
    void collectSecrets()
    {
        ASSERT_TRUE(state.session.pendingEnd.has_value());
        const QString logout = state.session.pendingEnd->schoolAddress;
        ASSERT_TRUE(logout.contains(QStringLiteral("StuPass="))) << logout.toStdString();
        const QString digest = QUrlQuery(QUrl(logout).query()).queryItemValue(QStringLiteral("StuPass"));
        ASSERT_FALSE(digest.isEmpty());
        const QString address = lastAddress;
        ASSERT_TRUE(address.contains(QStringLiteral("token="))) << address.toStdString();
        const QString token = QUrlQuery(QUrl(address).query()).queryItemValue(QStringLiteral("token"));
        secrets = {QStringLiteral("StuPass"), digest, address, token, QStringLiteral("token=")};
        for (const ClassEntry& entry : state.session.classes)
            secrets.append(entry.identifier);
    }

    QStringList secrets;
};

TEST_F(AccessibilityTree, EveryPanelNamesItsControlsAndHoldsNoSecret)
{
    QApplication::setActiveWindow(&main());
    audit("login panel", &main());

    ASSERT_NO_FATAL_FAILURE(logInAndOpenALesson());
    click(main().picDisk().imgDisk(0));
    ASSERT_NO_FATAL_FAILURE(collectSecrets());
    ASSERT_GE(secrets.size(), 7);

    audit("disk panel", &main());
    // The disk panel's handler titles the player after the lesson and part (DiskPlaybackTest); this
    // road plays the disk through its own wiring.
    audit("player window", forms.wmpPlayer(), false);
    forms.unloadWMPPlayer();

    click(main().lblPrevious());
    ASSERT_TRUE(main().picClass().isVisible());
    audit("class panel", &main());

    // The typed password reaches the tree only as stars.
    QAccessibleInterface* password = QAccessible::queryAccessibleInterface(main().picLogin().txtPass());
    EXPECT_EQ(password->text(QAccessible::Value), QString(password->text(QAccessible::Value).size(), u'*'));

    doubles.boxes.expect(QStringLiteral(u"確定要登出?"), BoxIcon::Question, BoxButtons::OkCancel, BoxAnswer::Ok);
    click(main().lblLogOut());
    ASSERT_TRUE(main().picLogin().isVisible());
    // Nothing of the session is left in the program for the next student, shown or not.
    EXPECT_TRUE(state.session.classes.isEmpty());
    EXPECT_FALSE(state.session.opened.has_value());
    EXPECT_TRUE(state.session.requestPassword.isEmpty());
    audit("login panel after logout", &main());
}

TEST_F(AccessibilityTree, TheOtherWindowsAreNamedToo)
{
    {
        ui::FrmErrTooMany lockOut;
        lockOut.lblSecond()->setText(QStringLiteral("10"));
        lockOut.show();
        QApplication::setActiveWindow(&lockOut);
        audit("lock-out window", &lockOut);
        // Something in it has the focus, so a screen reader reads the notice.
        QWidget* focus = lockOut.focusWidget();
        ASSERT_NE(focus, nullptr);
        EXPECT_TRUE(QAccessible::queryAccessibleInterface(focus)->text(QAccessible::Name).contains(u"10"));
    }
    {
        ui::FrmHelp help(context, &main());
        help.show();
        audit("help menu", &help);
        EXPECT_NE(help.focusWidget(), nullptr) << "the help window opens with nothing focused";
    }
    {
        ui::FrmHelpFlash help(context, &main());
        help.show();
        audit("Flash help", &help);
        EXPECT_NE(help.focusWidget(), nullptr) << "the Flash help opens with nothing focused";
    }
    {
        ui::FrmHelpWMP help(&main());
        help.show();
        audit("Media Player help", &help);
    }
    {
        ui::FrmFeedBack survey(context, QStringLiteral("media.invalid"), QStringLiteral("123456"), [] {});
        survey.show();
        audit("survey", &survey);
        EXPECT_NE(survey.focusWidget(), nullptr) << "the survey opens with nothing focused";
    }
}

} // namespace
} // namespace qk::test
