#include "platform/FileReplace.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using qk::test::readFile;
using qk::test::writeFile;

class FileReplace : public ::testing::Test {
protected:
    QString path(const char16_t* name) const { return dir.filePath(QString::fromUtf16(name)); }
    QStringList entries() const
    {
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    QTemporaryDir dir;
};

} // namespace

TEST_F(FileReplace, ReplacesTheTargetWithTheSourceBytesAndPermissions)
{
    const QByteArray big(300000, 'x'); // more than one chunk
    writeFile(path(u"Appu"), big + "end");
    writeFile(path(u"App"), "old");
    QFile::setPermissions(path(u"Appu"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    ASSERT_TRUE(qk::platform::replaceFile(path(u"Appu"), path(u"App")));
    EXPECT_EQ(readFile(path(u"App")), big + "end");
#if !defined(Q_OS_WIN) // Windows has no execute permission; Qt derives it from the name's suffix there
    EXPECT_TRUE(QFile::permissions(path(u"App")) & QFile::ExeOwner);
#endif
    EXPECT_EQ(entries(), (QStringList{QStringLiteral("App"), QStringLiteral("Appu")})); // no temporary left
}

TEST_F(FileReplace, AFailedCopyLeavesNothingBehindAndChangesNothing)
{
    writeFile(path(u"Appu"), "new");
    // Tests run as root, so permissions stop nothing: a non-empty directory can never be replaced.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("App/inside")));
    EXPECT_FALSE(qk::platform::replaceFile(path(u"Appu"), path(u"App")));
    EXPECT_TRUE(QFileInfo(path(u"App")).isDir());

    EXPECT_FALSE(qk::platform::replaceFile(path(u"missing"), path(u"Other")));
    EXPECT_FALSE(QFile::exists(path(u"Other")));
    EXPECT_FALSE(qk::platform::replaceFile(path(u"Appu"), path(u"no-such-folder/App")));
    EXPECT_EQ(entries(), (QStringList{QStringLiteral("App"), QStringLiteral("Appu")}));
}
