#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

namespace qk::ui {

class FrmMain;
class SessionEnd;

// The disk panel's side of playback: a click on a disk (picture or caption) signs that disk's
// address and starts the chosen player; the two captions choose the player; and the video-file
// check that opening a lesson asks for reads the panel's shown disks.
class DiskPlayback final : public QObject {
    Q_OBJECT
public:
    DiskPlayback(FrmMain& main, SessionEnd& sessionEnd);
    ~DiskPlayback() override;
    DiskPlayback(const DiskPlayback&) = delete;
    DiskPlayback& operator=(const DiskPlayback&) = delete;

    bool CheckLessonVideos();
    void imgDisk_Click(int index);
    void lblWMP_Click();
    void lblFlash_Click();

private:
    // The lesson's parts from the one clicked on, as the panel showed them at the click: a replay or
    // the next part plays from these even after the student has opened another lesson meanwhile.
    struct LessonParts {
        QString lessonKey;
        QString classIdentifier;
        bool mediaPlayer = true;
        QStringList files;
        QString title;       // as the disk panel names the lesson
        int firstNumber = 1; // of the first of `files` among the lesson's parts, from 1
        int count = 0;       // the lesson's parts
        QList<int> disks;    // each of `files`' disk number (1 for 第一片), as its caption names it
    };
    void playPart(const LessonParts& lesson, int part);

    FrmMain& m_main;
    SessionEnd& m_sessionEnd;
};

} // namespace qk::ui
