/*
 * Shows a support download's progress. The dialog starts as a busy indicator, and showProgress
 * switches it to a thousandths scale once the total size is known, rewriting the label with byte
 * counts and speed.
 */
#include "ui/help/DownloadProgressDialog.h"

#include "net/FtpDownload.h"

namespace qk::ui {

namespace {

constexpr int scale = 1000; // the bar counts in thousandths, so files above 2 GB fit an int

// Binary steps: 1536 bytes reads 1.5 KB and 3145728 reads 3.0 MB, while gigabytes get two
// decimals.
QString byteText(qint64 bytes)
{
    if (bytes < 1024)
        return QString::number(bytes) + QStringLiteral(" 位元組");
    if (bytes < 1024 * 1024)
        return QString::number(static_cast<double>(bytes) / 1024.0, 'f', 1) + QStringLiteral(" KB");
    if (bytes < 1024LL * 1024 * 1024)
        return QString::number(static_cast<double>(bytes) / (1024.0 * 1024.0), 'f', 1) + QStringLiteral(" MB");
    return QString::number(static_cast<double>(bytes) / (1024.0 * 1024.0 * 1024.0), 'f', 2) + QStringLiteral(" GB");
}

} // namespace

DownloadProgressDialog::DownloadProgressDialog(const QString& fileName, QWidget* parent)
    : QProgressDialog(parent)
    , m_fileName(fileName)
{
    setObjectName(QStringLiteral("dlgDownloadProgress"));
    setWindowTitle(QStringLiteral("下載中"));
    setWindowModality(Qt::ApplicationModal);
    setCancelButtonText(QStringLiteral("取消"));
    setAutoClose(false);
    setAutoReset(false);
    setMinimumDuration(0);
    // A 0..0 range shows a busy bar until the size is known. A minimum duration of 0 shows the
    // dialog at once, and with auto reset and auto close off it stays up at its maximum.
    setRange(0, 0);
    setMinimumWidth(420);
    setLabelText(QStringLiteral("正在連線，準備下載 %1 …").arg(m_fileName));
}

DownloadProgressDialog::~DownloadProgressDialog() = default;

QString DownloadProgressDialog::progressText(const net::FtpProgress& progress)
{
    QString text = byteText(progress.received);
    if (progress.total > 0)
        text += QStringLiteral(" / ") + byteText(progress.total);
    return text + QStringLiteral("，每秒 ") + byteText(progress.bytesPerSecond);
}

void DownloadProgressDialog::showProgress(const net::FtpProgress& progress)
{
    if (progress.total > 0) {
        if (maximum() != scale)
            setRange(0, scale);
        // For example, 1.5 MB of 3 MB gives 500; the bound keeps a received count above the total
        // from passing the end of the bar.
        setValue(
            static_cast<int>(qBound<qint64>(qint64{0}, progress.received * scale / progress.total, qint64{scale})));
    }
    if (progress.received > 0 || progress.total > 0)
        setLabelText(QStringLiteral("正在下載 %1\n%2").arg(m_fileName, progressText(progress)));
}

} // namespace qk::ui
