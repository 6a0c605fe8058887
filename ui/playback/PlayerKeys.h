#pragma once

#include <Qt>

namespace qk::ui {

class Playback;

// What a key does in a player window.
enum class PlayerKey {
    None,
    TogglePause,
    Back,
    Forward,
    VolumeUp,
    VolumeDown,
    ToggleMute,
    ToStart,
    ToNearEnd,
    Slower,
    Faster,
    // The window's own: full screen on and off, and Escape (leave full screen, cancel a countdown).
    ToggleFullScreen,
    Escape,
    Close,
    // Retries the video when the window offers it (a stalled or lost connection); nothing otherwise.
    Retry,
};

// Space/K pause and resume, Left/J and Right/L seek 10 s, Up/Down volume by 10, M mutes, Home and
// End go to the start and near the end, < and > change the speed, F toggles full screen, Ctrl+W
// closes the window. Enter and R retry a stalled or lost video where the window offers it; Enter
// never reaches anything that could close the player.
PlayerKey playerKeyFor(int qtKey, Qt::KeyboardModifiers modifiers = {});

constexpr long long playerSeekStepMs = 10000;
constexpr int playerVolumeStep = 10;
// End goes this far before the end, so the last seconds still play.
constexpr long long playerNearEndMs = 10000;

// Whether `key` plays or moves the picture (rather than only changing how it sounds or looks).
constexpr bool movesPlayback(PlayerKey key)
{
    return key == PlayerKey::TogglePause || key == PlayerKey::Back || key == PlayerKey::Forward ||
           key == PlayerKey::ToStart || key == PlayerKey::ToNearEnd;
}

// Does what `key` asks of the playback; false for the window's own keys and for no action.
bool applyPlayerKey(PlayerKey key, Playback& playback);

} // namespace qk::ui
