#pragma once

#include "ui/playback/api/PlayerApi.h"

#include <QStringList>
#include <memory>

class QWidget;

namespace qk::ui {

class Player;

// Makes the embedded players. The two player windows get their players here and ask here first
// whether their kind can work, so tests put fakes in their place.
class PlayerFactory {
public:
    virtual ~PlayerFactory() = default;
    // Throws qk::Error when no media player can work.
    virtual void probeMediaPlayer() = 0;
    virtual std::unique_ptr<Player> createMediaPlayer(QWidget* parent) = 0;
    // Throws qk::Error when the second player is not installed.
    virtual void probeFlash() = 0;
    // Throws qk::Error when the second player is not installed.
    virtual std::unique_ptr<Player> createFlash(QWidget* parent) = 0;
};

// The entry points of the players module. The first tells the program version the module was
// built with; the second makes its factory, given the names to try for the second player's
// library (empty: the usual ones), and returns null unless both the interface and the program
// version are the module's own (an update replaces the executable only) or when it cannot start.
constexpr int kPlayersModuleInterface = 3;
using PlayersVersionFunction = const char* (*)();
using CreatePlayersFunction = PlayerFactory* (*)(int interfaceVersion, const char* programVersion,
                                                 const QStringList* mpvLibraryNames);
constexpr const char* kPlayersVersionSymbol = "qk_players_version";
constexpr const char* kCreatePlayersSymbol = "qk_create_players";

} // namespace qk::ui
