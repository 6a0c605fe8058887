#include "ui/playback/PlayerStarts.h"

#include "app/AppContext.h"
#include "app/WaitSeconds.h"
#include "net/ServerPages.h"
#include "platform/Desktop.h"
#include "platform/Error.h"
#include "platform/MessageBoxes.h"
#include "platform/MousePointer.h"
#include "platform/WaitOffThread.h"
#include "ui/Forms.h"
#include "ui/playback/FrmFlashPlayer.h"
#include "ui/playback/FrmTestFlash.h"
#include "ui/playback/FrmWMP.h"
#include "ui/playback/FrmWMPPlayer.h"
#include "ui/playback/PlaybackMemory.h"
#include "ui/playback/api/FlashControl.h"
#include "ui/playback/api/MediaPlayerControl.h"

#include <QCoreApplication>
#include <QPointer>

namespace qk::ui {

using platform::BoxIcon;

QString flashVarsAt(const QString& videoAddress, qint64 clipStartSeconds)
{
    return QStringLiteral("src=") + videoAddress + QStringLiteral("&clipStartTime=") +
           QString::number(clipStartSeconds) + QStringLiteral("&autoPlay=true&controlBarAutoHide=false");
}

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

} // namespace

void StartMediaPlayerPlayback(Forms& forms, const QString& videoAddress, const std::optional<PartKey>& part)
{
    AppContext& context = forms.context();
    Services& services = context.services;

    try {
        FrmWMP probe(forms.players());
    } catch (const std::exception&) {
        services.boxes.show(QStringLiteral(u"無法啟動 Windows Media Player"), BoxIcon::Error);
        services.boxes.show(QStringLiteral(u"請到控制台 --> 解除安裝程式 --> 開啟或關閉 Windows 功能\r\n"
                                           u"移除Windows media player後重開機, 再安裝Windows media player"),
                            BoxIcon::Information);
        endAfterThisHandler(forms);
    }

    // The old window's unload step also unloads the watermark; without a window only that remains to do.
    try {
        if (forms.wmpPlayer() != nullptr)
            forms.unloadWMPPlayer();
        else
            forms.unloadWater();
    } catch (...) {
    }

    try {
        QPointer<FrmWMPPlayer> window = &forms.loadWMPPlayer();
        // Other handlers run inside the waits: an error of the control, or a later start, may have
        // unloaded this window meanwhile.
        const auto gone = [&] { return window.isNull() || forms.wmpPlayer() != window.data(); };
        window->showMaximized();
        window->raise();
        window->activateWindow();
        QCoreApplication::processEvents();
        if (gone())
            return;
        MediaPlayerControl& player = window->WindowsMediaPlayer1();
        player.controls().stop();
        player.close();
        WaitSeconds(services.clock, 0.03F);
        if (gone())
            return;
        window->WindowsMediaPlayer1().setURL(videoAddress);
        WaitSeconds(services.clock, 0.03F);
        if (gone())
            return;
        const qint64 offsetMs = context.state.edition.mediaPlayerStartSeconds * qint64{1000};
        const qint64 startMs = part ? PlayerWindow::startPositionFor(*part, offsetMs) : offsetMs;
        if (startMs > 0)
            window->WindowsMediaPlayer1().controls().setCurrentPosition(static_cast<double>(startMs) / 1000.0);
        if (part)
            window->setPart(*part, startMs == offsetMs ? 0 : startMs);
    } catch (const std::exception& e) {
        services.pointer.set(platform::Pointer::Default);
        services.boxes.show(describe(e), BoxIcon::Error);
    }
}

void StartFlashPlayback(Forms& forms, const QString& videoAddress, const QString& mediaHost,
                        const std::optional<PartKey>& part)
{
    AppContext& context = forms.context();
    Services& services = context.services;

    try {
        FrmTestFlash probe(forms.players());
    } catch (const std::exception& e) {
        services.boxes.show(describe(e), BoxIcon::Error);
        services.boxes.show(QStringLiteral(u"需要下載 flash player 才能執行本程式, 按確定後將開啟下載的網頁"),
                            BoxIcon::Information);
        // The browser is asked through the desktop, never through a command interpreter.
        services.desktop.openUrl(context.deployment.playerDownloadPage);
        endAfterThisHandler(forms);
    }

    try {
        forms.unloadFlashPlayer();
    } catch (...) {
    }

    try {
        FrmFlashPlayer& window = forms.loadFlashPlayer();
        window.showMaximized();
        window.raise();
        window.activateWindow();
        FlashControl& flash = *window.ShockwaveFlash1();
        flash.setEmbedMovie(true);
        flash.setLoop(false);
        flash.setMenu(false);
        flash.setVisible(true);
        flash.StopPlay();
        flash.Stop();
        flash.setMovie(net::pages::playerMovie(mediaHost));
        const qint64 offsetMs = context.state.edition.flashStartSeconds * qint64{1000};
        const qint64 startMs = part ? PlayerWindow::startPositionFor(*part, offsetMs) : offsetMs;
        flash.setFlashVars(flashVarsAt(videoAddress, startMs / 1000));
        flash.Play();
        if (part)
            window.setPart(*part, startMs == offsetMs ? 0 : startMs);
    } catch (const std::exception& e) {
        services.boxes.show(describe(e), BoxIcon::Information);
    }
}

} // namespace qk::ui
