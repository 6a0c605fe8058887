#pragma once

#include <QString>

namespace qk::ui {

// The seconds between the end of a part and the next part, counted by a one-second timer: the
// note counts down from `seconds`, then the next part plays, unless the student cancels first.
class NextPartCountdown final {
public:
    static constexpr int seconds = 5;

    enum class Step { Nothing, Show, PlayNext };

    // Starts (or starts again) from the top; the first tick follows at once.
    void start() { m_left = seconds + 1; }
    void cancel() { m_left = 0; }
    bool isRunning() const { return m_left > 0; }
    int left() const { return m_left; }
    // One second: Show while seconds are left (the note says `note()`), then PlayNext once.
    Step tick();
    QString note() const;

private:
    int m_left = 0;
};

} // namespace qk::ui
