#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace qk::test {

// A real anonymous FTP server on 127.0.0.1 (pyftpdlib) serving a temporary folder, on a port the
// server picks itself so parallel test runs never collide.
class FtpServer final {
public:
    FtpServer();
    ~FtpServer();
    FtpServer(const FtpServer&) = delete;
    FtpServer& operator=(const FtpServer&) = delete;

    // Empty when the server came up; otherwise why it did not.
    const QString& failure() const { return m_failure; }
    // "127.0.0.1:port"
    QString hostAndPort() const;
    QString url(const QString& fileName) const;
    void addFile(const QString& fileName, const QByteArray& contents);

private:
    QTemporaryDir m_root;
    QProcess m_process;
    int m_port = 0;
    QString m_failure;
};

// Bytes that differ from place to place, so a shifted or truncated copy is noticed.
QByteArray patternedBytes(qsizetype size);

} // namespace qk::test
