#pragma once

#include <QDate>
#include <QLoggingCategory>
#include <QString>
#include <QStringList>
#include <functional>

// The program's own log: what it asked the servers and how long they took, what the players said,
// which boxes the student saw, and failures that were passed over on purpose. Records go through
// Qt's categorised logging (qCInfo(lcNet) << ...); the installed handler hides secrets, stamps the
// record and hands it to a writer thread, so a slow or full disk never holds up the windows.
Q_DECLARE_LOGGING_CATEGORY(lcApp)    // start, close, passed-over failures
Q_DECLARE_LOGGING_CATEGORY(lcNet)    // server requests
Q_DECLARE_LOGGING_CATEGORY(lcPlayer) // player starts, stalls and failures
Q_DECLARE_LOGGING_CATEGORY(lcBoxes)  // message boxes shown and their answers

namespace qk::logging {

struct LogLimits {
    // One day's file stops growing here; a line says so, and the next day starts a new file.
    qint64 maxDayBytes = 4 * 1024 * 1024;
    // Files of older days are deleted when the log starts and when a day begins.
    int keepDays = 7;
    // Records waiting for the writer beyond this many are dropped (and counted) rather than queued.
    int maxPending = 20000;
};

// "logs" beside the resume store, in the user's application data folder.
QString defaultFolder();
// "QuenlorKelvane-2026-12-14.log".
QString dayFileName(const QDate& day);
// Of these file names in the log folder, the log files older than keepDays days counted from today
// (today is one of them); other files are never listed.
QStringList expiredFiles(const QStringList& names, const QDate& today, int keepDays);

// Installs the handler and starts the writer; records before it go where Qt sends them. now gives
// the local time (tests pass a fake clock). A folder that cannot be made or written leaves the
// program running without a log.
void install(const QString& folder, LogLimits limits = {}, std::function<QDateTime()> now = {});
// Writes what is pending, stops the writer and gives Qt its handler back.
void uninstall();
bool installed();
// Waits, at most about two seconds, until every record given so far is on disk (or dropped).
void flush();
// The folder and the file of the current day; empty when no log is installed.
QString folder();
QString currentFile();
// False once writing failed (a full disk, a read-only folder): the log has stopped, nothing else.
bool writing();

// A value that may never appear in the log, whatever category writes it.
void addSecret(const QString& value);
void addSecrets(const QStringList& values);
QStringList knownSecrets();

// Inside a catch block: records the failure being passed over, at `where`, with its description.
void passedOver(const char* where);

} // namespace qk::logging
