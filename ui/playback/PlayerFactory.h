#pragma once

#include <QStringList>
#include <memory>

class QWidget;

namespace qk::ui {

class FlashControl;
class MediaPlayerControl;
struct MpvLibrary;

// Makes the embedded players. The two player windows and their probes get their controls here, so
// tests put fakes in their place.
class PlayerFactory {
public:
    virtual ~PlayerFactory() = default;
    // What the Media Player probe window checks; throws qk::Error when no media player can work.
    virtual void probeMediaPlayer() = 0;
    virtual std::unique_ptr<MediaPlayerControl> createMediaPlayer(QWidget* parent) = 0;
    // What the second player's probe window checks; throws qk::Error when that player is not installed.
    virtual void probeFlash() = 0;
    // Throws qk::Error when the second player is not installed.
    virtual std::unique_ptr<FlashControl> createFlash(QWidget* parent) = 0;
};

// Qt Multimedia for the Media Player, libmpv (loaded when first needed) for the second player.
class SystemPlayerFactory final : public PlayerFactory {
public:
    explicit SystemPlayerFactory(QStringList mpvLibraryNames = {});
    ~SystemPlayerFactory() override;
    SystemPlayerFactory(const SystemPlayerFactory&) = delete;
    SystemPlayerFactory& operator=(const SystemPlayerFactory&) = delete;

    void probeMediaPlayer() override;
    std::unique_ptr<MediaPlayerControl> createMediaPlayer(QWidget* parent) override;
    void probeFlash() override;
    std::unique_ptr<FlashControl> createFlash(QWidget* parent) override;

private:
    QStringList m_mpvNames;
    std::shared_ptr<const MpvLibrary> m_mpv;
};

} // namespace qk::ui
