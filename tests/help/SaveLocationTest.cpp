#include "ui/help/SaveLocation.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

TEST(SaveLocation, OpensInTheDownloadFolderOrElseTheHomeFolder)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    ASSERT_TRUE(QDir(home.path()).mkdir(u"Downloads"_s));
    const QString downloads = home.filePath(u"Downloads"_s);
    struct {
        QString suggested;
        QString start;
    } const cases[] = {
        {downloads + u"/TeamViewerQS.exe"_s, downloads + u"/TeamViewerQS.exe"_s},
        {home.filePath(u"下載/STANDARD_Codecs_v388.exe"_s), home.filePath(u"STANDARD_Codecs_v388.exe"_s)},
        {u"/nonexistent-folder/TeamViewerQS.exe"_s, home.filePath(u"TeamViewerQS.exe"_s)},
        // A relative path names the working folder, which is exactly what must not be used.
        {u"no-such-folder/TeamViewerQS.exe"_s, home.filePath(u"TeamViewerQS.exe"_s)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(qk::ui::saveStartPath(c.suggested, home.path()), c.start) << c.suggested.toStdString();
}

TEST(SaveLocation, SaysTheDownloadsAreWindowsPrograms)
{
#if defined(Q_OS_WIN)
    EXPECT_TRUE(qk::ui::windowsProgramNote(u"TeamViewerQS.exe"_s).isEmpty());
#else
    for (const QString& name : {u"TeamViewerQS.exe"_s, u"STANDARD_Codecs_v388.EXE"_s}) {
        const QString note = qk::ui::windowsProgramNote(name);
        EXPECT_TRUE(note.contains(name)) << note.toStdString();
        EXPECT_TRUE(note.contains(u"Windows"_s));
    }
    EXPECT_TRUE(qk::ui::windowsProgramNote(u"notes.txt"_s).isEmpty());
#endif
}

} // namespace
