/*
 * Tests the support links that download help programs over FTP: one local FTP server is shared by
 * the whole suite and serves a single file, and each test gets fresh SupportLinks on a shown main
 * window. ScriptedSaveLocation stands in for the save dialog: it records each suggested path and
 * returns the answer the test set, where an empty answer means the user cancelled. The tests
 * follow a download from the server check, through the choice of location and the progress dialog,
 * to the saved file or the message box, and a last test checks the progress text's formatting on
 * its own.
 */
#include "FtpServer.h"
#include "ModalWatcher.h"

#include "app/AppContext.h"
#include "net/FtpDownload.h"
#include "support/TestServices.h"
#include "ui/help/DownloadProgressDialog.h"
#include "ui/help/SaveLocation.h"
#include "ui/help/SupportLinks.h"

#include <QDir>
#include <QFile>
#include <QProgressDialog>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace Qt::StringLiterals;
using qk::platform::BoxIcon;

// The save dialog as a test scripts it: records what it was offered, answers `answer`.
class ScriptedSaveLocation final : public qk::ui::SaveLocation {
public:
    // The parent widget is ignored; only the suggested path matters to these tests.
    std::optional<QString> choose(QWidget*, const QString& suggestedPath) override
    {
        suggestions.append(suggestedPath);
        return answer;
    }
    // std::nullopt plays the part of a cancelled dialog.
    std::optional<QString> answer;
    QStringList suggestions;
};

// Served under the codec pack's name and compared byte for byte with the saved file.
const QByteArray codecs = qk::test::patternedBytes(200 * 1024);

class SupportLinksTest : public ::testing::Test {
protected:
    // Started once for the suite and stopped in TearDownTestSuite; every test uses the same server
    // and file.
    static void SetUpTestSuite()
    {
        server = std::make_unique<qk::test::FtpServer>();
        server->addFile(u"STANDARD_Codecs_v388.exe"_s, codecs);
    }
    static void TearDownTestSuite() { server.reset(); }

    void SetUp() override
    {
        // A failure recorded by the server during an earlier test stops this test before it
        // starts.
        ASSERT_TRUE(server->failure().isEmpty()) << server->failure().toStdString();
        deployment.supportFtpHost = server->hostAndPort();
        auto location = std::make_unique<ScriptedSaveLocation>();
        // A raw pointer kept so the test can script the answer; the object itself is owned by
        // links from the next line on, so it lives exactly as long as links.
        saveLocation = location.get();
        links = std::make_unique<qk::ui::SupportLinks>(&mainWindow, context, std::move(location));
        mainWindow.show();
    }

    QStringList folderEntries() const
    {
        // Hidden entries are listed too, so that a leftover partial or temporary file fails the
        // emptiness checks.
        return QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }

    static inline std::unique_ptr<qk::test::FtpServer> server;
    qk::test::TestServices doubles;
    qk::AppState state;
    qk::Deployment deployment;
    // Declared after state, deployment and doubles, because members are constructed in declaration
    // order.
    qk::AppContext context{state, deployment, doubles.services};
    QWidget mainWindow;
    ScriptedSaveLocation* saveLocation = nullptr;
    std::unique_ptr<qk::ui::SupportLinks> links;
    QTemporaryDir folder;
};

TEST_F(SupportLinksTest, CodecPackIsSavedWhereTheUserChoseAndNotRun)
{
    const QString target = folder.filePath(u"codecs.exe"_s);
    saveLocation->answer = target;
    doubles.boxes.expectContaining(u"下載完成"_s, BoxIcon::Information);

    links->lblCodecs_Click();

    // Exactly one suggestion: the download folder plus the file's name on the server.
    ASSERT_EQ(saveLocation->suggestions.size(), 1);
    EXPECT_EQ(saveLocation->suggestions[0],
              QStandardPaths::writableLocation(QStandardPaths::DownloadLocation) + u"/STANDARD_Codecs_v388.exe"_s);
    QFile saved(target);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), codecs);
    // No process is started, so the downloaded program is saved but not run.
    EXPECT_TRUE(doubles.process.starts().isEmpty());
    EXPECT_TRUE(mainWindow.isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(SupportLinksTest, CancellingTheSaveDialogDoesNothing)
{
    saveLocation->answer = std::nullopt;
    links->lblRemoteDesktop_Click();
    EXPECT_EQ(saveLocation->suggestions.size(), 1);
    EXPECT_TRUE(saveLocation->suggestions[0].endsWith(u"/TeamViewerQS.exe"_s));
    // Cancelling shows no message and writes nothing.
    EXPECT_TRUE(doubles.boxes.shown().isEmpty());
    EXPECT_TRUE(folderEntries().isEmpty());
}

TEST_F(SupportLinksTest, WithoutADownloadServerSaysSoBeforeAskingWhereToSave)
{
    deployment.supportFtpHost.clear();
    saveLocation->answer = folder.filePath(u"codecs.exe"_s);
    // The error names the file, and appears before the save dialog, which is why no suggestion is
    // recorded.
    doubles.boxes.expect(u"尚未設定下載伺服器，無法下載 STANDARD_Codecs_v388.exe。"_s, BoxIcon::Error);

    links->lblCodecs_Click();

    EXPECT_TRUE(saveLocation->suggestions.isEmpty());
    EXPECT_TRUE(folderEntries().isEmpty());
    EXPECT_TRUE(mainWindow.isVisible());
}

TEST_F(SupportLinksTest, MissingFileIsReportedAndLeavesNoFile)
{
    saveLocation->answer = folder.filePath(u"TeamViewerQS.exe"_s);
    // TeamViewerQS.exe is not among the server's files, so the server reports it missing.
    doubles.boxes.expectContaining(u"找不到這個檔案"_s, BoxIcon::Error);

    links->lblRemoteDesktop_Click();

    EXPECT_TRUE(folderEntries().isEmpty()) << folderEntries().join(u' ').toStdString();
    EXPECT_TRUE(mainWindow.isVisible());
}

TEST_F(SupportLinksTest, CancelButtonStopsTheDownloadAndLeavesNoFile)
{
    saveLocation->answer = folder.filePath(u"codecs.exe"_s);
    doubles.boxes.expectContaining(u"已取消下載"_s, BoxIcon::Information);
    bool dialogSeen = false;
    // Clicks the progress dialog's only button from inside its modal loop; the dialog must offer
    // exactly one button.
    qk::test::whenWindowShows(
        u"dlgDownloadProgress"_s,
        [](QWidget* dialog) {
            const QList<QPushButton*> buttons = dialog->findChildren<QPushButton*>();
            ASSERT_EQ(buttons.size(), 1);
            EXPECT_EQ(buttons[0]->text(), u"取消"_s);
            QTest::mouseClick(buttons[0], Qt::LeftButton);
        },
        &dialogSeen);

    links->lblCodecs_Click();

    EXPECT_TRUE(dialogSeen);
    EXPECT_TRUE(folderEntries().isEmpty()) << folderEntries().join(u' ').toStdString();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(DownloadProgressText, ShowsBytesOfTotalAndSpeed)
{
    struct Row {
        qk::net::FtpProgress progress;
        const char16_t* text;
    };
    // Each row is the progress values followed by the text they produce. The second row reads 1536
    // bytes as 1.5 KB, 3 × 1024 × 1024 as 3.0 MB and 2048 bytes per second as 2.0 KB; a total of 0
    // leaves out the total part, as in the first row; gigabytes get two decimals.
    const Row rows[] = {
        {{512, 0, 0}, u"512 位元組，每秒 0 位元組"},
        {{1536, 3 * 1024 * 1024, 2048}, u"1.5 KB / 3.0 MB，每秒 2.0 KB"},
        {{5LL * 1024 * 1024 * 1024, 6LL * 1024 * 1024 * 1024, 1024 * 1024}, u"5.00 GB / 6.00 GB，每秒 1.0 MB"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(qk::ui::DownloadProgressDialog::progressText(row.progress), QString::fromUtf16(row.text));
}

} // namespace
