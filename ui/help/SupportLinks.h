#pragma once

#include "ui/help/SaveLocation.h"

#include <QObject>
#include <QPointer>
#include <memory>

class QWidget;

namespace qk {
struct AppContext;
}

namespace qk::ui {

// The disk panel's three support links. The panel connects its labels' clicks to the handlers:
//   lblCodecs -> lblCodecs_Click, lblRemoteDesktop -> lblRemoteDesktop_Click, lblHelp -> lblHelp_Click.
// A download asks where to save, fetches the file from the support FTP server with a progress
// dialog that can cancel, and never runs it. Whatever happens, the main window stays as it was.
class SupportLinks final : public QObject {
    Q_OBJECT
public:
    // parent: the window the dialogs belong to (the main window). saveLocation: null for the
    // system's save dialog.
    SupportLinks(QWidget* parent, AppContext& context, std::unique_ptr<SaveLocation> saveLocation = nullptr);
    ~SupportLinks() override;
    SupportLinks(const SupportLinks&) = delete;
    SupportLinks& operator=(const SupportLinks&) = delete;

    void lblCodecs_Click();
    void lblRemoteDesktop_Click();
    void lblHelp_Click();

    // Downloads one file of the support server's root, as the two download links do.
    void downloadSupportFile(const QString& fileName);

private:
    QPointer<QWidget> m_parent;
    AppContext& m_context;
    std::unique_ptr<SaveLocation> m_saveLocation;
};

} // namespace qk::ui
