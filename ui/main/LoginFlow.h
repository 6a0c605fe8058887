#pragma once

#include "ui/main/CredentialEntry.h"

#include <QObject>
#include <QString>

namespace qk::ui {

class FrmMain;

// The login: the typed student number and password go to the school's server, the reply names the
// student, the class lists are filled and the main window moves on to the class panel. Owns the
// credential fields' handlers, since every wrong entry ends in their lock-out.
class LoginFlow final : public QObject {
    Q_OBJECT
public:
    explicit LoginFlow(FrmMain& window);
    ~LoginFlow() override;
    LoginFlow(const LoginFlow&) = delete;
    LoginFlow& operator=(const LoginFlow&) = delete;

    void cmdOK_Click();

    // The login reply, or "-1" when the server answered nothing or no request was sent.
    // `requestPassword` is the password as requests carry it (PasswordForRequest).
    QString RequestStuLogin(const QString& stuSN, const QString& requestPassword);
    // The class-list reply as it came, empty when no request was sent.
    QString RequestClassList(const QString& stuSN, const QString& requestPassword);
    void AddClassEntry(const QString& record);

    CredentialEntry& credentials() { return m_credentials; }

private:
    void login();
    // The in-class edition's second chance; true when it put a password into the field (whose
    // change then starts the next login by itself).
    bool correctionLogin();
    void fillClassLists();

    FrmMain& m_window;
    CredentialEntry m_credentials;
};

} // namespace qk::ui
