/*
 * The same probe shape for the media player: the constructor sizes the window and lets the
 * factory's probe throw.
 */
#include "ui/playback/FrmWMP.h"

#include "ui/playback/PlayerFactory.h"

namespace qk::ui {

FrmWMP::FrmWMP(PlayerFactory& players, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmWMP"));
    setWindowTitle(QStringLiteral("Form1"));
    resize(304, 202); // 4560 x 3030 twips
    players.probeMediaPlayer();
}

} // namespace qk::ui
