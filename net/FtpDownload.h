#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>

namespace qk::net {

struct FtpProgress {
    qint64 received = 0;       // bytes written so far
    qint64 total = 0;          // size the server announced; 0 while unknown
    qint64 bytesPerSecond = 0; // average since the transfer began
};

// Called often while the transfer runs (also while connecting); returning false cancels it.
// It runs on the thread the download runs on.
using FtpProgressHandler = std::function<bool(const FtpProgress&)>;

enum class FtpOutcome { Completed, Cancelled };

// Downloads one "ftp://" address anonymously into targetPath. The bytes go to a temporary file
// beside the target, which replaces the target only once everything has arrived; a failure or a
// cancel removes it, so no partial file is ever left. Other schemes are refused and no redirect is
// followed. Throws qk::Error with a Traditional Chinese description when the download fails.
FtpOutcome ftpDownload(const QString& url, const QString& targetPath, const FtpProgressHandler& progress);

} // namespace qk::net
