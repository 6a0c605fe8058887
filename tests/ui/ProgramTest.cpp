// The start-up sequence end to end on test doubles: settings, the update path and a normal start.
#include "ui/Program.h"
#include "app/AppContext.h"
#include "app/Editions.h"
#include "platform/ExecutableNames.h"
#include "support/TestServices.h"
#include "ui/main/ClassPanel.h"
#include "ui/main/DiskPanel.h"
#include "ui/main/FrmMain.h"
#include "ui/main/LoginPanel.h"
#include "ui/main/StatusStrip.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using qk::platform::BoxIcon;
using qk::test::ProcessEnded;

namespace {

// A settings file with both sections filled; the normal start expects its school and media hosts
// to reach the state and the window's fields.
const QByteArray goodIni = R"([servers]
school=10.20.30.40:8081
media=video.example.invalid
player_download_page=get.example.invalid
[secrets]
password_salt=31415926
token_word=QkTokenW
survey_salt=27182818
playback_token_1=1618
playback_token_2=1414
)";

class ProgramStart : public ::testing::Test {
protected:
    // The doubles report the temporary directory as the program's folder, so the settings file
    // beside the program is the one written here.
    ProgramStart() { doubles.process.folder = dir.path(); }

    // Writes the text under the given name in the temporary directory and returns its path; a
    // failed open is recorded as a test failure and the path is still returned.
    QString writeSettings(const QByteArray& text, const QString& name = QStringLiteral("deployment.ini"))
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return path;
    }

    QTemporaryDir dir;
    qk::test::TestServices doubles;
};

TEST_F(ProgramStart, UnusableSettingsShowWhatIsWrongAndEndWithAFailureStatus)
{
    const struct {
        const char* ini;       // nullptr: no settings file at all
        bool fromEnvironment;  // the file named by QK_DEPLOYMENT instead of the one beside the program
        const char16_t* names; // what the box must name besides the file
    } cases[] = {
        {nullptr, false, u"deployment.ini"},
        {"[secrets]\npassword_salt=31415926\n", true, u"[secrets] token_word"},
        {"[secrets]\npassword_salt=3141592\n", false, u"8 位數字"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ini ? c.ini : "no file");
        // Fresh doubles for each case, so boxes shown in one case are not counted in the next.
        qk::test::TestServices local;
        local.process.folder = dir.path();
        // Removes the file from a previous case; in the no-file case the box must then name the
        // path where the file would be.
        QFile::remove(dir.filePath(QStringLiteral("deployment.ini")));
        QString path = dir.filePath(QStringLiteral("deployment.ini"));
        if (c.ini != nullptr)
            path = writeSettings(c.ini, c.fromEnvironment ? QStringLiteral("elsewhere.ini")
                                                          : QStringLiteral("deployment.ini"));
        if (c.fromEnvironment)
            local.process.environment.insert(QStringLiteral("QK_DEPLOYMENT"), path);
        // The box must use the error icon and contain the file's path in native separators.
        local.boxes.expectContaining(QDir::toNativeSeparators(path), BoxIcon::Error);

        qk::ui::Program program(local.services);
        // A failed start returns exit status 1 and leaves no main window.
        EXPECT_EQ(program.start(), std::optional<int>(1));
        EXPECT_EQ(program.mainWindow(), nullptr);
        ASSERT_EQ(local.boxes.shown().size(), 1);
        EXPECT_TRUE(local.boxes.shown().front().text.contains(QString::fromUtf16(c.names)))
            << local.boxes.shown().front().text.toStdString();
        // This string is also the start of the value in the second case, so the check keeps the
        // message from echoing either configured value.
        EXPECT_FALSE(local.boxes.shown().front().text.contains(QStringLiteral("3141592")));
    }
}

TEST_F(ProgramStart, AnUpdateCopyFinishesTheUpdateWithoutSettingsOrWindow)
{
    const struct {
        const char16_t* name;
        const char16_t* commandLine;
        const char16_t* updateCopy;
        const char16_t* installed;
    } cases[] = {
        {u"QuenlorKelvaneu", u"", u"QuenlorKelvaneu", u"QuenlorKelvane"},
        {u"QuenlorKelvane", u"S", u"QuenlorKelvanu", u"QuenlorKelvan"},
    };
    // Each row gives the running name and command line, then the names the copy goes from and to,
    // all without the platform's executable suffix.
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.name).toStdString());
        qk::test::TestServices local;
        local.process.folder = dir.path();
        local.process.name = QString::fromUtf16(c.name);
        local.process.arguments = QString::fromUtf16(c.commandLine);

        qk::ui::Program program(local.services);
        // The start ends the process, which the test doubles report by throwing ProcessEnded, so
        // no window is ever made.
        EXPECT_THROW(program.start(), ProcessEnded);
        EXPECT_EQ(program.mainWindow(), nullptr);
        ASSERT_EQ(local.process.copies().size(), 1);
        const QString suffix = qk::platform::executableSuffix();
        EXPECT_EQ(QFileInfo(local.process.copies().front().from).fileName(), QString::fromUtf16(c.updateCopy) + suffix);
        EXPECT_EQ(QFileInfo(local.process.copies().front().to).fileName(), QString::fromUtf16(c.installed) + suffix);
        ASSERT_EQ(local.process.starts().size(), 1);
        // After the copy exactly one program is started, with the single argument S1.
        EXPECT_EQ(local.process.starts().front().arguments, QStringList{QStringLiteral("S1")});
    }
}

TEST_F(ProgramStart, ANormalStartShowsTheLoginPanelOfThisEditionAndClosesOlderCopies)
{
    writeSettings(goodIni);
    doubles.process.arguments = QStringLiteral("S1"); // no meaning: a plain start
    const QString ownTitle = qk::editionFor(QStringLiteral("L059"), false).title;
    // A window titled with the bare program name counts as an older copy and must get the only
    // close request; the one already carrying this edition's title is left alone.
    const auto olderCopy = doubles.windows.add(QStringLiteral("QuenlorKelvane"));
    doubles.windows.add(ownTitle);

    qk::ui::Program program(doubles.services);
    // A normal start returns no exit status and keeps the window open.
    EXPECT_EQ(program.start(), std::nullopt);

    qk::ui::FrmMain* main = program.mainWindow();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(doubles.windows.closeRequests(), QList<std::uint64_t>{olderCopy});
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(main->windowState().testFlag(Qt::WindowMaximized));
    EXPECT_EQ(main->windowTitle(), ownTitle);
    EXPECT_TRUE(main->picLogin().isVisible());
    EXPECT_FALSE(main->picClass().isVisible());
    EXPECT_FALSE(main->picDisk().isVisible());
    // The focus starts in the login panel's txtSN field, which is empty.
    EXPECT_EQ(main->focusWidget(), main->picLogin().txtSN());
    EXPECT_TRUE(main->picLogin().txtSN()->text().isEmpty());
    EXPECT_EQ(main->picStatus().lblVersion()->text(), u"版本: 1.1.6");
    EXPECT_EQ(main->context().state.custCode, u"L059");
    // Both hosts match the settings file written above.
    EXPECT_EQ(main->context().state.serverHost, u"10.20.30.40:8081");
    EXPECT_EQ(main->fields().mediaHost, u"video.example.invalid");
    EXPECT_EQ(main->picClass().rowCount(), qk::ui::ClassPanel::kRowCount);
    // The pointer ends in its default shape.
    EXPECT_EQ(doubles.pointer.current(), qk::platform::Pointer::Default);
    EXPECT_TRUE(doubles.boxes.shown().isEmpty());
    EXPECT_TRUE(doubles.process.copies().isEmpty());

    // It opens over the screen's free area; leaving the maximised state brings the design size back
    // as far as it fits: this screen (800 x 800) has room for its height, not for its width.
    const QRect freeArea = main->screen()->availableGeometry();
    // The test screen must be narrower than 1380 and at least 800 high, or the checks below would
    // not test fitting into the free area.
    ASSERT_LT(freeArea.width(), 1380);
    ASSERT_GT(freeArea.height(), 800 - 1);
    main->showNormal();
    // Leaving the maximised state takes effect through the event loop, so up to ten passes run
    // until the height settles at 753.
    for (int pass = 0; pass < 10 && main->height() != 753; ++pass)
        QCoreApplication::processEvents();
    EXPECT_EQ(main->height(), 753);
    // The width is cut down to the free area's full width, and the whole frame lies inside that
    // area.
    EXPECT_EQ(main->frameGeometry().width(), freeArea.width());
    EXPECT_TRUE(freeArea.contains(main->frameGeometry()));
}

} // namespace
