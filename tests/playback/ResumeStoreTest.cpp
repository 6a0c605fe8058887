/*
 * Checks how ResumeStore keeps each student's place in each lesson part in a file under a
 * temporary folder, and how it recovers when that file or its folder goes wrong. Each test builds
 * stores on the same path, records positions with their durations, then reopens the path or reads
 * the raw bytes to see what reached the disk. The cases cover the start-position rules (last
 * minute counts as finished, the edition offset applies only to a part never opened), damaged
 * files with a copy kept aside, paths that cannot be written, a full disk and two stores sharing
 * one file through a lock.
 */
#include "app/ResumeStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#if !defined(Q_OS_WIN)
#include <sys/resource.h>
#endif

using namespace qk;

namespace {

// Three keys: two parts of one lesson for the same student, and the first part again for another
// student.
const QString lesson = QStringLiteral("G1;C2;F3;x");
const PartKey amy{QStringLiteral("100001"), lesson, QStringLiteral("1.mp4")};
const PartKey amyPart2{QStringLiteral("100001"), lesson, QStringLiteral("2.mp4")};
const PartKey ben{QStringLiteral("100002"), lesson, QStringLiteral("1.mp4")};

class ResumeStoreTest : public ::testing::Test {
protected:
    // The data subfolder is not created by the tests, so a save must create it itself.
    QString path() const { return dir.filePath(QStringLiteral("data/positions.json")); }
    QTemporaryDir dir;
};

TEST_F(ResumeStoreTest, APositionSurvivesTheProgramPerStudentAndPart)
{
    {
        // The store is destroyed at the end of this scope, so the reads below come from the file,
        // not from memory.
        ResumeStore store(path());
        EXPECT_TRUE(store.record(amy, 754000, 5400000));
        EXPECT_TRUE(store.record(amyPart2, 30000, 5400000));
    }
    ResumeStore next(path());
    EXPECT_EQ(next.startPositionMs(amy, 0), 754000);
    EXPECT_EQ(next.startPositionMs(amyPart2, 0), 30000);
    // A key with no record gets back the fallback passed as the second argument.
    EXPECT_EQ(next.startPositionMs(ben, 0), 0); // another student's place is not his
    EXPECT_EQ(next.lessonProgress(ben.student, lesson).size(), 0);
    EXPECT_EQ(next.lessonProgress(amy.student, lesson).size(), 2);

    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.contains("100001"));
    EXPECT_FALSE(text.contains("token"));
}

TEST_F(ResumeStoreTest, TheLastMinuteCountsAsFinishedAndTheFurthestPointIsKept)
{
    ResumeStore store(path());
    // Each row records a position and duration, then expects the start position with a 180000
    // fallback that is never used, since the part has now been opened.
    const struct {
        qint64 position, duration, start;
    } rows[] = {
        {5340001, 5400000, 0}, // inside the last minute
        {5340000 - 1, 5400000, 5339999},
        {5400000, 5400000, 0}, // the very end
        {90000, 0, 90000},     // length unknown: never finished
    };
    // Trace: 5340001 of 5400000 ends 59999 ms short, inside the last minute, so the start is 0;
    // 5339999 ends 60001 ms short and is kept.
    for (const auto& row : rows) {
        store.record(amy, row.position, row.duration);
        EXPECT_EQ(store.startPositionMs(amy, 180000), row.start) << row.position;
    }
    store.record(amy, 5000000, 5400000);
    store.record(amy, 60000, 5400000); // started over
    // The last record sets the place (60000); the furthest point is still the 5400000 reached in
    // the third row, not the later 5000000.
    const QList<PartProgress> progress = store.lessonProgress(amy.student, lesson);
    ASSERT_EQ(progress.size(), 1);
    EXPECT_EQ(progress.first().positionMs, 60000);
    EXPECT_EQ(progress.first().furthestMs, 5400000);
}

TEST_F(ResumeStoreTest, AnEditionsStartOffsetAppliesOnlyToAPartNeverOpened)
{
    ResumeStore store(path());
    EXPECT_EQ(store.startPositionMs(amy, 180000), 180000);
    store.record(amy, 5390000, 5400000); // finished
    // Once the part has been opened and finished, the offset no longer applies and the part starts
    // from 0.
    EXPECT_EQ(store.startPositionMs(amy, 180000), 0);
    store.record(amyPart2, 20000, 5400000);
    EXPECT_EQ(store.startPositionMs(amyPart2, 150000), 20000);
}

QByteArray contents(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as a marker no real save produces, so comparisons with it
    // fail visibly.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(no file)");
}

void put(const QString& path, const QByteArray& bytes)
{
    // Creates the parent folders first; an ASSERT failure inside this helper returns only from
    // put, not from the test.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// What a save wrote, both records of amy, then one line of it cut or spoiled.
TEST_F(ResumeStoreTest, ADamagedFileKeepsItsReadableRecordsAndACopyOfItself)
{
    {
        ResumeStore store(path());
        store.record(amy, 1000, 5400000);
        store.record(amyPart2, 2000, 5400000);
        store.record(ben, 3000, 5400000);
    }
    const QByteArray whole = contents(path());
    // A throwaway store on the same path supplies where a damaged file's copy is written.
    const QString copy = ResumeStore(path()).damagedCopyPath();
    const struct {
        const char* name;
        QByteArray bytes;
        QList<qint64> kept; // amy, amyPart2, ben; 0 where lost
    } cases[] = {
        {"cut in the last record", whole.left(whole.indexOf("100002") + 3), {1000, 2000, 0}},
        {"a stray quote in the middle", QByteArray(whole).replace("\"2.mp4\"", "\"2.mp4"), {1000, 0, 3000}},
        {"zeros over the head", QByteArray(12, '\0') + whole.mid(12), {1000, 2000, 3000}},
        {"written all on one line", QByteArray(whole).replace('\n', ' ').chopped(1) + "\x01", {1000, 2000, 3000}},
        {"not ours at all", "\xff\xfe garbage \x00\x01", {0, 0, 0}},
    };
    // Trace of the cases: the cut keeps three characters of ben's student number, losing his
    // record; the stray quote spoils only amyPart2's line; the last case keeps nothing.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removed before each case, so the copy compared below is the one this case's save wrote.
        QFile::remove(copy);
        put(path(), c.bytes);
        ResumeStore store(path());
        EXPECT_EQ(store.startPositionMs(amy, 0), c.kept[0]);
        EXPECT_EQ(store.startPositionMs(amyPart2, 0), c.kept[1]);
        EXPECT_EQ(store.startPositionMs(ben, 0), c.kept[2]);
        EXPECT_EQ(contents(path()), c.bytes) << "reading changes nothing";

        const PartKey newPart{ben.student, lesson, QStringLiteral("9.mp4")};
        // This save replaces the damaged file, setting its bytes aside in the copy first.
        EXPECT_TRUE(store.record(newPart, 4000, 0));
        EXPECT_EQ(contents(copy), c.bytes);
        // The readable records from the damaged file survive the rewrite along with the new part.
        ResumeStore next(path());
        EXPECT_EQ(next.startPositionMs(amy, 0), c.kept[0]);
        EXPECT_EQ(next.startPositionMs(ben, 0), c.kept[2]);
        EXPECT_EQ(next.startPositionMs(newPart, 0), 4000);
    }
    // A whole file leaves no copy behind.
    QFile::remove(copy);
    // Saving over a file that read cleanly must not produce a damaged copy.
    EXPECT_TRUE(ResumeStore(path()).record(amy, 5000, 0));
    EXPECT_FALSE(QFile::exists(copy));
}

TEST_F(ResumeStoreTest, AFileThatIsNoFileIsNeitherReadNorReplaced)
{
    // A folder where the file should be: nothing read, nothing saved, no crash.
    QDir().mkpath(path());
    // The path is a directory, so the store has nothing to read and can save nothing there.
    ResumeStore blocked(path());
    EXPECT_FALSE(blocked.record(amy, 2000, 0));
    EXPECT_EQ(blocked.startPositionMs(amy, 0), 2000); // still kept for this run
    EXPECT_TRUE(QFileInfo(path()).isDir());
}

#if !defined(Q_OS_WIN) // a file-size limit per process exists only on POSIX systems
// A full disk in miniature: the process may not write files past a few hundred bytes.
class FileSizeLimit {
public:
    // Lowers only the soft file-size limit; SIGXFSZ is ignored so a write past the limit fails
    // instead of killing the test process.
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_saved);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Restores the saved limit and the previous SIGXFSZ handler.
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    // Not copyable, so the limit and the handler are restored exactly once.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_saved{};
    void (*m_oldHandler)(int) = nullptr;
};

TEST_F(ResumeStoreTest, ASaveOnAFullDiskLeavesTheOldFileWhole)
{
    ResumeStore store(path());
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(store.record({amy.student, lesson, QStringLiteral("%1.mp4").arg(i)}, 1000 * (i + 1), 5400000));
    const QByteArray before = contents(path());
    {
        // Half the current file size means any complete rewrite goes past the limit; e.g. an
        // 800-byte file leaves a 400-byte limit.
        FileSizeLimit full(before.size() / 2);
        EXPECT_FALSE(store.record(ben, 7000, 5400000));
        EXPECT_FALSE(store.record(ben, 8000, 5400000));
    }
    // The earlier file is left byte for byte as it was after both failed saves.
    EXPECT_EQ(contents(path()), before);
    // The folder must hold only the data file, with nothing left over from the failed attempts.
    EXPECT_EQ(QDir(QFileInfo(path()).absolutePath()).entryList(QDir::Files), QStringList{QFileInfo(path()).fileName()})
        << "no temporary file is left behind";
    // The second failed record replaced 7000 in memory.
    EXPECT_EQ(store.startPositionMs(ben, 0), 8000); // kept for this run

    // With room again, the next save carries the place that could not be saved.
    EXPECT_TRUE(store.record(amy, 9000, 5400000));
    ResumeStore next(path());
    EXPECT_EQ(next.startPositionMs(ben, 0), 8000);
    EXPECT_EQ(next.startPositionMs(amy, 0), 9000);
    // The loop gave part 4 the position 1000 * (4 + 1) = 5000.
    EXPECT_EQ(next.startPositionMs({amy.student, lesson, QStringLiteral("4.mp4")}, 0), 5000);
}

#endif

// Two copies of the program, each with its store open since its start.
TEST_F(ResumeStoreTest, TwoRunningCopiesKeepEachOthersPlaces)
{
    // Both stores read the path before either saves, as two programs started together would.
    ResumeStore first(path());
    ResumeStore second(path());
    EXPECT_TRUE(first.record(amy, 1000, 5400000));
    // A save must merge the file's current records, or it would drop the first store's amy.
    EXPECT_TRUE(second.record(ben, 2000, 5400000));
    EXPECT_TRUE(first.record(amyPart2, 3000, 5400000));
    // The same part in both: the later save's place, the furthest point of either.
    EXPECT_TRUE(second.record(amy, 4000000, 5400000));
    // The first store saves amy last, so its 500000 is the place, while the furthest point stays
    // at the second store's 4000000.
    EXPECT_TRUE(first.record(amy, 500000, 5400000));

    ResumeStore next(path());
    EXPECT_EQ(next.startPositionMs(ben, 0), 2000);
    EXPECT_EQ(next.startPositionMs(amyPart2, 0), 3000);
    EXPECT_EQ(next.startPositionMs(amy, 0), 500000);
    EXPECT_EQ(next.furthestInLesson(amy.student, lesson), 4000000);
    EXPECT_EQ(first.startPositionMs(ben, 0), 2000) << "a save also brings the other copy's places";
}

TEST_F(ResumeStoreTest, ASaveWaitsForTheOtherCopysLockAndNeverWritesWithoutIt)
{
    ResumeStore store(path());
    ASSERT_TRUE(store.record(amy, 1000, 0));
    // A lock held on the store's lock-file path stands for another running copy; tryLock(0) takes
    // it without waiting.
    QLockFile otherCopy(path() + QStringLiteral(".lock"));
    ASSERT_TRUE(otherCopy.tryLock(0));
    const QByteArray before = contents(path());
    // With the lock held elsewhere the save reports failure and the file stays as it was.
    EXPECT_FALSE(store.record(ben, 2000, 0));
    EXPECT_EQ(contents(path()), before);
    otherCopy.unlock();
    EXPECT_TRUE(store.record(amyPart2, 3000, 0));
    // The place whose save failed was kept in memory and went out with the next successful save.
    EXPECT_EQ(ResumeStore(path()).startPositionMs(ben, 0), 2000);
}

} // namespace
