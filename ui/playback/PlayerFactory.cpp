#include "ui/playback/PlayerFactory.h"

#include "platform/Error.h"
#include "ui/playback/api/FlashControl.h"
#include "ui/playback/api/MediaPlayerControl.h"

#include <QCoreApplication>
#include <QLibrary>

namespace qk::ui {

SystemPlayerFactory::SystemPlayerFactory(QStringList mpvLibraryNames, QString moduleFolder)
    : m_mpvNames(std::move(mpvLibraryNames))
    , m_moduleFolder(std::move(moduleFolder))
{
}

SystemPlayerFactory::~SystemPlayerFactory() = default;

PlayerFactory& SystemPlayerFactory::players()
{
    if (m_players)
        return *m_players;
    const QString folder = m_moduleFolder.isEmpty() ? QCoreApplication::applicationDirPath() : m_moduleFolder;
    // Never unloaded: the players it makes may outlive this factory's owner.
    QLibrary module(folder + QStringLiteral("/qk_players"));
    const auto create = reinterpret_cast<CreatePlayersFunction>(module.resolve(kCreatePlayersSymbol));
    PlayerFactory* made = create ? create(kPlayersModuleInterface, &m_mpvNames) : nullptr;
    if (made == nullptr)
        throw Error(QStringLiteral(u"無法載入播放元件 (") + module.fileName() + QStringLiteral(u")：") +
                    (create ? QStringLiteral(u"版本不符") : module.errorString()));
    m_players.reset(made);
    return *m_players;
}

void SystemPlayerFactory::probeMediaPlayer()
{
    players().probeMediaPlayer();
}

std::unique_ptr<MediaPlayerControl> SystemPlayerFactory::createMediaPlayer(QWidget* parent)
{
    return players().createMediaPlayer(parent);
}

void SystemPlayerFactory::probeFlash()
{
    players().probeFlash();
}

std::unique_ptr<FlashControl> SystemPlayerFactory::createFlash(QWidget* parent)
{
    return players().createFlash(parent);
}

} // namespace qk::ui
