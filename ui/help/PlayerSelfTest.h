#pragma once

#include "app/Diagnosis.h"

#include <QPointer>
#include <QWidget>

namespace qk::ui {

class PlayerFactory;

// The players' lines of the diagnosis: each player is made as a lesson's window makes it, inside
// `stage` (where the student sees the clip play), and plays the clip the program carries. A first
// picture within the time allowed passes; the engine's own words fail it.
class PlayerSelfTest final : public diagnosis::PlayerCheck {
public:
    static constexpr int pictureWithinMs = 15000;

    PlayerSelfTest(PlayerFactory& players, QWidget* stage);
    ~PlayerSelfTest() override;

    int playerCount() const override { return 2; }
    QString playerTitle(int player) const override;
    void check(int player, std::function<void(diagnosis::Line)> done) override;

    // The carried clip as a file the engines can open; empty when it cannot be written.
    static QString clipAddress();

private:
    PlayerFactory& m_players;
    QPointer<QWidget> m_stage;
    QPointer<QObject> m_running; // the player under test, gone once its check has answered
};

} // namespace qk::ui
