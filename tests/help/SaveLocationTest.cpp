/*
 * Checks the save-location helpers: saveStartPath, which picks the path a save dialog opens on;
 * windowsProgramNote, which warns that a download runs only on Windows; and, outside Windows, that
 * this note stays readable in the real dialog. The contrast test drives the modal dialog from a
 * polling timer, which measures the drawn note and then closes the dialog so that choose()
 * returns.
 */
#include "ui/help/SaveLocation.h"

#include "support/Contrast.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// Each case pairs a suggested path with the expected start: the suggestion is kept when its folder
// exists; otherwise the same file name goes in the home folder.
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
    // The home folder is passed in, so the results do not depend on the real home of the machine
    // running the test.
    for (const auto& c : cases)
        EXPECT_EQ(qk::ui::saveStartPath(c.suggested, home.path()), c.start) << c.suggested.toStdString();
}

TEST(SaveLocation, SaysTheDownloadsAreWindowsPrograms)
{
#if defined(Q_OS_WIN)
    EXPECT_TRUE(qk::ui::windowsProgramNote(u"TeamViewerQS.exe"_s).isEmpty());
#else
    // The upper-case extension checks that the extension is matched without regard to case.
    for (const QString& name : {u"TeamViewerQS.exe"_s, u"STANDARD_Codecs_v388.EXE"_s}) {
        const QString note = qk::ui::windowsProgramNote(name);
        EXPECT_TRUE(note.contains(name)) << note.toStdString();
        EXPECT_TRUE(note.contains(u"Windows"_s));
    }
    // A file that is not a program gets no note.
    EXPECT_TRUE(qk::ui::windowsProgramNote(u"notes.txt"_s).isEmpty());
#endif
}

#if !defined(Q_OS_WIN)
// The note is read in the dialog as drawn: its darkest (fully covered) pixels against the dialog's
// background beside them.
TEST(SaveLocation, TheNoteStandsOutFromTheDialog)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    double ratio = 0;
    bool seen = false;
    auto* poll = new QTimer();
    poll->setInterval(10);
    // Polls every 10 ms until a modal dialog containing the note label appears, then stops and
    // deletes itself so that it measures only once.
    QObject::connect(poll, &QTimer::timeout, poll, [&ratio, &seen, poll] {
        QWidget* modal = QApplication::activeModalWidget();
        auto* note = modal ? modal->findChild<QLabel*>(u"windowsProgramNote"_s) : nullptr;
        if (note == nullptr)
            return;
        poll->stop();
        poll->deleteLater();
        seen = true;
        const QImage drawn = note->grab().toImage();
        // The bottom-right pixel is taken as the background beside the text.
        const QColor behind = drawn.pixelColor(drawn.width() - 1, drawn.height() - 1);
        QColor darkest = behind;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                if (qk::test::relativeLuminance(drawn.pixelColor(x, y)) < qk::test::relativeLuminance(darkest))
                    darkest = drawn.pixelColor(x, y);
        ratio = qk::test::contrastRatio(darkest, behind);
        modal->close();
    });
    poll->start();
    // Blocks in the dialog's modal loop until the poll closes it.
    qk::ui::DialogSaveLocation().choose(nullptr, home.filePath(u"TeamViewerQS.exe"_s));
    // Checked before the ratio, because a note that never appeared would leave the ratio at its
    // initial 0.
    ASSERT_TRUE(seen);
    EXPECT_GE(ratio, 4.5);
}
#endif

} // namespace
