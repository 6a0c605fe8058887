#include "app/ResumeStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qk;

namespace {

const QString lesson = QStringLiteral("G1;C2;F3;x");
const PartKey amy{QStringLiteral("100001"), lesson, QStringLiteral("1.mp4")};
const PartKey amyPart2{QStringLiteral("100001"), lesson, QStringLiteral("2.mp4")};
const PartKey ben{QStringLiteral("100002"), lesson, QStringLiteral("1.mp4")};

class ResumeStoreTest : public ::testing::Test {
protected:
    QString path() const { return dir.filePath(QStringLiteral("data/positions.json")); }
    QTemporaryDir dir;
};

TEST_F(ResumeStoreTest, APositionSurvivesTheProgramPerStudentAndPart)
{
    {
        ResumeStore store(path());
        EXPECT_TRUE(store.record(amy, 754000, 5400000));
        EXPECT_TRUE(store.record(amyPart2, 30000, 5400000));
    }
    ResumeStore next(path());
    EXPECT_EQ(next.startPositionMs(amy, 0), 754000);
    EXPECT_EQ(next.startPositionMs(amyPart2, 0), 30000);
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
    const struct {
        qint64 position, duration, start;
    } rows[] = {
        {5340001, 5400000, 0}, // inside the last minute
        {5340000 - 1, 5400000, 5339999},
        {5400000, 5400000, 0}, // the very end
        {90000, 0, 90000},     // length unknown: never finished
    };
    for (const auto& row : rows) {
        store.record(amy, row.position, row.duration);
        EXPECT_EQ(store.startPositionMs(amy, 180000), row.start) << row.position;
    }
    store.record(amy, 5000000, 5400000);
    store.record(amy, 60000, 5400000); // started over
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
    EXPECT_EQ(store.startPositionMs(amy, 180000), 0);
    store.record(amyPart2, 20000, 5400000);
    EXPECT_EQ(store.startPositionMs(amyPart2, 150000), 20000);
}

TEST_F(ResumeStoreTest, ADamagedOrUnreadableFileIsIgnoredAndReplaced)
{
    QDir().mkpath(dir.filePath(QStringLiteral("data")));
    const QByteArray damaged[] = {
        "{\"parts\":[{\"student\":\"100001\",\"lesson\":",              // cut short
        "\xff\xfe garbage \x00\x01",                                    // not text
        "[1, 2, 3]",                                                    // not ours
        "{\"parts\":[{\"student\":5,\"part\":[],\"position\":\"x\"}]}", // wrong types
    };
    for (const QByteArray& bytes : damaged) {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        ResumeStore store(path());
        EXPECT_EQ(store.startPositionMs(amy, 180000), 180000);
        EXPECT_TRUE(store.record(amy, 1000, 0));
        EXPECT_EQ(ResumeStore(path()).startPositionMs(amy, 0), 1000);
    }
    // A folder where the file should be: nothing read, nothing saved, no crash.
    QFile::remove(path());
    QDir().mkpath(path());
    ResumeStore blocked(path());
    EXPECT_FALSE(blocked.record(amy, 2000, 0));
    EXPECT_EQ(blocked.startPositionMs(amy, 0), 2000); // still kept for this run
}

} // namespace
