// The players module's entry point and its factory of real players.
#include "app/BuildConfig.h"
#include "platform/Error.h"
#include "ui/playback/api/PlayerFactory.h"
#include "ui/playback/engines/MpvLibrary.h"
#include "ui/playback/engines/MpvPlayer.h"
#include "ui/playback/engines/QtPlayer.h"

#include <QMediaFormat>
#include <cstring>
#include <optional>

namespace qk::ui {
namespace {

class EnginePlayers final : public PlayerFactory {
public:
    explicit EnginePlayers(QStringList mpvLibraryNames)
        : m_mpvNames(mpvLibraryNames.isEmpty() ? MpvLibrary::defaultNames() : std::move(mpvLibraryNames))
    {
    }

    void probeMediaPlayer() override
    {
        // No multimedia backend means no decodable format at all. Asked once: every call builds the
        // list anew and about half a megabyte of it stays behind, at every start of a video.
        if (!m_canDecode)
            m_canDecode = !QMediaFormat().supportedFileFormats(QMediaFormat::Decode).isEmpty();
        if (!*m_canDecode)
            throw Error(QStringLiteral(u"找不到可用的多媒體播放元件"));
    }

    std::unique_ptr<Player> createMediaPlayer(QWidget* parent) override { return std::make_unique<QtPlayer>(parent); }

    void probeFlash() override
    {
        // Installed means: the library loads and has every entry point. Starting a whole player
        // only to stop it again would cost the start its memory and time.
        if (!m_mpv)
            m_mpv = MpvLibrary::load(m_mpvNames);
    }

    std::unique_ptr<Player> createFlash(QWidget* parent) override
    {
        probeFlash();
        return std::make_unique<MpvPlayer>(m_mpv, parent);
    }

private:
    QStringList m_mpvNames;
    std::shared_ptr<const MpvLibrary> m_mpv;
    std::optional<bool> m_canDecode;
};

} // namespace
} // namespace qk::ui

extern "C" Q_DECL_EXPORT const char* qk_players_version()
{
    return qk::build::version;
}

// Nothing may leave a C entry point as an exception: a failure is a null factory.
extern "C" Q_DECL_EXPORT qk::ui::PlayerFactory* qk_create_players(int interfaceVersion, const char* programVersion,
                                                                  const QStringList* mpvLibraryNames)
{
    if (interfaceVersion != qk::ui::kPlayersModuleInterface || programVersion == nullptr ||
        std::strcmp(programVersion, qk::build::version) != 0)
        return nullptr;
    try {
        return new qk::ui::EnginePlayers(mpvLibraryNames ? *mpvLibraryNames : QStringList());
    } catch (...) {
        return nullptr;
    }
}
