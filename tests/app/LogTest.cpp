// The program's log: what it hides, which files it keeps, and that a disk that says no stops the log
// and nothing else.
#include "app/Log.h"
#include "app/LogRedaction.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <gtest/gtest.h>

namespace qk::logging {
namespace {

struct RedactionCase {
    const char* name;
    QString text;
    QStringList known;
    QString expected;
};

// Parameter values of StuPass, token and Token are masked up to the next separator. A 32-character
// hex run is masked wherever it stands, which also covers the survey's key value. Short numeric
// key values elsewhere are kept. Known secrets are masked only as whole words, so a longer digit
// run that contains one stays. The longer of two overlapping secrets is matched first, so one ***
// replaces the whole text. Percent-encoded '?', '&' and '=' still delimit a token value.
TEST(LogRedaction, HidesEverySecretAndKeepsWhatSupportNeeds)
{
    const QString digest = QStringLiteral("0123456789abcdef0123456789ABCDEF");
    const RedactionCase cases[] = {
        {"password digest in a login address",
         QStringLiteral("http://s:80/StuLogin.aspx?Code=&StuSN=123456&StuPass=%1&key=42").arg(digest),
         {},
         QStringLiteral("http://s:80/StuLogin.aspx?Code=&StuSN=123456&StuPass=***&key=42")},
        {"a web edition's plain password",
         QStringLiteral("StuPass=7777&key=5"),
         {},
         QStringLiteral("StuPass=***&key=5")},
        {"a signed video address",
         QStringLiteral("Opening http://m/LocalUser/L059/V101/10101.mp4?token=123456-abc-42 failed"),
         {},
         QStringLiteral("Opening http://m/LocalUser/L059/V101/10101.mp4?token=*** failed")},
        {"the correction login token",
         QStringLiteral("/correction/StuLogin.aspx?Code=&StuID=1&Token=abcdEFGH&key=9"),
         {},
         QStringLiteral("/correction/StuLogin.aspx?Code=&StuID=1&Token=***&key=9")},
        {"the survey's signing key, not a request key",
         QStringLiteral("/SaveFeedBack.aspx?StuSN=1&key=%1&key2=77").arg(digest),
         {},
         QStringLiteral("/SaveFeedBack.aspx?StuSN=1&key=***&key2=77")},
        {"a percent-encoded separator",
         QStringLiteral("a%3Fb%26token%3Dsecretvalue"),
         {},
         QStringLiteral("a%3Fb%26token%3D***")},
        {"a digest on its own", QStringLiteral("hash %1 seen").arg(digest), {}, QStringLiteral("hash *** seen")},
        {"a known secret as a word",
         QStringLiteral("salt 31415926 in 131415926"),
         {QStringLiteral("31415926")},
         QStringLiteral("salt *** in 131415926")},
        {"the longer of two secrets first",
         QStringLiteral("x abcdef12 y"),
         {QStringLiteral("abcd"), QStringLiteral("abcdef12")},
         QStringLiteral("x *** y")},
        {"request keys, pages and names stay",
         QStringLiteral("GET 127.0.0.1:80/GetClassPoint.aspx 12 ms \"1,王小明\" key=999999"),
         {},
         QStringLiteral("GET 127.0.0.1:80/GetClassPoint.aspx 12 ms \"1,王小明\" key=999999")},
        {"a word that ends in key is no parameter",
         QStringLiteral("monkey=bananas"),
         {},
         QStringLiteral("monkey=bananas")},
    };
    for (const RedactionCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(redactSecrets(c.text, c.known).toStdString(), c.expected.toStdString());
    }
}

TEST(LogRedaction, AnAddressNamesTheValuesToHide)
{
    // secretsInAddress collects the StuPass and token values of an address; a key parameter yields
    // nothing.
    EXPECT_EQ(secretsInAddress(QStringLiteral("http://s/StuLogin.aspx?Code=&StuSN=1&StuPass=d1g&key=42")),
              QStringList{QStringLiteral("d1g")});
    EXPECT_EQ(secretsInAddress(QStringLiteral("http://m/LocalUser/a.mp4?token=1-ab-2")),
              QStringList{QStringLiteral("1-ab-2")});
    EXPECT_TRUE(secretsInAddress(QStringLiteral("http://m/KeepSession.aspx?key=7")).isEmpty());
}

TEST(LogFiles, OnlyTheProgramsOwnOlderDayFilesExpire)
{
    const QDate today(2026, 12, 14);
    const QStringList names{QStringLiteral("QuenlorKelvane-2026-12-14.log"),
                            QStringLiteral("QuenlorKelvane-2026-12-08.log"),
                            QStringLiteral("QuenlorKelvane-2026-12-07.log"),
                            QStringLiteral("QuenlorKelvane-2025-01-01.log"),
                            QStringLiteral("notes.txt"),
                            QStringLiteral("QuenlorKelvane-junk.log")};
    // With seven days kept, a day file six days older than today stays and one seven days older is
    // returned. Names that do not follow the day-file pattern, or have no parsable date, are never
    // returned.
    EXPECT_EQ(expiredFiles(names, today, 7), (QStringList{QStringLiteral("QuenlorKelvane-2026-12-07.log"),
                                                          QStringLiteral("QuenlorKelvane-2025-01-01.log")}));
    EXPECT_EQ(dayFileName(today), QStringLiteral("QuenlorKelvane-2026-12-14.log"));
}

class LogWriterTest : public ::testing::Test {
protected:
    // uninstall runs before the fixture is destroyed, so the log stops calling clock(), whose
    // lambda captures this, before m_nowMs is gone.
    void TearDown() override { uninstall(); }
    QString read(const QDate& day) const
    {
        QFile file(QDir(m_dir.path()).filePath(dayFileName(day)));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    QTemporaryDir m_dir;
    // The fake clock starts one second before midnight, so the test's two-second step lands in the
    // next day.
    std::atomic<qint64> m_nowMs{QDateTime(QDate(2026, 12, 13), QTime(23, 59, 59)).toMSecsSinceEpoch()};
    std::function<QDateTime()> clock()
    {
        return [this] { return QDateTime::fromMSecsSinceEpoch(m_nowMs); };
    }
};

TEST_F(LogWriterTest, RecordsGoToTheDaysFileHiddenAndANewDayStartsANewFileAndDropsOldOnes)
{
    ASSERT_TRUE(m_dir.isValid());
    QFile old(QDir(m_dir.path()).filePath(QStringLiteral("QuenlorKelvane-2026-11-01.log")));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.close();
    // install is given the folder, default limits and the fake clock; the stale day file already
    // in the folder must be gone by the end of the test.
    install(m_dir.path(), {}, clock());
    addSecret(QStringLiteral("31415926"));
    qCInfo(lcNet) << "first day, salt 31415926";
    flush();
    // 23:59:59 plus 2000 ms is 00:00:01 of the next day, so the next record must go to a new day
    // file.
    m_nowMs += 2000; // past midnight
    qCWarning(lcPlayer).noquote() << "second day: http://m/LocalUser/a.mp4?token=1-2-3";
    flush();

    const QString first = read(QDate(2026, 12, 13));
    // A record line is the timestamp with milliseconds, a level letter, the category name and the
    // message, with any registered secret masked.
    EXPECT_TRUE(first.contains(QStringLiteral("2026-12-13 23:59:59.000 I qk.net first day, salt ***")))
        << first.toStdString();
    const QString second = read(QDate(2026, 12, 14));
    EXPECT_TRUE(second.contains(QStringLiteral(" W qk.player second day: http://m/LocalUser/a.mp4?token=***")))
        << second.toStdString();
    EXPECT_FALSE(old.exists());
    EXPECT_TRUE(writing());
}

TEST_F(LogWriterTest, ADayStopsGrowingAtItsLimit)
{
    ASSERT_TRUE(m_dir.isValid());
    // The size check shows the first value caps one day's bytes; the check allows up to 200 bytes
    // past that cap.
    install(m_dir.path(), {2000, 7, 20000}, clock());
    for (int i = 0; i < 100; ++i)
        qCInfo(lcApp) << "record" << i;
    flush();
    const QString day = read(QDate(2026, 12, 13));
    EXPECT_LE(day.toUtf8().size(), 2000 + 200);
    // Once the cap is reached, a notice is written and later records of that day are dropped.
    EXPECT_TRUE(day.contains(QStringLiteral("今天的記錄已達上限")));
    EXPECT_FALSE(day.contains(QStringLiteral("record 99")));
    EXPECT_TRUE(writing()); // full for the day is not broken
}

TEST_F(LogWriterTest, AFolderThatCannotBeWrittenStopsOnlyTheLog)
{
    ASSERT_TRUE(m_dir.isValid());
    // A file where the folder should be: nothing can be made under it, whoever runs the test.
    const QString blocked = QDir(m_dir.path()).filePath(QStringLiteral("blocked"));
    QFile blocker(blocked);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The log folder is asked for beneath a plain file, so creating it fails.
    install(blocked + QStringLiteral("/logs"), {}, clock());
    qCInfo(lcApp) << "lost";
    flush();
    EXPECT_FALSE(writing());
    // Records after the stop are dropped at once; nothing waits for a writer that stopped.
    for (int i = 0; i < 1000; ++i)
        qCInfo(lcApp) << "also lost" << i;
    flush();
    // The stopped log never created its folder, even after a thousand more records.
    EXPECT_FALSE(QFileInfo::exists(blocked + QStringLiteral("/logs")));
}

} // namespace
} // namespace qk::logging
