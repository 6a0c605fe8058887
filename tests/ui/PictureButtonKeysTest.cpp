// Picture buttons for the keyboard and screen readers: the keys that click them, their focus ring,
// what assistive technology sees of them and their transparent corners.

#include "ui/widgets/ClickLabel.h"
#include "ui/widgets/PictureButton.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace qk::test {
namespace {

using ui::ClickLabel;
using ui::PictureButton;

// A 60 x 30 picture whose 8-pixel corners are transparent, like the program's rounded buttons.
QPixmap roundedPicture(const QColor& face)
{
    QImage image(60, 30, QImage::Format_ARGB32);
    image.fill(face);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            for (const QPoint corner : {QPoint(x, y), QPoint(59 - x, y), QPoint(x, 29 - y), QPoint(59 - x, 29 - y)})
                image.setPixel(corner, qRgba(0, 0, 0, 0));
    return QPixmap::fromImage(image);
}

// Records what a click label reports, in order, for as long as it lives.
struct Reports {
    explicit Reports(ClickLabel& label)
    {
        connections = {
            QObject::connect(&label, &ClickLabel::mouseDown, &label, [this] { seen << QStringLiteral("down"); }),
            QObject::connect(&label, &ClickLabel::mouseUp, &label, [this] { seen << QStringLiteral("up"); }),
            QObject::connect(&label, &ClickLabel::clicked, &label, [this] { seen << QStringLiteral("click"); })};
    }
    ~Reports()
    {
        for (const QMetaObject::Connection& connection : connections)
            QObject::disconnect(connection);
    }
    Reports(const Reports&) = delete;
    Reports& operator=(const Reports&) = delete;

    QStringList seen;
    QList<QMetaObject::Connection> connections;
};

class PictureButtonKeys : public ::testing::Test {
protected:
    PictureButtonKeys()
    {
        window.resize(200, 100);
        button->setPicture(roundedPicture(QColor(42, 157, 143)));
        button->setAccessibleName(QStringLiteral("登入"));
        button->move(20, 20);
        window.show();
        QApplication::setActiveWindow(&window);
        button->setFocus(Qt::TabFocusReason);
    }

    QWidget window;
    PictureButton* button = new PictureButton(&window);
};

QStringList words(std::initializer_list<const char*> list)
{
    QStringList out;
    for (const char* word : list)
        out << QString::fromLatin1(word);
    return out;
}

struct KeyCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    QStringList reports;
};

TEST_F(PictureButtonKeys, SpaceAndEnterClickOtherKeysDoNot)
{
    const KeyCase cases[] = {
        {"Space", Qt::Key_Space, Qt::NoModifier, words({"down", "up", "click"})},
        {"Return", Qt::Key_Return, Qt::NoModifier, words({"down", "up", "click"})},
        {"KeypadEnter", Qt::Key_Enter, Qt::KeypadModifier, words({"down", "up", "click"})},
        {"AltReturn", Qt::Key_Return, Qt::AltModifier, QStringList()},
        {"Letter", Qt::Key_A, Qt::NoModifier, QStringList()},
    };
    for (const KeyCase& row : cases) {
        Reports reports(*button);
        QTest::keyClick(button, row.key, row.modifiers);
        EXPECT_EQ(reports.seen, row.reports) << row.name;
    }
}

TEST_F(PictureButtonKeys, HeldSpaceShowsThePressUntilReleasedAndRepeatsClickNothingMore)
{
    Reports reports(*button);
    QTest::keyPress(button, Qt::Key_Space);
    EXPECT_EQ(reports.seen, QStringList{QStringLiteral("down")}) << "the pressed picture shows while Space is held";
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true);
    QApplication::sendEvent(button, &repeat);
    QTest::keyRelease(button, Qt::Key_Space);
    EXPECT_EQ(reports.seen, words({"down", "up", "click"}));

    // The focus leaving with Space held lifts the picture without a click.
    reports.seen.clear();
    QTest::keyPress(button, Qt::Key_Space);
    auto* other = new QLineEdit(&window);
    other->show();
    other->setFocus();
    QTest::keyRelease(other, Qt::Key_Space);
    EXPECT_EQ(reports.seen, words({"down", "up"}));
}

TEST_F(PictureButtonKeys, ScreenReadersSeeAPushButtonNamedByItsCaptionThatTheyCanPress)
{
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(button);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->role(), QAccessible::Button);
    EXPECT_EQ(node->text(QAccessible::Name), QStringLiteral("登入"));
    EXPECT_TRUE(node->state().focusable);
    QAccessibleActionInterface* actions = node->actionInterface();
    ASSERT_NE(actions, nullptr);
    ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    QSignalSpy clicks(button, &ClickLabel::clicked);
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(clicks.count(), 1);

    // A text that can be clicked is a link named by its text.
    auto* link = new ClickLabel(&window);
    link->setText(QStringLiteral("常見問題"));
    QAccessibleInterface* linkNode = QAccessible::queryAccessibleInterface(link);
    EXPECT_EQ(linkNode->role(), QAccessible::Link);
    EXPECT_EQ(linkNode->text(QAccessible::Name), QStringLiteral("常見問題"));
    EXPECT_TRUE(linkNode->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
}

// A disk's caption beside its picture: one control for the keyboard and screen readers, not two.
TEST_F(PictureButtonKeys, ACompanionCaptionLeavesTheKeyboardAndTheNameToItsControl)
{
    auto* disk = new PictureButton(&window);
    auto* caption = new ClickLabel(&window);
    caption->setText(QStringLiteral("第一片"));
    caption->makeCompanionOf(disk);

    EXPECT_EQ(caption->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(disk->accessibleName(), QStringLiteral("第一片"));
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(caption);
    EXPECT_EQ(node->role(), QAccessible::StaticText);
    EXPECT_FALSE(node->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    Reports reports(*caption);
    QTest::keyClick(caption, Qt::Key_Space);
    EXPECT_TRUE(reports.seen.isEmpty());
    QTest::mouseClick(caption, Qt::LeftButton);
    EXPECT_TRUE(reports.seen.contains(QStringLiteral("click"))) << "the mouse still clicks it";
}

// The ring shows only with the focus, follows the rounded shape, and is dark outside, white inside.
TEST_F(PictureButtonKeys, TheFocusRingIsDarkOutsideWhiteInsideAndOnlyWithTheFocus)
{
    const QColor face(42, 157, 143);
    const QImage focused = button->grab().toImage();
    const QPoint edge(30, 0);
    EXPECT_EQ(QColor(focused.pixel(edge)), ClickLabel::focusRingOuter());
    EXPECT_EQ(QColor(focused.pixel(30, 1)), ClickLabel::focusRingOuter());
    EXPECT_EQ(QColor(focused.pixel(30, 2)), QColor(Qt::white));
    EXPECT_EQ(QColor(focused.pixel(30, 15)), face) << "the face stays as it is";
    // Along the rounded corner too: the first opaque pixel of row 8 on the left is part of the ring.
    EXPECT_EQ(QColor(focused.pixel(0, 8)), ClickLabel::focusRingOuter());

    window.setFocus();
    ASSERT_FALSE(button->hasFocus());
    const QImage plain = button->grab().toImage();
    EXPECT_EQ(QColor(plain.pixel(edge)), face);
    EXPECT_EQ(QColor(plain.pixel(30, 2)), face);
}

// The outer line against the program's cream and white, the inner line against the buttons' dark
// faces: at least 3:1 each.
TEST_F(PictureButtonKeys, TheRingContrastsWithTheCardsAndTheFaces)
{
    const auto luminance = [](const QColor& c) {
        const auto channel = [](double v) {
            v /= 255.0;
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
    };
    const auto ratio = [&](const QColor& a, const QColor& b) {
        const double la = luminance(a), lb = luminance(b);
        return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
    };
    for (const QColor& around : {QColor(Qt::white), QColor(249, 243, 238), QColor(255, 255, 192)})
        EXPECT_GE(ratio(ClickLabel::focusRingOuter(), around), 3.0) << around.name().toStdString();
    for (const QColor& face : {QColor(42, 157, 143), QColor(29, 115, 105), QColor(0, 0, 128)})
        EXPECT_GE(std::max(ratio(Qt::white, face), ratio(ClickLabel::focusRingOuter(), face)), 3.0)
            << face.name().toStdString();
}

// 登出 partly under 回上一頁's transparent corner: a click on what shows of 登出 is 登出's.
TEST_F(PictureButtonKeys, ATransparentCornerPassesTheClickToTheButtonBelow)
{
    auto* below = new PictureButton(&window);
    below->setPicture(roundedPicture(QColor(0, 0, 128)));
    below->move(100, 40);
    auto* above = new PictureButton(&window);
    above->setPicture(roundedPicture(QColor(42, 157, 143)));
    above->move(110, 50); // its top-left corner lies over `below`
    below->show();
    above->show();
    QSignalSpy belowClicks(below, &ClickLabel::clicked);
    QSignalSpy aboveClicks(above, &ClickLabel::clicked);

    const QPoint inCorner = above->mapTo(&window, QPoint(2, 2));
    ASSERT_EQ(window.childAt(inCorner), below);
    QTest::mouseClick(window.childAt(inCorner), Qt::LeftButton, {},
                      window.childAt(inCorner)->mapFrom(&window, inCorner));
    EXPECT_EQ(belowClicks.count(), 1);
    EXPECT_EQ(aboveClicks.count(), 0);

    const QPoint onFace = above->mapTo(&window, QPoint(30, 15));
    EXPECT_EQ(window.childAt(onFace), above);

    // A pressed picture of another size takes the mask with it.
    above->setPicture(QPixmap());
    EXPECT_TRUE(above->mask().isEmpty());
}

} // namespace
} // namespace qk::test
