/*
 * Tests ftpDownload against the in-process FtpServer: a full transfer with progress, a missing
 * file, a cancel from the progress callback, an existing file kept on failure, refused addresses
 * and an unwritable target. One server holding a 300 KiB and a 16 MiB file serves the whole suite.
 * Each test downloads into its own temporary folder, and folderEntries lists hidden files too, so
 * a leftover temporary file is caught.
 */
#include "FtpServer.h"

#include "net/FtpDownload.h"
#include "platform/Error.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using qk::net::ftpDownload;
using qk::net::FtpOutcome;
using qk::net::FtpProgress;

namespace {

QByteArray readAll(const QString& path)
{
    QFile file(path);
    // A missing or unreadable file reads as empty, so comparisons against it fail rather than
    // crash.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class FtpDownloadTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        server = std::make_unique<qk::test::FtpServer>();
        server->addFile(QStringLiteral("small.exe"), qk::test::patternedBytes(300 * 1024));
        server->addFile(QStringLiteral("big.exe"), qk::test::patternedBytes(16 * 1024 * 1024));
    }
    static void TearDownTestSuite() { server.reset(); }

    // Every test fails at once if the shared server did not come up.
    void SetUp() override { ASSERT_TRUE(server->failure().isEmpty()) << server->failure().toStdString(); }

    // Names of everything in the target folder, temporary files included.
    QStringList folderEntries() const
    {
        return QDir(target.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }

    static inline std::unique_ptr<qk::test::FtpServer> server;
    QTemporaryDir target;
};

TEST_F(FtpDownloadTest, SavesTheWholeFileAndReportsProgressUpToItsSize)
{
    const QString path = target.filePath(QStringLiteral("small.exe"));
    QList<FtpProgress> seen;
    // Returning true lets the download go on; every report is kept for the checks below.
    const FtpOutcome outcome = ftpDownload(server->url(QStringLiteral("small.exe")), path, [&](const FtpProgress& p) {
        seen.append(p);
        return true;
    });

    EXPECT_EQ(outcome, FtpOutcome::Completed);
    EXPECT_EQ(readAll(path), qk::test::patternedBytes(300 * 1024));
    EXPECT_EQ(folderEntries(), QStringList{QStringLiteral("small.exe")});
    ASSERT_FALSE(seen.isEmpty());
    EXPECT_EQ(seen.last().received, 300 * 1024);
    EXPECT_EQ(seen.last().total, 300 * 1024);
    // Received counts may repeat but never go down.
    for (qsizetype i = 1; i < seen.size(); ++i)
        EXPECT_GE(seen[i].received, seen[i - 1].received);
}

TEST_F(FtpDownloadTest, MissingFileFailsWithAReadableReasonAndLeavesNothing)
{
    const QString path = target.filePath(QStringLiteral("missing.exe"));
    try {
        ftpDownload(server->url(QStringLiteral("missing.exe")), path, nullptr);
        ADD_FAILURE() << "a missing file must fail";
    } catch (const qk::Error& error) {
        EXPECT_TRUE(error.description().contains(QStringLiteral("找不到這個檔案"))) << error.what();
    }
    EXPECT_TRUE(folderEntries().isEmpty()) << folderEntries().join(u' ').toStdString();
}

TEST_F(FtpDownloadTest, CancelMidwayLeavesNoPartialFile)
{
    const QString path = target.filePath(QStringLiteral("big.exe"));
    qint64 receivedAtCancel = 0;
    const FtpOutcome outcome = ftpDownload(server->url(QStringLiteral("big.exe")), path, [&](const FtpProgress& p) {
        receivedAtCancel = p.received;
        // The download keeps going only while nothing has arrived, so the first report with bytes
        // cancels it; receivedAtCancel shows that some data had come.
        return p.received == 0;
    });

    EXPECT_EQ(outcome, FtpOutcome::Cancelled);
    EXPECT_GT(receivedAtCancel, 0);
    // Neither the target nor any temporary file may be left behind.
    EXPECT_TRUE(folderEntries().isEmpty()) << folderEntries().join(u' ').toStdString();
}

TEST_F(FtpDownloadTest, FailedDownloadKeepsTheFileItWouldHaveReplaced)
{
    const QString path = target.filePath(QStringLiteral("missing.exe"));
    QFile existing(path);
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("previous copy");
    existing.close();

    // The failure must come before the old copy is touched: its contents and the folder stay as
    // they were.
    EXPECT_THROW(ftpDownload(server->url(QStringLiteral("missing.exe")), path, nullptr), qk::Error);
    EXPECT_EQ(readAll(path), QByteArray("previous copy"));
    EXPECT_EQ(folderEntries(), QStringList{QStringLiteral("missing.exe")});
}

TEST_F(FtpDownloadTest, RefusesEverythingButFtpAndUnreachableServers)
{
    // Port 1 of the loopback: nothing listens there, so the connection is refused.
    const QString addresses[] = {
        QStringLiteral("http://127.0.0.1/small.exe"),
        QStringLiteral("file:///etc/hostname"),
        QStringLiteral("ftp:///small.exe"),
        QStringLiteral("ftp://127.0.0.1:1/small.exe"),
    };
    for (const QString& address : addresses) {
        SCOPED_TRACE(address.toStdString());
        // A wrong scheme, a missing host and a refused port all throw and leave the folder empty.
        EXPECT_THROW(ftpDownload(address, target.filePath(QStringLiteral("x.exe")), nullptr), qk::Error);
        EXPECT_TRUE(folderEntries().isEmpty());
    }
}

TEST_F(FtpDownloadTest, UnwritableFolderFailsBeforeAnythingIsFetched)
{
    bool asked = false;
    // The callback returns true after setting asked, so any call to it would show that a transfer
    // had begun.
    EXPECT_THROW(ftpDownload(server->url(QStringLiteral("small.exe")),
                             target.filePath(QStringLiteral("no-such-folder/small.exe")),
                             [&](const FtpProgress&) { return asked = true; }),
                 qk::Error);
    EXPECT_FALSE(asked);
}

} // namespace
