/*
 * A test FTP server run on its own thread. FtpServerThread listens on a loopback port and gives
 * each connection an FtpSession, which answers commands line by line and sends files over passive
 * data connections. FtpServer owns the served temporary folder and the thread. Its constructor
 * blocks until the listener is up or has failed, and its destructor stops the thread's event loop
 * and waits for it.
 */
#include "FtpServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QHostAddress>
#include <QPointer>
#include <QSemaphore>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

namespace qk::test {

namespace {

// One control connection: the commands a download client sends, passive data connections only.
class FtpSession final : public QObject {
public:
    FtpSession(QTcpSocket* control, QString root, QObject* parent)
        : QObject(parent)
        , m_control(control)
        , m_root(std::move(root))
    {
        // The session owns the control socket and deletes itself when the client hangs up, taking
        // the socket with it.
        control->setParent(this);
        connect(control, &QTcpSocket::readyRead, this, &FtpSession::readCommands);
        connect(control, &QTcpSocket::disconnected, this, &QObject::deleteLater);
        reply("220 test server ready");
    }

private:
    void reply(const QByteArray& line) { m_control->write(line + "\r\n"); }

    void readCommands()
    {
        // Only complete lines are handled; a partial command stays buffered until the next
        // readyRead.
        while (m_control->canReadLine()) {
            const QByteArray line = m_control->readLine().trimmed();
            const qsizetype space = line.indexOf(' ');
            const QByteArray verb = (space < 0 ? line : line.left(space)).toUpper();
            const QString argument = space < 0 ? QString() : QString::fromUtf8(line.mid(space + 1));
            handle(verb, argument);
        }
    }

    void handle(const QByteArray& verb, const QString& argument)
    {
        // The commands a download needs whose answer never changes: an anonymous login that takes
        // any password, one folder, binary transfers.
        static const QHash<QByteArray, QByteArray> fixed{
            {"USER", "331 any password will do"}, {"PASS", "230 logged in"}, {"PWD", "257 \"/\" is the current folder"},
            {"CWD", "250 folder changed"},        {"TYPE", "200 type set"},  {"SYST", "215 UNIX Type: L8"},
        };
        if (const auto answer = fixed.constFind(verb); answer != fixed.cend())
            reply(*answer);
        else if (verb == "EPSV" || verb == "PASV")
            openPassive(verb == "EPSV");
        else if (verb == "SIZE") {
            const QFileInfo file(pathOf(argument));
            // SIZE answers 213 with the byte count, or 550 when the name is not a regular file in
            // the folder.
            reply(file.isFile() ? "213 " + QByteArray::number(file.size()) : QByteArray("550 no such file"));
        } else if (verb == "RETR")
            retrieve(argument);
        else if (verb == "QUIT") {
            reply("221 goodbye");
            m_control->disconnectFromHost();
        } else
            reply("502 not implemented");
    }

    // Leading slashes are stripped, so "/small.exe" maps into the root; an empty name, or one
    // holding "..", gives an empty path that no later lookup or open finds.
    QString pathOf(const QString& name) const
    {
        QString relative = name;
        while (relative.startsWith(u'/'))
            relative.remove(0, 1);
        if (relative.isEmpty() || relative.contains(QStringLiteral("..")))
            return {};
        return QDir(m_root).filePath(relative);
    }

    void openPassive(bool extended)
    {
        // Each PASV or EPSV replaces the previous listener.
        delete m_passive;
        m_passive = new QTcpServer(this);
        if (!m_passive->listen(QHostAddress::LocalHost, 0)) {
            reply("425 cannot open a data connection");
            return;
        }
        connect(m_passive, &QTcpServer::newConnection, this, [this] {
            // Keeps the most recent data connection and sends at once if a RETR is already
            // waiting.
            m_data = m_passive->nextPendingConnection();
            if (m_data)
                m_data->setParent(this); // outlives a later passive listener
            sendIfReady();
        });
        const quint16 port = m_passive->serverPort();
        // The 227 form splits the port into high and low bytes: port 50000 is sent as 195,80,
        // since 195 × 256 + 80 = 50000.
        if (extended)
            reply("229 Entering Extended Passive Mode (|||" + QByteArray::number(port) + "|)");
        else
            reply("227 Entering Passive Mode (127,0,0,1," + QByteArray::number(port / 256) + ',' +
                  QByteArray::number(port % 256) + ')');
    }

    void retrieve(const QString& name)
    {
        QFile file(pathOf(name));
        // Without a listener no data connection can arrive, so RETR is refused before the file is
        // opened.
        if (m_passive == nullptr) {
            reply("425 use PASV or EPSV first");
            return;
        }
        if (!file.open(QIODevice::ReadOnly)) {
            reply("550 no such file");
            return;
        }
        m_outgoing = file.readAll();
        m_sending = true;
        reply("150 Opening BINARY mode data connection for " + name.toUtf8() + " (" +
              QByteArray::number(m_outgoing.size()) + " bytes)");
        sendIfReady();
    }

    void sendIfReady()
    {
        // Runs after both the RETR and the data connection, whichever comes last; clearing
        // m_sending makes each RETR send only once.
        if (!m_sending || m_data.isNull())
            return;
        m_sending = false;
        QTcpSocket* data = m_data;
        connect(data, &QTcpSocket::disconnected, this, [this, data] {
            // Everything written and the connection closed in order: the transfer is complete;
            // a client that hung up midway has left, and the reply goes nowhere.
            reply(data->bytesToWrite() == 0 ? "226 transfer complete" : "426 transfer aborted");
            data->deleteLater();
        });
        data->write(m_outgoing);
        m_outgoing.clear();
        // disconnectFromHost waits for pending data to be written, so after a complete transfer
        // the disconnected handler sees zero bytes left.
        data->disconnectFromHost();
    }

    QTcpSocket* m_control;
    QString m_root;
    QTcpServer* m_passive = nullptr;
    // A QPointer, so it becomes null once the data socket is deleted after its transfer.
    QPointer<QTcpSocket> m_data;
    QByteArray m_outgoing;
    bool m_sending = false;
};

} // namespace

class FtpServerThread final : public QThread {
public:
    explicit FtpServerThread(QString root)
        : m_root(std::move(root))
    {
    }

    // Blocks until the server listens or has failed to.
    void startAndWait()
    {
        start();
        m_ready.acquire();
    }
    quint16 port() const { return m_port; }
    const QString& failure() const { return m_failure; }

protected:
    void run() override
    {
        // Created inside run, so the listener and every session belong to the server thread, and
        // that thread's loop handles their signals.
        QTcpServer listener;
        if (!listener.listen(QHostAddress::LocalHost, 0)) {
            m_failure = listener.errorString();
            // The semaphore is released on failure as well, so startAndWait returns in both cases;
            // m_port and m_failure are written before the release and read only after the acquire.
            m_ready.release();
            return;
        }
        m_port = listener.serverPort();
        // Sessions are children of the listener, which lives on run's stack, so any still open are
        // destroyed when exec returns.
        connect(&listener, &QTcpServer::newConnection, &listener, [&listener, this] {
            while (QTcpSocket* socket = listener.nextPendingConnection())
                new FtpSession(socket, m_root, &listener); // gone with the listener at the latest
        });
        m_ready.release();
        exec();
    }

private:
    QString m_root;
    QSemaphore m_ready;
    quint16 m_port = 0;
    QString m_failure;
};

FtpServer::FtpServer()
{
    if (!m_root.isValid()) {
        m_failure = QStringLiteral("no temporary folder for the FTP server");
        return;
    }
    m_thread = std::make_unique<FtpServerThread>(m_root.path());
    m_thread->startAndWait();
    m_port = m_thread->port();
    if (!m_thread->failure().isEmpty())
        m_failure = QStringLiteral("the FTP server did not come up: ") + m_thread->failure();
}

FtpServer::~FtpServer()
{
    if (m_thread) {
        // Stops the server thread's event loop and waits, which destroys the listener and any open
        // sessions on that thread.
        m_thread->quit();
        m_thread->wait();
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
    // A fixed-seed xorshift sequence: every call gives the same bytes, and a shorter result is a
    // prefix of a longer one.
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
