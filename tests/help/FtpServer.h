#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace qk::test {

class FtpServerThread;

// A small anonymous FTP server on 127.0.0.1, serving a temporary folder read-only in passive mode,
// on a port the system picks so parallel test runs never collide. It runs in a thread of the test
// program itself, so the same tests run on every system the program is built for (a server started
// as a separate program could not be started from a Windows test run under Wine).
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
    std::unique_ptr<FtpServerThread> m_thread;
    quint16 m_port = 0;
    QString m_failure;
};

// Bytes that differ from place to place, so a shifted or truncated copy is noticed.
QByteArray patternedBytes(qsizetype size);

} // namespace qk::test
