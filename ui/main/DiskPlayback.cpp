/*
 * Turns clicks on the disk panel into playback. imgDisk_Click copies the opened lesson's disks,
 * from the clicked slot onward, into a LessonParts value. playPart starts that part in the chosen
 * player through runReportingFailure. It hands the player closures to replay the part or play the
 * next one, and these call playPart again with the same copy. A started part marks a video as
 * opened for SessionEnd and returns the focus to its disk picture. The two player captions only
 * check their radio buttons.
 */
#include "ui/main/DiskPlayback.h"

#include "app/AppContext.h"
#include "app/ResumeStore.h"
#include "net/Replies.h"
#include "platform/MousePointer.h"
#include "ui/Forms.h"
#include "ui/main/ClassPanel.h"
#include "ui/main/DiskPanel.h"
#include "ui/main/FrmMain.h"
#include "ui/main/HandlerFailure.h"
#include "ui/main/SessionEnd.h"
#include "ui/playback/FrmFlashPlayer.h"
#include "ui/playback/FrmWMPPlayer.h"
#include "ui/playback/LessonVideos.h"
#include "ui/widgets/ClickLabel.h"
#include "ui/widgets/PictureButton.h"

#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QRadioButton>

namespace qk::ui {

namespace {
constexpr int kDiskSlots = 10;
}

DiskPlayback::DiskPlayback(FrmMain& main, SessionEnd& sessionEnd)
    : m_main(main)
    , m_sessionEnd(sessionEnd)
{
    DiskPanel& disk = main.picDisk();
    connect(&disk, &DiskPanel::imgDiskClicked, this, &DiskPlayback::imgDisk_Click);
    connect(disk.lblWMP(), &ClickLabel::clicked, this, &DiskPlayback::lblWMP_Click);
    connect(disk.lblFlash(), &ClickLabel::clicked, this, &DiskPlayback::lblFlash_Click);
}

DiskPlayback::~DiskPlayback() = default;

bool DiskPlayback::CheckLessonVideos()
{
    Session& session = m_main.context().state.session;
    if (!session.opened)
        return false;
    QList<VideoDisk> shown;
    for (const LessonDisk& disk : session.opened->disks)
        shown.append({disk.slot, disk.fileName});
    Services& services = m_main.context().services;
    const auto rename = [&session](int slot, const QString& fileName) {
        // Checked again each time the callback runs, not only at the top of this method.
        if (session.opened)
            session.opened->setDisk(slot, fileName);
    };
    return qk::ui::CheckLessonVideos(shown, session.opened->inClass.identifier, m_main.context().state,
                                     m_main.fields().mediaHost, services.http, services.random, rename);
}

void DiskPlayback::imgDisk_Click(int index)
{
    if (index < 0 || index >= kDiskSlots)
        return;
    const std::optional<OpenedLesson>& opened = m_main.context().state.session.opened;
    // An index beyond the ten slots, or a slot with no disk, does nothing.
    if (!opened || opened->diskInSlot(index) == nullptr)
        return;
    // The lesson's disks after the one clicked are its next parts.
    LessonParts lesson;
    lesson.lessonKey = opened->resumeKey();
    lesson.classIdentifier = opened->inClass.identifier;
    lesson.mediaPlayer = m_main.picDisk().optWMP()->isChecked();
    lesson.title = opened->title;
    for (const LessonDisk& disk : opened->disks) {
        // Example: with disks in slots 0 to 3, a click on slot 2 gives firstNumber 3 and count 4,
        // with the files of slots 2 and 3 and disk numbers 3 and 4.
        if (disk.slot < index)
            ++lesson.firstNumber;
        ++lesson.count;
        if (disk.slot >= index) {
            lesson.files.append(disk.fileName);
            lesson.disks.append(disk.slot + 1);
        }
    }
    playPart(lesson, 0);
}

void DiskPlayback::playPart(const LessonParts& lesson, int part)
{
    // A part plays as a click on its disk would, with a freshly signed address: again after a dropped
    // connection, or next after the end of the one before.
    const auto playing = [self = QPointer<DiskPlayback>(this), lesson](int which) {
        // The closure holds its own copy of lesson and does nothing once this DiskPlayback has
        // been destroyed.
        return [self, lesson, which] {
            if (!self.isNull())
                self->playPart(lesson, which);
        };
    };
    PartLinks links;
    links.lessonKey = lesson.lessonKey;
    links.replay = playing(part);
    // Only a part with a later file gets playNext: in the example above, part 0 has one and part 1
    // has none.
    if (part + 1 < lesson.files.size())
        links.playNext = playing(part + 1);
    links.lessonTitle = lesson.title;
    links.partNumber = lesson.firstNumber + part;
    links.partCount = lesson.count;
    links.diskNumber = lesson.disks.at(part);
    const bool started = runReportingFailure(m_main.context().services, [&] {
        PlayLessonDisk(
            m_main.forms(), m_main.fields().mediaHost, lesson.classIdentifier, lesson.files.at(part),
            lesson.mediaPlayer, [](const QString&) {}, links);
    });
    // The pointer returns to the default whether or not the player started.
    m_main.context().services.pointer.set(platform::Pointer::Default);
    if (started)
        m_sessionEnd.markVideoOpened();
    // When the player closes, the keyboard comes back to the part that played last (a next part
    // too), not to the disk first clicked.
    DiskPanel& panel = m_main.picDisk();
    // Disk numbers count from 1, so slot = number - 1, and the range check keeps imgDisk's at() in
    // bounds.
    const int slot = lesson.disks.at(part) - 1;
    if (started && slot >= 0 && slot < DiskPanel::kDiskCount && panel.isVisibleTo(&m_main) &&
        panel.imgDisk(slot)->isVisibleTo(&m_main))
        panel.imgDisk(slot)->setFocus(Qt::OtherFocusReason);
}

void DiskPlayback::lblWMP_Click()
{
    m_main.picDisk().optWMP()->setChecked(true);
}

void DiskPlayback::lblFlash_Click()
{
    m_main.picDisk().optFlash()->setChecked(true);
}

} // namespace qk::ui
