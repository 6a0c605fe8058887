/*
 * Routes Qt log messages into one file per day through a background writer thread. install puts in
 * a message handler that stamps each record with the writer's clock and queues it. The writer
 * thread takes the queue in batches, hides known secrets and digests, and appends the lines,
 * opening a new file when a record's day changes and deleting files older than the kept days. The
 * writer sits in a shared pointer behind a mutex, so flush, folder and currentFile keep it alive
 * while uninstall detaches it. A failed disk write stops the log for good but leaves the program
 * running.
 */
#include "app/Log.h"

#include "app/LogRedaction.h"
#include "platform/Error.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

// Each category is enabled from info upward by default, so qCDebug records in these categories are
// filtered out before they reach the handler unless the logging rules turn them on.
Q_LOGGING_CATEGORY(lcApp, "qk.app", QtInfoMsg)
Q_LOGGING_CATEGORY(lcNet, "qk.net", QtInfoMsg)
Q_LOGGING_CATEGORY(lcPlayer, "qk.player", QtInfoMsg)
Q_LOGGING_CATEGORY(lcBoxes, "qk.boxes", QtInfoMsg)

namespace qk::logging {

namespace {

const QString kFilePrefix = QStringLiteral("QuenlorKelvane-");
const QString kFileSuffix = QStringLiteral(".log");

struct Record {
    QDateTime when;
    QtMsgType type;
    QString category;
    QString text;
};

// The single letter that follows the timestamp in each line; a value outside the listed types
// prints as '?'.
char levelLetter(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return 'D';
    case QtInfoMsg:
        return 'I';
    case QtWarningMsg:
        return 'W';
    case QtCriticalMsg:
        return 'E';
    case QtFatalMsg:
        return 'F';
    }
    return '?';
}

// The writer: records queue here from any thread and a thread of its own puts them on disk.
class Writer {
public:
    // The thread starts in the body, after every member it reads, the file and counters included,
    // has been constructed.
    Writer(QString folder, LogLimits limits, std::function<QDateTime()> now)
        : m_folder(std::move(folder))
        , m_limits(limits)
        , m_now(std::move(now))
    {
        m_thread = std::thread([this] { run(); });
    }

    // Setting m_stop under the lock and then joining lets run write whatever is still queued
    // before it returns.
    ~Writer()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }

    // A clock given to install replaces the system clock both for record stamps and for choosing
    // the day's file.
    QDateTime now() const { return m_now ? m_now() : QDateTime::currentDateTime(); }

    // Only queued records are counted in m_given. Once writing has failed every record is ignored,
    // and past maxPending records are only counted as dropped and reported ahead of the next
    // batch.
    void add(Record record)
    {
        {
            const std::lock_guard lock(m_mutex);
            if (!m_writing)
                return;
            if (static_cast<int>(m_queue.size()) >= m_limits.maxPending) {
                ++m_dropped; // never given, so a flush does not wait for it
                return;
            }
            m_queue.push_back(std::move(record));
            ++m_given;
        }
        m_wake.notify_all();
    }

    // Snapshots m_given and waits until the writer has counted that many as written, writing has
    // stopped or two seconds pass. Example: 10 given and 7 written waits for the batch holding the
    // last three.
    void flush()
    {
        std::unique_lock lock(m_mutex);
        const quint64 target = m_given;
        m_wake.notify_all();
        m_done.wait_for(lock, std::chrono::seconds(2), [&] { return m_written >= target || !m_writing; });
    }

    // Before any file is open, the name comes from today's date on the writer's clock, the same
    // day the first record will open.
    QString currentFile() const
    {
        const std::lock_guard lock(m_mutex);
        return m_fileDay.isValid() ? QDir(m_folder).filePath(dayFileName(m_fileDay))
                                   : QDir(m_folder).filePath(dayFileName(now().date()));
    }

    bool writing() const
    {
        const std::lock_guard lock(m_mutex);
        return m_writing;
    }

    const QString& folder() const { return m_folder; }

private:
    // Each pass takes the whole queue in one swap under the lock, then formats and writes without
    // it, so add never waits on the disk. The secret list is fetched once per batch.
    void run()
    {
        for (;;) {
            std::deque<Record> batch;
            quint64 dropped = 0;
            {
                std::unique_lock lock(m_mutex);
                m_wake.wait(lock, [&] { return m_stop || !m_queue.empty(); });
                // Returns only when stop is set and nothing is left, so a stop request with
                // records pending still writes them first.
                if (m_queue.empty() && m_stop)
                    return;
                batch.swap(m_queue);
                // The drop count is reset as it is taken, so each run of dropped records is
                // reported once.
                dropped = std::exchange(m_dropped, 0);
            }
            bool ok = true;
            if (dropped > 0)
                ok = writeLine(now(), QStringLiteral("%1 I qk.app 記錄太多，略過了 %2 筆")
                                          .arg(now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")))
                                          .arg(dropped));
            const QStringList secrets = knownSecrets();
            for (const Record& record : batch) {
                if (!ok)
                    break;
                const QString line = QStringLiteral("%1 %2 %3 %4")
                                         .arg(record.when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")))
                                         .arg(QLatin1Char(levelLetter(record.type)))
                                         .arg(record.category)
                                         .arg(redactSecrets(record.text, secrets));
                ok = writeLine(record.when, line);
            }
            if (m_file.isOpen())
                m_file.flush();
            const std::lock_guard lock(m_mutex);
            // The whole batch is counted, including records skipped after a failed write, so a
            // flush waiting on them is released.
            m_written += batch.size();
            if (!ok) {
                // The disk said no: the log stops here and the program goes on without it.
                m_writing = false;
                m_queue.clear();
                std::fprintf(stderr, "QuenlorKelvane: the log stopped: %s\n", qUtf8Printable(m_file.errorString()));
            }
            m_done.notify_all();
        }
    }

    // m_fileDay is set and m_dayFull cleared before anything can fail, and expired files are
    // removed each time a day's file opens. m_dayBytes starts at the existing size, so a restart
    // on the same day keeps counting toward the day's limit.
    bool openDay(const QDate& day)
    {
        m_file.close();
        m_fileDay = day;
        m_dayFull = false;
        if (!QDir().mkpath(m_folder))
            return false;
        removeExpired(day);
        m_file.setFileName(QDir(m_folder).filePath(dayFileName(day)));
        if (!m_file.open(QIODevice::WriteOnly | QIODevice::Append))
            return false;
        m_dayBytes = m_file.size();
        return true;
    }

    void removeExpired(const QDate& today)
    {
        const QDir dir(m_folder);
        for (const QString& name : expiredFiles(dir.entryList(QDir::Files), today, m_limits.keepDays))
            QFile::remove(dir.filePath(name));
    }

    // The file is chosen by the record's own timestamp, so a record stamped on a new day opens
    // that day's file. Once the day is full, later lines are skipped but reported as written, so
    // the log goes on. Example: with maxDayBytes 100 and 90 bytes written, a 20-byte line is
    // replaced by the limit note and every later line that day is skipped.
    bool writeLine(const QDateTime& when, const QString& line)
    {
        const QDate day = when.date();
        if (!m_file.isOpen() || day != m_fileDay) {
            if (!openDay(day))
                return false;
        }
        if (m_dayFull)
            return true;
        const QByteArray bytes = line.toUtf8() + '\n';
        if (m_dayBytes + bytes.size() > m_limits.maxDayBytes) {
            m_dayFull = true;
            const QByteArray note = QStringLiteral("%1 I qk.app 今天的記錄已達上限，之後的記錄不再寫入\n")
                                        .arg(when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")))
                                        .toUtf8();
            return m_file.write(note) == note.size();
        }
        if (m_file.write(bytes) != bytes.size())
            return false;
        m_dayBytes += bytes.size();
        return true;
    }

    const QString m_folder;
    const LogLimits m_limits;
    const std::function<QDateTime()> m_now;

    // Guards the queue, the counters and both flags; m_wake wakes the writer thread and m_done
    // wakes a waiting flush.
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    std::deque<Record> m_queue;
    // Both counters only grow; flush compares them to learn whether a given record has been
    // handled.
    quint64 m_given = 0;
    quint64 m_written = 0;
    quint64 m_dropped = 0;
    bool m_stop = false;
    bool m_writing = true;

    // The writer thread's own.
    QFile m_file;
    QDate m_fileDay;
    qint64 m_dayBytes = 0;
    bool m_dayFull = false;

    std::thread m_thread;
};

// g_writer is swapped under g_installMutex; g_installed makes a second uninstall do nothing.
std::mutex g_installMutex;
std::shared_ptr<Writer> g_writer;
QtMessageHandler g_previous = nullptr;
std::atomic<bool> g_installed{false};

std::mutex g_secretsMutex;
QStringList g_secrets;

// Returns a copy of the pointer, so a caller keeps the writer alive even if uninstall clears
// g_writer meanwhile; the thread is joined when the last copy goes.
std::shared_ptr<Writer> currentWriter()
{
    const std::lock_guard lock(g_installMutex);
    return g_writer;
}

// A message without a category counts as "default". Records of qk.* categories always reach the
// file and are not passed on; other categories reach the file depending on their type and also go
// to the handler that was there before.
void handler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    const QLatin1StringView category(context.category ? context.category : "default");
    const bool ours = category.startsWith(QLatin1StringView("qk."));
    if (const std::shared_ptr<Writer> writer = currentWriter(); writer && (ours || type >= QtWarningMsg))
        writer->add({writer->now(), type, QString(category), message});
    // The program's own records go to its log only; Qt's and the libraries' words also go where
    // they always went.
    if (!ours && g_previous != nullptr)
        g_previous(type, context, message);
}

} // namespace

QString defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/logs");
}

QString dayFileName(const QDate& day)
{
    return kFilePrefix + day.toString(QStringLiteral("yyyy-MM-dd")) + kFileSuffix;
}

// keepDays below 1 counts as 1, so today's file is never listed. Example: on day 14 with keepDays
// 7 the oldest day kept is day 8, so a file of day 7 is listed and one of day 8 is not.
QStringList expiredFiles(const QStringList& names, const QDate& today, int keepDays)
{
    static const QRegularExpression pattern(QStringLiteral("^QuenlorKelvane-(\\d{4}-\\d{2}-\\d{2})\\.log$"));
    const QDate oldestKept = today.addDays(-(qMax(1, keepDays) - 1));
    QStringList expired;
    for (const QString& name : names) {
        const QRegularExpressionMatch m = pattern.match(name);
        if (!m.hasMatch())
            continue;
        const QDate day = QDate::fromString(m.captured(1), QStringLiteral("yyyy-MM-dd"));
        if (day.isValid() && day < oldestKept)
            expired.append(name);
    }
    return expired;
}

// uninstall first flushes and detaches any earlier writer; the new writer runs before the handler
// goes in, and the handler Qt had before is saved for uninstall to put back.
void install(const QString& folder, LogLimits limits, std::function<QDateTime()> now)
{
    uninstall();
    auto writer = std::make_shared<Writer>(folder, limits, std::move(now));
    {
        const std::lock_guard lock(g_installMutex);
        g_writer = std::move(writer);
    }
    g_previous = qInstallMessageHandler(handler);
    g_installed = true;
}

// The handler is given back first so no new records arrive; then the writer is detached and
// flushed, and its thread is joined once the last shared pointer to it goes.
void uninstall()
{
    if (!g_installed.exchange(false))
        return;
    qInstallMessageHandler(g_previous);
    g_previous = nullptr;
    std::shared_ptr<Writer> writer;
    {
        const std::lock_guard lock(g_installMutex);
        writer = std::exchange(g_writer, nullptr);
    }
    if (writer)
        writer->flush();
}

bool installed()
{
    return g_installed;
}

void flush()
{
    if (const std::shared_ptr<Writer> writer = currentWriter())
        writer->flush();
}

QString folder()
{
    const std::shared_ptr<Writer> writer = currentWriter();
    return writer ? writer->folder() : QString();
}

QString currentFile()
{
    const std::shared_ptr<Writer> writer = currentWriter();
    return writer ? writer->currentFile() : QString();
}

bool writing()
{
    const std::shared_ptr<Writer> writer = currentWriter();
    return writer && writer->writing();
}

// A value is stored once however often it is added.
void addSecret(const QString& value)
{
    // A value this short would hide ordinary numbers all over the log; the parameter rules hide it
    // where it is sent.
    if (value.size() < 4)
        return;
    const std::lock_guard lock(g_secretsMutex);
    if (!g_secrets.contains(value))
        g_secrets.append(value);
}

void addSecrets(const QStringList& values)
{
    for (const QString& value : values)
        addSecret(value);
}

// A copy, so the writer can hide secrets in a whole batch without holding this lock.
QStringList knownSecrets()
{
    const std::lock_guard lock(g_secretsMutex);
    return g_secrets;
}

// The bare throw rethrows the exception being handled, so this may only be called inside a catch
// block; outside one it ends the program through std::terminate. Error is tried before
// std::exception, so its own description is the one recorded.
void passedOver(const char* where)
{
    QString what;
    try {
        throw;
    } catch (const Error& error) {
        what = error.description();
    } catch (const std::exception& error) {
        what = QString::fromUtf8(error.what());
    } catch (...) {
        what = QStringLiteral("unknown failure");
    }
    qCWarning(lcApp).noquote() << "passed over in" << where << ":" << what;
}

} // namespace qk::logging
