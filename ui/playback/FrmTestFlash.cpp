/*
 * A probe window whose constructor asks the player factory to probe the second player, letting a
 * failed probe escape the constructor.
 */
#include "ui/playback/FrmTestFlash.h"

#include "ui/playback/PlayerFactory.h"

namespace qk::ui {

FrmTestFlash::FrmTestFlash(PlayerFactory& players, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmTestFlash"));
    setWindowTitle(QStringLiteral("TestFlash"));
    resize(304, 202); // 4560 x 3030 twips
    players.probeFlash();
}

} // namespace qk::ui
