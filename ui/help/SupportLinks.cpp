#include "ui/help/SupportLinks.h"

#include "app/AppContext.h"
#include "net/FtpDownload.h"
#include "platform/Error.h"
#include "platform/MessageBoxes.h"
#include "ui/help/DownloadProgressDialog.h"
#include "ui/help/FrmHelp.h"
#include "ui/help/SaveLocation.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QWidget>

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
    // Copies: events processed during the download may unload the main window and this object.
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
    dialog->show();
    // The transfer runs on this thread; pumping events from its progress callback keeps the dialog
    // painted and its Cancel button live. The dialog is modal, so the rest of the program waits.
    const auto progress = [&dialog](const net::FtpProgress& now) {
        if (dialog.isNull() || dialog->wasCanceled())
            return false;
        dialog->showProgress(now);
        QCoreApplication::processEvents();
        return !dialog.isNull() && !dialog->wasCanceled();
    };

    QString message;
    BoxIcon icon = BoxIcon::Information;
    try {
        if (net::ftpDownload(url, *target, progress) == net::FtpOutcome::Completed)
            message = QStringLiteral("下載完成，檔案已存到：\n%1").arg(QDir::toNativeSeparators(*target));
        else
            message = QStringLiteral("已取消下載 %1，沒有留下任何檔案。").arg(fileName);
    } catch (const Error& error) {
        message = QStringLiteral("無法下載 %1：\n%2").arg(fileName, error.description());
        icon = BoxIcon::Error;
    }
    delete dialog.data();
    boxes.show(message, icon);
}

} // namespace qk::ui
