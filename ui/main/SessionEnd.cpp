#include "ui/main/SessionEnd.h"

#include "app/AppContext.h"
#include "net/HttpGetText.h"
#include "net/Replies.h"
#include "net/RequestKeys.h"
#include "net/ServerPages.h"
#include "platform/MessageBoxes.h"
#include "platform/MousePointer.h"
#include "platform/WaitOffThread.h"
#include "ui/Fonts.h"
#include "ui/Forms.h"
#include "ui/main/BrowseHooks.h"
#include "ui/main/ClassPanel.h"
#include "ui/main/DiskPanel.h"
#include "ui/main/FrmMain.h"
#include "ui/main/HandlerFailure.h"
#include "ui/main/LessonGrid.h"
#include "ui/main/LoginPanel.h"
#include "ui/widgets/PictureButton.h"
#include "ui/widgets/PicturePanel.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QTimer>
#include <QWindow>

namespace qk::ui {

namespace {
constexpr int kKeepAliveTicks = 10;
}

SessionEnd::SessionEnd(FrmMain& main, LessonGrid& grid, const BrowseHooks& hooks)
    : m_main(main)
    , m_grid(grid)
    , m_hooks(hooks)
{
    connect(main.lblPrevious(), &ClickLabel::clicked, this, &SessionEnd::lblPrevious_Click);
    connect(main.lblLogOut(), &ClickLabel::clicked, this, &SessionEnd::lblLogOut_Click);
    connect(main.Timer2(), &QTimer::timeout, this, &SessionEnd::Timer2_Timer);
    main.installEventFilter(this);
    // Nobody to log out and nowhere to go back to before a login: the two buttons stay in their
    // place, whole, but inactive (dimmed, off the Tab road) while the login panel shows.
    main.picLogin().installEventFilter(this);
    offerSessionButtons();
    // A close asked for while a server call waits is carried out once the reply is in; until then
    // the window says at once that it was taken.
    SetCloseDuringWaitNotice([this](QObject* window) {
        if (window == &m_main || window == static_cast<QObject*>(m_main.windowHandle()))
            m_endingNote = showClosingNote(QStringLiteral(u"正在結束…"));
    });
}

SessionEnd::~SessionEnd()
{
    SetCloseDuringWaitNotice({});
}

void SessionEnd::offerSessionButtons()
{
    const bool atLogin = !m_main.picLogin().isHidden();
    m_main.lblLogOut()->setEnabled(!atLogin);
    m_main.lblPrevious()->setEnabled(!atLogin);
}

bool SessionEnd::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &m_main && event->type() == QEvent::Close)
        Form_Unload();
    if (watched == &m_main.picLogin() &&
        (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent))
        offerSessionButtons();
    return QObject::eventFilter(watched, event);
}

void SessionEnd::lblPrevious_Click()
{
    lblMain_Click();
}

void SessionEnd::lblMain_Click()
{
    if (m_main.context().state.stuSN.isEmpty()) {
        m_main.picLogin().show();
        m_main.picClass().hide();
        m_main.picDisk().hide();
        hideWatermark();
        return;
    }
    // Going home ends the lesson: no video plays on behind the class panel.
    if (playerOpen()) {
        if (m_main.context().services.boxes.show(QStringLiteral("這樣會結束正在播放的影片, 確定要回首頁?"),
                                                 platform::BoxIcon::Question,
                                                 platform::BoxButtons::OkCancel) == platform::BoxAnswer::Cancel)
            return;
        ignoringFailure(m_hooks.closePlayers);
    }
    if (!runReportingFailure(m_main.context().services, [this] { goHome(); }))
        return;

    sendPendingEndRecord(true);
}

void SessionEnd::goHome()
{
    // Back to where the student chose the lesson: its page, and the keyboard on its row, so that
    // the next lesson is one key away. The page shown and the page the paging buttons step from
    // must agree.
    const std::optional<LessonGrid::Place> place =
        m_main.picDisk().isVisibleTo(&m_main) ? m_grid.openedPlace() : std::nullopt;
    const int page = place && place->page <= m_grid.pageCount() ? place->page : 1;
    m_main.fields().currentPage = page;
    m_grid.ShowLessonPage(page);
    m_main.picClass().show();
    m_main.picLogin().hide();
    m_main.picDisk().hide();
    if (place && page == place->page && place->row < m_main.picClass().rowCount()) {
        QWidget* row = m_main.picClass().lblGoSee(place->row);
        if (!row->isHidden())
            row->setFocus(Qt::OtherFocusReason);
    }
}

void SessionEnd::lblLogOut_Click()
{
    if (m_main.context().services.boxes.show(QStringLiteral("確定要登出?"), platform::BoxIcon::Question,
                                             platform::BoxButtons::OkCancel) == platform::BoxAnswer::Cancel)
        return;
    if (playerOpen())
        ignoringFailure(m_hooks.closePlayers);
    sendPendingEndRecord(false);

    // The next student at this computer must not see this student's lessons or points, nor find
    // the classes' identifiers or the last signed address in the program.
    m_main.context().state.session.forgetStudent();
    m_grid.setLessons({});
    m_grid.chkShowOK_Click();
    m_main.picClass().lblPoint()->clear();
    m_main.picClass().setNoPointsNote({});
    m_main.picClass().setNoClassNote({});

    runReportingFailure(m_main.context().services, [this] {
        if (m_hooks.resetToLogin)
            m_hooks.resetToLogin();
    });
}

void SessionEnd::Form_Unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;

    m_main.Timer2()->stop();
    if (m_main.context().state.session.pendingEnd)
        sendEndRecordAtClosing();

    ignoringFailure([this] {
        if (m_hooks.closePlayers)
            m_hooks.closePlayers();
    });
    ignoringFailure([this] {
        if (m_hooks.unloadOtherWindows)
            m_hooks.unloadOtherWindows();
    });

    if (surveyDue() && m_hooks.offerSurvey)
        ignoringFailure([this] { m_hooks.offerSurvey(m_main.context().state.stuSN); });
}

void SessionEnd::sendEndRecordAtClosing()
{
    // A slow school server can hold the close for up to the request's time limit: the window keeps
    // painting meanwhile and says why it has not gone yet.
    m_endingNote.reset();
    const std::unique_ptr<QLabel> note = showClosingNote(QStringLiteral("正在送出結束紀錄…"));
    Services& services = m_main.context().services;
    services.pointer.set(platform::Pointer::Hourglass);
    sendPendingEndRecord(false);
    services.pointer.set(platform::Pointer::Default);
}

std::unique_ptr<QLabel> SessionEnd::showClosingNote(const QString& text)
{
    auto note = std::make_unique<QLabel>(text, m_main.clientArea());
    note->setObjectName(QStringLiteral("lblClosingNote"));
    note->setAlignment(Qt::AlignCenter);
    note->setFont(windowsFont(kaiFamily(), 20.25, true));
    note->setStyleSheet(QStringLiteral("QLabel { background: rgb(255, 255, 192); color: rgb(0, 0, 128);"
                                       " border: 2px solid rgb(0, 0, 128); padding: 16px 32px; }"));
    note->adjustSize();
    const QRect area = m_main.clientArea()->rect();
    note->move(area.center() - note->rect().center());
    note->show();
    note->raise();
    return note;
}

bool SessionEnd::surveyDue() const
{
    const AppState& state = m_main.context().state;
    return state.edition.surveyAtClose && !state.stuSN.isEmpty() && !state.inClassEdition && m_videoOpened &&
           !m_closingForRestart;
}

void SessionEnd::Timer2_Timer()
{
    if (!m_main.picPlayer()->isVisible() && !playerOpen())
        return;
    int& ticks = m_main.context().state.session.keepAliveTicks;
    ++ticks;
    if (ticks % kKeepAliveTicks != 0)
        return;
    ticks = 0;
    ignoringFailure([this] {
        Services& services = m_main.context().services;
        net::HttpGetText(services.http,
                         net::pages::keepSession(m_main.fields().mediaHost, net::RequestKey(services.random)));
    });
}

bool SessionEnd::playerOpen() const
{
    return m_hooks.isPlayerOpen && m_hooks.isPlayerOpen();
}

void SessionEnd::sendPendingEndRecord(bool alsoToMedia)
{
    // Taken before sending: whatever happens on the wire, this record never goes out twice, and
    // one that could not be sent now would only record a wrong end time later.
    const std::optional<EndRecord> record = m_main.context().state.session.takePendingEnd();
    if (!record)
        return;
    Services& services = m_main.context().services;
    ignoringFailure([&] { net::HttpGetText(services.http, record->schoolAddress); });
    if (!alsoToMedia)
        return;
    ignoringFailure([&] { net::HttpGetText(services.http, record->mediaAddress); });
}

void SessionEnd::hideWatermark()
{
    ignoringFailure([this] { m_main.forms().hideWatermarks(); });
}

} // namespace qk::ui
