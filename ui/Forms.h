#pragma once

#include <QPointer>
#include <functional>
#include <memory>

class QWidget;

namespace qk {
struct AppContext;
}

namespace qk::ui {

class FrmWMPPlayer;
class FrmFlashPlayer;
class PlayerFactory;

// What the player windows need from the rest of the program; main() fills it in once.
struct PlaybackSetup {
    AppContext* context = nullptr;
    PlayerFactory* players = nullptr;  // the system's players when null
    std::function<void()> showHelpWMP; // shows the Media Player help window modally
    // Closes the main window as its own close does, so its unload step runs; when none is given,
    // every window is closed and the event loop ends (UnloadAllAndEnd). The `= {}` lets setups
    // written before it leave it out.
    std::function<void()> requestClose = {};
};

// The program's secondary windows, created when first used and destroyed when unloaded, so that
// every access after an unload meets a freshly loaded window.
class Forms final {
public:
    Forms();
    ~Forms();
    Forms(const Forms&) = delete;
    Forms& operator=(const Forms&) = delete;

    void configure(PlaybackSetup setup);
    AppContext& context() const;
    PlayerFactory& players() const;
    const std::function<void()>& showHelpWMP() const { return m_setup.showHelpWMP; }
    // Ends the program through the normal close, once the handler running now has returned.
    void requestProgramClose() const;

    // Takes the watermark out of the pictures of the open players: after a logout no video shows
    // it again, nor the student it named.
    void hideWatermarks();

    // At most one player window of each kind; loading one unloads the older one of its kind. A window
    // is loaded without its player, so that it can show before the players have loaded: its own load
    // step adds the player.
    FrmWMPPlayer* wmpPlayer() const;
    FrmWMPPlayer& loadWMPPlayer();
    void unloadWMPPlayer();
    FrmFlashPlayer* flashPlayer() const;
    FrmFlashPlayer& loadFlashPlayer();
    void unloadFlashPlayer();

    // The main window's unload step: every window here goes.
    void unloadAll();

    // Activates again the window the student left for the players, when it is still on display.
    void returnToWindowBeforePlayers() const;

private:
    // The window active as a player loads, unless it is one of the windows here: a player following
    // a player returns where the first came from.
    void noteWindowBeforePlayers();

    PlaybackSetup m_setup;
    mutable std::unique_ptr<PlayerFactory> m_systemPlayers; // made on first use
    QPointer<FrmWMPPlayer> m_wmpPlayer;
    QPointer<FrmFlashPlayer> m_flashPlayer;
    QPointer<QWidget> m_windowBeforePlayers;
};

} // namespace qk::ui
