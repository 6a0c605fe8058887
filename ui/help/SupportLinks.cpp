#include "ui/help/SupportLinks.h"

#include "app/AppContext.h"
#include "net/FtpDownload.h"
#include "platform/Error.h"
#include "platform/MessageBoxes.h"
#include "ui/help/DownloadProgressDialog.h"
#include "ui/help/FrmHelp.h"
#include "ui/help/SaveLocation.h"

#include <QDir>
#include <QStandardPaths>
#include <QWidget>
#include <atomic>
#include <optional>
#include <thread>

namespace qk::ui {

using platform::BoxIcon;

SupportLinks::SupportLinks(QWidget* parent, AppContext& context, std::unique_ptr<SaveLocation> saveLocation)
    : QObject(parent)
    , m_parent(parent)
    , m_context(context)
    , m_saveLocation(saveLocation ? std::move(saveLocation) : std::make_unique<DialogSaveLocation>())
{
}

SupportLinks::~SupportLinks() = default;

void SupportLinks::lblCodecs_Click()
{
    downloadSupportFile(QStringLiteral("STANDARD_Codecs_v388.exe"));
}

void SupportLinks::lblRemoteDesktop_Click()
{
    downloadSupportFile(QStringLiteral("TeamViewerQS.exe"));
}

void SupportLinks::lblHelp_Click()
{
    FrmHelp menu(m_context, m_parent);
    menu.exec();
}

void SupportLinks::downloadSupportFile(const QString& fileName)
{
    // Copies: the download dialog's loop may see the main window, and this object, unloaded.
    AppContext& context = m_context;
    const QPointer<QWidget> parent = m_parent;
    platform::MessageBoxes& boxes = context.services.boxes;
    // Said before the student is asked where to save a file that cannot come.
    const QString host = context.deployment.supportFtpHost;
    if (host.isEmpty()) {
        boxes.show(QStringLiteral("尚未設定下載伺服器，無法下載 %1。").arg(fileName), BoxIcon::Error);
        return;
    }
    const QString url = QStringLiteral("ftp://") + host + u'/' + fileName;

    const QString suggested = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation) + u'/' + fileName;
    const std::optional<QString> target = m_saveLocation->choose(parent, suggested);
    if (!target)
        return;

    QPointer<DownloadProgressDialog> dialog = new DownloadProgressDialog(fileName, parent);
    // The transfer runs on a worker; the dialog's own modal loop keeps the windows painted and its
    // Cancel button live, and ends when the worker is done. Progress crosses over as queued calls.
    std::atomic<bool> cancelled = false;
    connect(dialog, &QProgressDialog::canceled, dialog, [&cancelled] { cancelled = true; });
    std::optional<net::FtpOutcome> outcome;
    QString failure;
    // Outlives the worker: the calls it queues land here, on this thread, where the dialog (which
    // an unload of the main window may take with it) is looked at.
    QObject relay;
    std::thread worker([&] {
        try {
            outcome = net::ftpDownload(url, *target, [&relay, &dialog, &cancelled](const net::FtpProgress& now) {
                QMetaObject::invokeMethod(
                    &relay,
                    [&dialog, now] {
                        if (dialog)
                            dialog->showProgress(now);
                    },
                    Qt::QueuedConnection);
                return !cancelled;
            });
        } catch (const Error& error) {
            failure = error.description();
        } catch (const std::exception& error) {
            failure = QString::fromUtf8(error.what());
        }
        QMetaObject::invokeMethod(
            &relay,
            [&dialog] {
                if (dialog)
                    dialog->done(QDialog::Accepted);
            },
            Qt::QueuedConnection);
    });
    dialog->exec();
    // A cancel closes the dialog first; the transfer stops at its next progress call.
    cancelled = true;
    worker.join();

    QString message;
    BoxIcon icon = BoxIcon::Information;
    if (!failure.isEmpty()) {
        message = QStringLiteral("無法下載 %1：\n%2").arg(fileName, failure);
        icon = BoxIcon::Error;
    } else if (outcome == net::FtpOutcome::Completed) {
        message = QStringLiteral("下載完成，檔案已存到：\n%1").arg(QDir::toNativeSeparators(*target));
    } else {
        message = QStringLiteral("已取消下載 %1，沒有留下任何檔案。").arg(fileName);
    }
    delete dialog.data();
    boxes.show(message, icon);
}

} // namespace qk::ui
