/*
 * Maps Qt key codes to player actions and applies those that act on a Playback. Full screen,
 * Escape, Close and Retry are left to the window, and the caller gets false for them.
 */
#include "ui/playback/PlayerKeys.h"

#include "ui/playback/api/Playback.h"

#include <Qt>

namespace qk::ui {

PlayerKey playerKeyFor(int qtKey, Qt::KeyboardModifiers modifiers)
{
    // The keypad modifier is masked off so that only Ctrl counts; Ctrl+Shift+W maps to nothing,
    // since W is absent from the switch too.
    if (qtKey == Qt::Key_W && (modifiers & ~Qt::KeypadModifier) == Qt::ControlModifier)
        return PlayerKey::Close;
    switch (qtKey) {
    case Qt::Key_Space:
    case Qt::Key_K:
        return PlayerKey::TogglePause;
    case Qt::Key_Left:
    case Qt::Key_J:
        return PlayerKey::Back;
    case Qt::Key_Right:
    case Qt::Key_L:
        return PlayerKey::Forward;
    case Qt::Key_Up:
        return PlayerKey::VolumeUp;
    case Qt::Key_Down:
        return PlayerKey::VolumeDown;
    case Qt::Key_M:
        return PlayerKey::ToggleMute;
    case Qt::Key_Home:
        return PlayerKey::ToStart;
    case Qt::Key_End:
        return PlayerKey::ToNearEnd;
    // Both the shifted and the unshifted key codes map, so the speed keys work with or without
    // Shift.
    case Qt::Key_Less:
    case Qt::Key_Comma:
        return PlayerKey::Slower;
    case Qt::Key_Greater:
    case Qt::Key_Period:
        return PlayerKey::Faster;
    case Qt::Key_F:
        return PlayerKey::ToggleFullScreen;
    case Qt::Key_Escape:
        return PlayerKey::Escape;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_R:
        return PlayerKey::Retry;
    default:
        return PlayerKey::None;
    }
}

bool applyPlayerKey(PlayerKey key, Playback& playback)
{
    switch (key) {
    case PlayerKey::TogglePause:
        playback.togglePause();
        return true;
    case PlayerKey::Back:
        playback.seekBy(-playerSeekStepMs);
        return true;
    case PlayerKey::Forward:
        playback.seekBy(playerSeekStepMs);
        return true;
    case PlayerKey::VolumeUp:
        // No clamp here: at 95, VolumeUp asks for 105.
        playback.setVolume(playback.volume() + playerVolumeStep);
        return true;
    case PlayerKey::VolumeDown:
        playback.setVolume(playback.volume() - playerVolumeStep);
        return true;
    case PlayerKey::ToggleMute:
        playback.setMuted(!playback.isMuted());
        return true;
    case PlayerKey::ToStart:
        playback.seekTo(0);
        return true;
    case PlayerKey::ToNearEnd:
        // An unknown length gives false and no seek; a 6 s part seeks to 0, a 60 s one to 50 s.
        if (playback.durationMs() <= 0)
            return false;
        playback.seekTo(qMax<qint64>(0, playback.durationMs() - playerNearEndMs));
        return true;
    case PlayerKey::Slower:
        playback.stepSpeed(-1);
        return true;
    case PlayerKey::Faster:
        playback.stepSpeed(1);
        return true;
    default:
        return false;
    }
}

} // namespace qk::ui
