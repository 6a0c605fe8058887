// The main window under a real window manager: it opens maximised over the screen's free area, and
// un-maximising gives back its design size, not the free area the window manager remembered.
#include "MainWindowFixture.h"

#include <QGuiApplication>
#include <QScreen>
#include <QtTest/QTest>

namespace qk::test {
namespace {

using WindowRestoreTest = MainWindowFixture;

TEST_F(WindowRestoreTest, UnmaximisingGivesBackTheDesignSize)
{
    ui::FrmMain& main = makeWindow();
    main.Form_Load(sampleEdition());
    const QRect freeArea = QGuiApplication::primaryScreen()->availableGeometry();
    main.setGeometry(freeArea);
    main.showMaximized();
    // The window manager answers asynchronously; these waits are on it, not on a clock of ours.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    ASSERT_TRUE(QTest::qWaitFor([&] { return main.frameGeometry().size() == freeArea.size(); }, 5000))
        << main.frameGeometry().width() << " x " << main.frameGeometry().height();

    main.showNormal();
    EXPECT_TRUE(QTest::qWaitFor([&] { return main.size() == QSize(1380, 753); }, 5000))
        << main.width() << " x " << main.height();
    // Nothing comes after to undo it.
    QTest::qWait(300);
    EXPECT_EQ(main.size(), QSize(1380, 753));
}

} // namespace
} // namespace qk::test
