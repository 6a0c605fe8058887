#pragma once

#include <QProgressDialog>

namespace qk::net {
struct FtpProgress;
}

namespace qk::ui {

// Shows how far a support download has come, in bytes and speed, with a button that cancels it.
class DownloadProgressDialog final : public QProgressDialog {
    Q_OBJECT
public:
    DownloadProgressDialog(const QString& fileName, QWidget* parent = nullptr);
    ~DownloadProgressDialog() override;
    DownloadProgressDialog(const DownloadProgressDialog&) = delete;
    DownloadProgressDialog& operator=(const DownloadProgressDialog&) = delete;

    void showProgress(const net::FtpProgress& progress);

    // "1.5 MB / 3.0 MB，每秒 512.0 KB": the bytes line of the dialog.
    static QString progressText(const net::FtpProgress& progress);

private:
    QString m_fileName;
};

} // namespace qk::ui
