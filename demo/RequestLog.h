#pragma once

#include <QFile>
#include <QString>
#include <QStringList>
#include <mutex>

namespace qk::demo {

// One line per request: site, path and query as received, status. Values that work as
// credentials (password, login token, playback token, survey key) are written as "***".
class RequestLog final {
public:
    RequestLog() = default;
    RequestLog(const RequestLog&) = delete;
    RequestLog& operator=(const RequestLog&) = delete;

    // Appends to this file as well; false when it cannot be opened.
    bool openFile(const QString& path);
    void add(const QString& site, const QString& target, int status, const QString& note = {});
    QStringList lines() const;

    static QString redact(const QString& target);

private:
    mutable std::mutex m_mutex;
    QStringList m_lines;
    QFile m_file;
};

} // namespace qk::demo
