#pragma once

#include <QString>
#include <functional>

namespace qk::ui {

// What class browsing needs from the parts of the program that others build: the player windows,
// the login panel and the survey. The program's wiring fills these in; tests replace them.
struct BrowseHooks {
    // CheckLessonVideos: whether the media server holds the video of at least one shown disk.
    // Transport failures propagate as qk::Error.
    std::function<bool()> checkLessonVideos;
    // ResetToLogin: empties the credentials and stuSN, shows the login panel, takes the watermark out of the players.
    std::function<void()> resetToLogin;
    // Whether a media-player or Flash window is open.
    std::function<bool()> isPlayerOpen;
    // Unloads every player window.
    std::function<void()> closePlayers;
    // Unloads every window of the program except the main window (players, help ...).
    std::function<void()> unloadOtherWindows;
    // Shows the satisfaction survey for a student without waiting for it.
    std::function<void(const QString& stuSN)> offerSurvey;
};

} // namespace qk::ui
