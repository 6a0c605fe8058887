#include "ui/playback/PlayerStarts.h"

#include "app/AppContext.h"
#include "app/Log.h"
#include "platform/Desktop.h"
#include "platform/Error.h"
#include "platform/MessageBoxes.h"
#include "platform/MousePointer.h"
#include "platform/WaitOffThread.h"
#include "ui/Forms.h"
#include "ui/playback/FrmFlashPlayer.h"
#include "ui/playback/FrmWMPPlayer.h"
#include "ui/playback/PlaybackMemory.h"
#include "ui/playback/PlayerFactory.h"
#include "ui/playback/api/Player.h"

#include <QPointer>

namespace qk::ui {

using platform::BoxIcon;

namespace {

QString describe(const std::exception& e)
{
    if (const auto* error = dynamic_cast<const Error*>(&e))
        return error->description();
    return QString::fromLocal8Bit(e.what());
}

// A player that cannot work ends the program, but through the main window's own close, so that its
// unload step still sends what it owes the server and the stores are written. The close comes once
// the handler that started the player has returned; the handler itself ends here, quietly.
[[noreturn]] void endAfterThisHandler(Forms& forms)
{
    forms.requestProgramClose();
    throw WaitInterrupted();
}

// Shows the new window at once, maximised and in front, with its loading note up: the first video of
// a run loads the players behind it.
void showStarting(PlayerWindow& window)
{
    window.showMaximized();
    window.raise();
    window.activateWindow();
    window.showLoading();
}

} // namespace

void StartMediaPlayerPlayback(Forms& forms, const QString& videoAddress, const std::optional<PartKey>& part)
{
    AppContext& context = forms.context();
    Services& services = context.services;

    try {
        forms.unloadWMPPlayer();
    } catch (...) {
        logging::passedOver("starting the Media Player: closing the previous window");
    }
    FrmWMPPlayer& window = forms.loadWMPPlayer();
    const QPointer<FrmWMPPlayer> started(&window);
    showStarting(window);

    try {
        forms.players().probeMediaPlayer();
    } catch (const WaitInterrupted&) {
        throw;
    } catch (const std::exception&) {
        forms.unloadWMPPlayer();
        services.boxes.show(QStringLiteral(u"無法啟動 Windows Media Player"), BoxIcon::Error);
        services.boxes.show(QStringLiteral(u"請到控制台 --> 解除安裝程式 --> 開啟或關閉 Windows 功能\r\n"
                                           u"移除Windows media player後重開機, 再安裝Windows media player"),
                            BoxIcon::Information);
        endAfterThisHandler(forms);
    }

    try {
        if (started.isNull() || started->isUnloaded())
            return;
        window.Form_Load();
        const qint64 offsetMs = context.state.edition.mediaPlayerStartSeconds * qint64{1000};
        const qint64 startMs = part ? PlayerWindow::startPositionFor(*part, offsetMs) : offsetMs;
        // A player that fails at once closes its window inside play(); the window is deleted later,
        // so it may still be asked whether it is gone.
        window.play({videoAddress, startMs});
        if (started.isNull() || started->isUnloaded())
            return;
        window.waitFromStart();
        if (part)
            window.setPart(*part, startMs == offsetMs ? 0 : startMs);
    } catch (const std::exception& e) {
        if (!started.isNull())
            forms.unloadWMPPlayer();
        services.pointer.set(platform::Pointer::Default);
        services.boxes.show(describe(e), BoxIcon::Error);
    }
}

void StartFlashPlayback(Forms& forms, const QString& videoAddress, const std::optional<PartKey>& part)
{
    AppContext& context = forms.context();
    Services& services = context.services;

    try {
        forms.unloadFlashPlayer();
    } catch (...) {
        logging::passedOver("starting the second player: closing the previous window");
    }
    FrmFlashPlayer& window = forms.loadFlashPlayer();
    const QPointer<FrmFlashPlayer> started(&window);
    showStarting(window);

    try {
        forms.players().probeFlash();
    } catch (const WaitInterrupted&) {
        throw;
    } catch (const std::exception& e) {
        forms.unloadFlashPlayer();
        services.boxes.show(describe(e), BoxIcon::Error);
        services.boxes.show(QStringLiteral(u"需要下載 flash player 才能執行本程式, 按確定後將開啟下載的網頁"),
                            BoxIcon::Information);
        // The browser is asked through the desktop, never through a command interpreter.
        services.desktop.openUrl(context.deployment.playerDownloadPage);
        endAfterThisHandler(forms);
    }

    try {
        if (started.isNull() || started->isUnloaded())
            return;
        window.Form_Load();
        const qint64 offsetMs = context.state.edition.flashStartSeconds * qint64{1000};
        const qint64 startMs = part ? PlayerWindow::startPositionFor(*part, offsetMs) : offsetMs;
        window.play({videoAddress, startMs});
        if (started.isNull() || started->isUnloaded())
            return;
        window.waitFromStart();
        if (part)
            window.setPart(*part, startMs == offsetMs ? 0 : startMs);
    } catch (const std::exception& e) {
        if (!started.isNull())
            forms.unloadFlashPlayer();
        services.boxes.show(describe(e), BoxIcon::Information);
    }
}

} // namespace qk::ui
