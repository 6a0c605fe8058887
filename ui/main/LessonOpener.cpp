/*
 * Opens the lesson behind a clicked watch button on the class panel. The grid's row record is
 * copied into the session's opened lesson, and the school server's disk list fills the disk slots.
 * Then come the media server's keep-alive, the video check hook and the cost reply with the
 * student's confirmation. Only after all of these pass does the window move from the class panel
 * to the disk panel and send the start records, leaving an end record pending in the session.
 * Every request goes through get with a fresh key(), and every box goes through say, which hands
 * the student the arrow pointer and brings the hourglass back afterwards.
 */
#include "ui/main/LessonOpener.h"

#include "app/AppContext.h"
#include "app/Version.h"
#include "net/HttpGetText.h"
#include "net/Replies.h"
#include "net/RequestKeys.h"
#include "net/ServerPages.h"
#include "platform/Error.h"
#include "platform/MousePointer.h"
#include "platform/RandomSource.h"
#include "platform/WaitOffThread.h"
#include "ui/main/BrowseHooks.h"
#include "ui/main/ClassBrowser.h"
#include "ui/main/ClassPanel.h"
#include "ui/main/DiskPanel.h"
#include "ui/main/FrmMain.h"
#include "ui/main/HandlerFailure.h"
#include "ui/main/LessonGrid.h"
#include "ui/main/LoginPanel.h"
#include "ui/widgets/ClickLabel.h"
#include "ui/widgets/PictureButton.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace qk::ui {

namespace {
const QString kBreak = QStringLiteral("<br/>");
const QString kReadError = QStringLiteral("讀取資料發生錯誤");
} // namespace

LessonOpener::LessonOpener(FrmMain& main, LessonGrid& grid, ClassBrowser& classes, const BrowseHooks& hooks)
    : m_main(main)
    , m_grid(grid)
    , m_classes(classes)
    , m_hooks(hooks)
{
    // The class panel reports the row of the clicked watch button on the page drawn last, and that
    // row index is what lessonInRow looks up.
    connect(&main.picClass(), &ClassPanel::lblGoSeeClicked, this, &LessonOpener::lblGoSee_Click);
}

void LessonOpener::lblGoSee_Click(int index)
{
    // openLesson runs inside runReportingFailure with the services, so what it throws, such as the
    // Error for a missing video check, goes there rather than out of the slot.
    runReportingFailure(m_main.context().services, [this, index] { openLesson(index); });
}

void LessonOpener::openLesson(int index)
{
    AppContext& context = m_main.context();
    const AppState& state = context.state;
    Session& session = context.state.session;
    DiskPanel& diskPanel = m_main.picDisk();

    // All slots are hidden first, so a lesson with fewer disks than the one before shows none of
    // the old slots.
    hideDisks();
    // Another lesson's disks are no longer the ones shown, whatever comes of this one.
    session.opened.reset();
    // A row without a watch button yields nothing, and only the error box follows; session.opened
    // has already been reset.
    const std::optional<LessonRecord> record = m_grid.lessonInRow(index);
    if (!record) {
        say(kReadError, platform::BoxIcon::Error);
        return;
    }
    OpenedLesson lesson;
    // With no class selected, inClass stays default, and its empty name later captions the disk
    // panel.
    if (const ClassEntry* chosen = session.selected())
        lesson.inClass = *chosen;
    lesson.classId = record->classId;
    lesson.movieId = record->movieId;
    lesson.flag = record->status;
    lesson.title = record->title;
    // session.opened is set before the disk list is read, because AddLessonDisk writes each disk
    // name into session.opened.
    session.opened = lesson;

    context.services.random.reseedFromClock();
    // fillDisks is false for an empty reply, for an invalid item (after its error box) and for a
    // reply made only of empty pieces.
    const bool disksReady =
        fillDisks(get(net::pages::movieList(state.serverHost, state.webCustNo, state.stuSN, session.requestPassword,
                                            lesson.movieId, lesson.classId, key())));

    // The media server is asked even when the disk list already failed: its own message may follow.
    if (!CheckMediaServer()) {
        say(QStringLiteral("無法連線到影片伺服器"), platform::BoxIcon::Information);
        return;
    }
    // This return is silent: AddLessonDisk has already shown the error box for an invalid item,
    // and an empty reply shows none.
    if (!disksReady)
        return;
    // Without the hook the lesson cannot be checked, so this is an Error for runReportingFailure
    // rather than a box.
    if (!m_hooks.checkLessonVideos)
        throw Error(QStringLiteral("無法檢查影片檔案"));
    if (!m_hooks.checkLessonVideos()) {
        say(QStringLiteral("FTP沒有這堂課的影片"), platform::BoxIcon::Information);
        return;
    }

    const QString cost = get(net::pages::checkPoint(state.serverHost, state.webCustNo, state.stuSN,
                                                    session.requestPassword, lesson.movieId, lesson.classId, key()));
    // confirmCost may turn the local lesson's flag into "1" for a free lesson; only that flag is
    // carried into session.opened below.
    if (!confirmCost(cost, lesson))
        return;
    // The disks stay as the checks left them (a disk found as ".mkv" keeps that name).
    if (session.opened)
        session.opened->flag = lesson.flag;

    diskPanel.lblDiskGroup()->setText(lesson.inClass.name);
    diskPanel.lblDiskWeek()->setText(lesson.title);
    // The page and row are remembered so that going back from the disks can redraw the same page.
    m_grid.rememberOpened(index);
    m_main.picClass().hide();
    diskPanel.show();

    context.services.random.reseedFromClock();
    // The in-class edition sends no start records and uses the cost reply; other editions use the
    // media server's start reply. Either way, only "1" reloads the class points.
    const QString lastReply = state.inClassEdition ? cost : recordStart(lesson);
    if (lastReply == u"1")
        m_classes.LoadClassPoints();
}

bool LessonOpener::fillDisks(const QString& reply)
{
    // An empty reply has no disks and shows no box.
    if (reply.isEmpty())
        return false;
    // A reply without a break is one item, and it goes to slot 0.
    if (!reply.contains(kBreak))
        return AddLessonDisk(0, reply);

    // Positions count the empty pieces too: an empty piece leaves its slot hidden.
    const QStringList pieces = reply.split(kBreak);
    bool filled = false;
    for (qsizetype k = 0; k < pieces.size(); ++k) {
        if (pieces.at(k).isEmpty())
            continue;
        // The first invalid item stops the loop, and slots filled before it stay shown.
        if (!AddLessonDisk(static_cast<int>(qMin<qsizetype>(k, DiskPanel::kDiskCount)), pieces.at(k)))
            return false;
        filled = true;
    }
    // Still false when every piece was empty, as for "<br/>" alone.
    return filled;
}

bool LessonOpener::AddLessonDisk(int k, const QString& item)
{
    const QStringList fields = net::SplitFields(item);
    // An item needs at least three fields with a numeric second one. For example "x,12,y" becomes
    // the disk name "12.mp4".
    if (fields.size() < 3 || !net::IsNumeric(fields.at(1))) {
        say(kReadError, platform::BoxIcon::Error);
        return false;
    }
    // k is checked even after a valid item, since fillDisks passes kDiskCount for pieces past the
    // last slot.
    if (k >= 0 && k < DiskPanel::kDiskCount) {
        DiskPanel& panel = m_main.picDisk();
        Session& session = m_main.context().state.session;
        if (!session.opened)
            session.opened.emplace();
        session.opened->setDisk(k, fields.at(1) + u".mp4");
        panel.imgDisk(k)->show();
        panel.lblDisk(k)->show();
    }
    return true;
}

bool LessonOpener::CheckMediaServer()
{
    // The keep-alive goes to the media host from the main fields, not to the school's serverHost.
    return get(net::pages::keepSession(m_main.fields().mediaHost, key())) == u"1";
}

bool LessonOpener::confirmCost(const QString& costReply, OpenedLesson& lesson)
{
    using platform::BoxAnswer;
    using platform::BoxButtons;
    using platform::BoxIcon;
    // Any reply other than "1", empty included, is taken as a free make-up. After the student
    // agrees, the flag becomes "1".
    if (costReply != u"1") {
        if (say(QStringLiteral("補這堂課不扣點，確定要補課?"), BoxIcon::Question, BoxButtons::OkCancel) ==
            BoxAnswer::Cancel)
            return false;
        lesson.flag = QStringLiteral("1");
        return true;
    }

    // An unknown point count counts as 0.
    std::optional<int>& known = m_main.context().state.session.points;
    const int points = known.value_or(0);
    if (points <= 0) {
        say(u"點數不足, 無法補課, 請洽" + m_main.context().state.edition.contactLine, BoxIcon::Information);
        // Outside the in-class edition, no points ends the opening. The in-class edition shows the
        // note and still asks for confirmation.
        if (!m_main.context().state.inClassEdition)
            return false;
    }
    if (say(QStringLiteral("補這堂課將扣 1 點，確定要補課?"), BoxIcon::Question, BoxButtons::OkCancel) ==
        BoxAnswer::Cancel)
        return false;
    // The caption keeps the old number until the server's own count is fetched again.
    known = points - 1;
    return true;
}

QString LessonOpener::recordStart(const OpenedLesson& lesson)
{
    AppContext& context = m_main.context();
    AppState& state = context.state;
    const QString& password = state.session.requestPassword;
    // Both end URLs share one key and the lesson's final flag. They are stored as the session's
    // pendingEnd for the close to send.
    const auto prepareEndRecord = [&] {
        // One record, kept for each server that keeps viewing records: the same page and values,
        // each at its own server.
        const QString endKey = key();
        state.session.pendingEnd =
            EndRecord{net::pages::saveStuLogoutSchool(state.serverHost, state.webCustNo, state.stuSN, password,
                                                      lesson.movieId, lesson.classId, lesson.flag, endKey),
                      net::pages::saveStuLogoutSchool(m_main.fields().mediaHost, state.webCustNo, state.stuSN, password,
                                                      lesson.movieId, lesson.classId, lesson.flag, endKey)};
    };
    try {
        get(net::pages::saveStuLoginSchool(state.serverHost, state.webCustNo, state.stuSN, password, lesson.movieId,
                                           lesson.classId, lesson.flag, key()));
    } catch (const WaitInterrupted&) {
        // The start record went out and the program is closing: the close must send its end.
        prepareEndRecord();
        // The interruption is rethrown after the end record is prepared, so the closing still
        // stops this opening.
        throw;
    }
    prepareEndRecord();
    // The media server's start reply is returned; openLesson compares it with "1".
    return get(net::pages::saveStuLoginMedia(m_main.fields().mediaHost, state.stuSN, lesson.movieId, lesson.classId,
                                             lesson.flag, versionText(), state.custCode, key()));
}

void LessonOpener::hideDisks()
{
    DiskPanel& panel = m_main.picDisk();
    // Both the picture and the label of every slot are hidden, from 0 to kDiskCount - 1.
    for (int k = 0; k < DiskPanel::kDiskCount; ++k) {
        panel.imgDisk(k)->hide();
        panel.lblDisk(k)->hide();
    }
}

platform::BoxAnswer LessonOpener::say(const QString& text, platform::BoxIcon icon, platform::BoxButtons buttons)
{
    // The student reads and answers with the arrow; the work after an answer shows the hourglass again.
    Services& services = m_main.context().services;
    services.pointer.set(platform::Pointer::Default);
    const platform::BoxAnswer answer = services.boxes.show(text, icon, buttons);
    services.pointer.set(platform::Pointer::Hourglass);
    return answer;
}

QString LessonOpener::get(const QString& url)
{
    return net::HttpGetText(m_main.context().services.http, url);
}

QString LessonOpener::key()
{
    return net::RequestKey(m_main.context().services.random);
}

} // namespace qk::ui
