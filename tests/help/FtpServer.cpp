#include "FtpServer.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QRegularExpression>

namespace qk::test {

FtpServer::FtpServer()
{
    // CMake names the Python that has pyftpdlib; the one first on PATH may not.
    const QString python = QStringLiteral(QK_FTP_PYTHON);
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.start(python, {QStringLiteral("-m"), QStringLiteral("pyftpdlib"), QStringLiteral("-i"),
                             QStringLiteral("127.0.0.1"), QStringLiteral("-p"), QStringLiteral("0"),
                             QStringLiteral("-d"), m_root.path()});
    if (!m_process.waitForStarted(10000)) {
        m_failure = QStringLiteral("cannot start %1: %2").arg(python, m_process.errorString());
        return;
    }
    static const QRegularExpression ready(QStringLiteral("starting FTP server on 127\\.0\\.0\\.1:(\\d+)"));
    QByteArray log;
    const QDeadlineTimer deadline(20000);
    while (!deadline.hasExpired() && m_process.state() == QProcess::Running) {
        m_process.waitForReadyRead(static_cast<int>(qMax<qint64>(1, deadline.remainingTime())));
        log += m_process.readAll();
        const QRegularExpressionMatch match = ready.match(QString::fromUtf8(log));
        if (match.hasMatch()) {
            m_port = match.captured(1).toInt();
            return;
        }
    }
    m_failure = QStringLiteral("the FTP server did not come up: ") + QString::fromUtf8(log);
}

FtpServer::~FtpServer()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

QString FtpServer::hostAndPort() const
{
    return QStringLiteral("127.0.0.1:") + QString::number(m_port);
}

QString FtpServer::url(const QString& fileName) const
{
    return QStringLiteral("ftp://") + hostAndPort() + u'/' + fileName;
}

void FtpServer::addFile(const QString& fileName, const QByteArray& contents)
{
    QFile file(m_root.filePath(fileName));
    if (file.open(QIODevice::WriteOnly))
        file.write(contents);
}

QByteArray patternedBytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    quint32 state = 2463534242u;
    for (qsizetype i = 0; i < size; ++i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        bytes[i] = static_cast<char>(state & 0xFF);
    }
    return bytes;
}

} // namespace qk::test
