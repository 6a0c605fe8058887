/*
 * Runs the student login from the login panel's OK button or from the credential fields' own
 * request. The typed number and the prepared password go to the server. A "-1" reply or a length
 * mismatch counts toward the credentials' lock-out, or gives the in-class edition a correction
 * login. A reply starting with "1" may carry the student name. On success the session's class list
 * and combo box are refilled, the login panel gives way to the class panel, and the combo's first
 * entry is selected as one real change.
 */
#include "ui/main/LoginFlow.h"

#include "app/AppContext.h"
#include "net/HttpGetText.h"
#include "net/Replies.h"
#include "net/RequestKeys.h"
#include "net/ServerPages.h"
#include "platform/Clock.h"
#include "platform/Error.h"
#include "platform/MessageBoxes.h"
#include "platform/MousePointer.h"
#include "platform/WaitOffThread.h"
#include "ui/Forms.h"
#include "ui/main/ClassBrowser.h"
#include "ui/main/ClassPanel.h"
#include "ui/main/FrmMain.h"
#include "ui/main/LoginPanel.h"
#include "ui/widgets/PictureButton.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace qk::ui {

namespace {
const QString kWrongEntryReply = QStringLiteral("-1");
const QString kCorrectionMarker = QStringLiteral("</col>");
} // namespace

LoginFlow::LoginFlow(FrmMain& window)
    : m_window(window)
    , m_credentials(window)
{
    connect(window.picLogin().cmdOK(), &ClickLabel::clicked, this, &LoginFlow::cmdOK_Click);
    // Both triggers run the same handler, so a login requested from the fields goes through the
    // same error handling as the button.
    connect(&m_credentials, &CredentialEntry::loginRequested, this, &LoginFlow::cmdOK_Click);
}

LoginFlow::~LoginFlow() = default;

void LoginFlow::cmdOK_Click()
{
    QString failure;
    Services& services = m_window.context().services;
    // login returns normally for every outcome it handles itself, wrong entries included. Only
    // thrown errors reach the box below.
    try {
        login();
        return;
    } catch (const WaitInterrupted&) {
        // The program is closing: the login just ends, the close follows.
        services.pointer.set(platform::Pointer::Default);
        return;
    } catch (const Error& error) {
        failure = error.description();
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    // The hourglass comes down before the box, so the student answers it with the arrow.
    services.pointer.set(platform::Pointer::Default);
    services.boxes.show(failure, platform::BoxIcon::Error);
}

void LoginFlow::login()
{
    AppContext& context = m_window.context();
    AppState& state = context.state;
    LoginPanel& panel = m_window.picLogin();
    platform::MousePointer& pointer = context.services.pointer;

    // A number of the wrong length counts as a failed login with no request sent and no hourglass
    // shown.
    if (panel.txtSN()->text().size() != state.snLength) {
        m_credentials.CountFailedLogin();
        return;
    }
    pointer.set(platform::Pointer::Hourglass);
    // The number is stored before the request; the class list and later lesson requests read it
    // from the state.
    state.stuSN = panel.txtSN()->text();
    // Read once: every later request of this login carries the same prepared value.
    state.session.requestPassword =
        net::PasswordForRequest(panel.txtPass()->text(), state.webCustNo, context.deployment.passwordSalt);
    const QString reply = RequestStuLogin(state.stuSN, state.session.requestPassword);

    QString name;
    // "-1" also comes from RequestStuLogin when no server is used or the reply was empty.
    if (reply == kWrongEntryReply) {
        if (!state.inClassEdition) {
            m_credentials.CountFailedLogin();
            return;
        }
        // Only the in-class edition of a school with the correction login has it.
        if (state.edition.correctionLogin && correctionLogin())
            return;
    } else {
        // Any reply not starting with "1", an error page for instance, is reported as a blocked
        // connection.
        if (!reply.startsWith(u'1')) {
            pointer.set(platform::Pointer::Default);
            context.services.boxes.show(QStringLiteral("無法連線到補習班伺服器, 請檢查是否有被防毒或防火牆封鎖"),
                                        platform::BoxIcon::Error);
            return;
        }
        // For example, "1,Ann" gives the name "Ann", while "1" alone leaves it empty.
        if (reply.size() >= 2 && reply.at(1) == u',')
            name = reply.mid(2);
    }

    state.stuName = name;
    fillClassLists();
    m_credentials.loginSucceeded();
    panel.hide();
    m_window.picClass().show();
    pointer.set(platform::Pointer::Default);
}

bool LoginFlow::correctionLogin()
{
    AppContext& context = m_window.context();
    const AppState& state = context.state;
    // The token is built from the deployment's word, the student number and today's local date.
    const QString token =
        net::CorrectionToken(context.deployment.tokenWord, state.stuSN, context.services.clock.localNow().date());
    const QString url = net::pages::correctionStuLogin(state.serverHost, state.webCustNo, state.stuSN, token,
                                                       net::RequestKey(context.services.random));
    const QString reply = net::HttpGetText(context.services.http, url);
    // Without the marker the reply grants no correction, and login goes on as its caller decides.
    if (!reply.contains(kCorrectionMarker))
        return false;
    // The next login runs from the field's change; this one must not leave the hourglass behind
    // (in a web edition the change starts nothing).
    context.services.pointer.set(platform::Pointer::Default);
    // The first four characters of the reply become the password. Setting the field's text is the
    // change that starts the next login.
    m_window.picLogin().txtPass()->setText(reply.left(4));
    return true;
}

void LoginFlow::fillClassLists()
{
    ClassPanel& classPanel = m_window.picClass();
    QComboBox* cmbClass = classPanel.cmbClass();
    MainFields& fields = m_window.fields();

    // fillingClassList stays true while the combo box is cleared and refilled, so the changes made
    // while filling are ignored.
    m_window.ClearLessonGrid();
    fields.fillingClassList = true;
    classPanel.lblPages()->hide();
    classPanel.cmdPrevious()->hide();
    classPanel.cmdNext()->hide();
    cmbClass->clear();
    Session& session = m_window.context().state.session;
    session.classes.clear();
    // No class counts as selected until the first entry is chosen below.
    session.selectedClass = -1;

    const AppState& state = m_window.context().state;
    const QString list = RequestClassList(state.stuSN, session.requestPassword);
    for (const QString& record : net::SplitRecords(list))
        AddClassEntry(record);

    // The list selects its first entry by itself while it fills; undo that while changes are
    // still ignored, so choosing the first class below is one real change.
    cmbClass->setCurrentIndex(-1);
    fields.fillingClassList = false;
    classPanel.setNoPointsNote({});
    // The no-class note, carrying the edition's contact line, shows only when no entry was added.
    classPanel.setNoClassNote(cmbClass->count() > 0 ? QString() : noClassNote(state.edition.contactLine));
    if (cmbClass->count() > 0)
        cmbClass->setCurrentIndex(0);
}

QString LoginFlow::RequestStuLogin(const QString& stuSN, const QString& requestPassword)
{
    AppContext& context = m_window.context();
    const AppState& state = context.state;
    // Without a server, the login ends as a wrong entry.
    if (!state.useServer)
        return kWrongEntryReply;
    const QString url = net::pages::stuLogin(state.serverHost, state.webCustNo, stuSN, requestPassword,
                                             net::RequestKey(context.services.random));
    const QString reply = net::HttpGetText(context.services.http, url);
    // An empty reply is treated the same as a wrong entry.
    return reply.isEmpty() ? kWrongEntryReply : reply;
}

QString LoginFlow::RequestClassList(const QString& stuSN, const QString& requestPassword)
{
    AppContext& context = m_window.context();
    const AppState& state = context.state;
    if (!state.useServer)
        return {};
    const QString url = net::pages::classList1(state.serverHost, state.webCustNo, stuSN, requestPassword,
                                               net::RequestKey(context.services.random));
    return net::HttpGetText(context.services.http, url);
}

void LoginFlow::AddClassEntry(const QString& record)
{
    // A record without a comma adds nothing. For "7,Math" the session gets {"Math", "7"}, and the
    // combo box shows "Math".
    if (!record.contains(u','))
        return;
    const QStringList fields = net::SplitFields(record);
    m_window.context().state.session.classes.append({fields.at(1), fields.at(0)});
    m_window.picClass().cmbClass()->addItem(fields.at(1));
}

} // namespace qk::ui
