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
#include "ui/widgets/Tag.h"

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

QString DiskPlayback::selectedClassIdentifier() const
{
    const int index = m_main.picClass().cmbClass()->currentIndex();
    return index < 0 ? QString() : m_main.cmbClassID()->itemText(index);
}

bool DiskPlayback::CheckLessonVideos()
{
    DiskPanel& disk = m_main.picDisk();
    QList<VideoDisk> shown;
    for (int i = 0; i < kDiskSlots; ++i)
        if (!disk.imgDisk(i)->isHidden()) // the panel itself is still hidden at this point
            shown.append({i, tagOf(disk.imgDisk(i))});
    Services& services = m_main.context().services;
    return qk::ui::CheckLessonVideos(
        shown, selectedClassIdentifier(), m_main.context().state, m_main.fields().mediaHost, services.http,
        services.random, [&disk](int index, const QString& fileName) { setTag(disk.imgDisk(index), fileName); });
}

void DiskPlayback::imgDisk_Click(int index)
{
    if (index < 0 || index >= kDiskSlots)
        return;
    // The shown disks after the one clicked are the lesson's next parts.
    DiskPanel& disk = m_main.picDisk();
    LessonParts lesson;
    lesson.lessonKey = openedLessonKey();
    lesson.classIdentifier = selectedClassIdentifier();
    lesson.mediaPlayer = disk.optWMP()->isChecked();
    lesson.title = disk.lblDiskWeek()->text();
    for (int i = 0; i < kDiskSlots; ++i) {
        const bool shown = i == index || !disk.imgDisk(i)->isHidden();
        if (shown && i < index)
            ++lesson.firstNumber;
        if (shown)
            ++lesson.count;
        if (shown && i >= index) {
            lesson.files.append(tagOf(disk.imgDisk(i)));
            lesson.disks.append(i + 1);
        }
    }
    playPart(lesson, 0);
}

void DiskPlayback::playPart(const LessonParts& lesson, int part)
{
    // A part plays as a click on its disk would, with a freshly signed address: again after a dropped
    // connection, or next after the end of the one before.
    const auto playing = [self = QPointer<DiskPlayback>(this), lesson](int which) {
        return [self, lesson, which] {
            if (!self.isNull())
                self->playPart(lesson, which);
        };
    };
    PartLinks links;
    links.lessonKey = lesson.lessonKey;
    links.replay = playing(part);
    if (part + 1 < lesson.files.size())
        links.playNext = playing(part + 1);
    links.lessonTitle = lesson.title;
    links.partNumber = lesson.firstNumber + part;
    links.partCount = lesson.count;
    links.diskNumber = lesson.disks.at(part);
    const bool started = runReportingFailure(m_main.context().services, [&] {
        PlayLessonDisk(
            m_main.forms(), m_main.fields().mediaHost, lesson.classIdentifier, lesson.files.at(part),
            lesson.mediaPlayer, [this](const QString& address) { m_main.lblmovie()->setText(address); }, links);
    });
    m_main.context().services.pointer.set(platform::Pointer::Default);
    if (started)
        m_sessionEnd.markVideoOpened();
}

QString DiskPlayback::openedLessonKey() const
{
    // The open lesson is the grid row whose title the disk panel shows; its watch button keeps
    // the lesson's record.
    const QString title = m_main.picDisk().lblDiskWeek()->text();
    ClassPanel& panel = m_main.picClass();
    for (int row = 0; row < panel.rowCount(); ++row) {
        const QStringList fields = net::SplitFields(tagOf(panel.lblGoSee(row)));
        if (panel.lblWeek(row)->text() == title && fields.size() >= 3)
            return lessonKey(fields.at(1), fields.at(2));
    }
    return {};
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
