#include "ui/playback/PlayerFactory.h"

#include "app/BuildConfig.h"
#include "platform/Error.h"
#include "platform/WaitOffThread.h"
#include "ui/playback/api/EngineWait.h"
#include "ui/playback/api/Player.h"

#include <QCoreApplication>
#include <QLibrary>

namespace qk::ui {

void connectPlayersToWait()
{
    setEngineWaitHooks({&WaitInProgress, &RunAfterWait});
}

SystemPlayerFactory::SystemPlayerFactory(QStringList mpvLibraryNames, QString moduleFolder)
    : m_mpvNames(std::move(mpvLibraryNames))
    , m_moduleFolder(std::move(moduleFolder))
{
    connectPlayersToWait();
}

SystemPlayerFactory::~SystemPlayerFactory() = default;

PlayerFactory& SystemPlayerFactory::players()
{
    if (m_players)
        return *m_players;
    const QString folder = m_moduleFolder.isEmpty() ? QCoreApplication::applicationDirPath() : m_moduleFolder;
    QLibrary module(folder + QStringLiteral("/qk_players"));
    // Every symbol is bound at load, so a module from another build fails here with a message rather
    // than ending the program at its first call; and it stays loaded to the end, since the players it
    // makes may outlive this factory's owner.
    module.setLoadHints(QLibrary::ResolveAllSymbolsHint | QLibrary::PreventUnloadHint);
    const auto failure = [&](const QString& why) {
        return Error(QStringLiteral(u"無法載入播放元件 (") + module.fileName() + QStringLiteral(u")：") + why);
    };
    // Loading the module loads the multimedia and OpenGL libraries behind it: seconds on a slow
    // disk, which the player window, already shown, spends painting its loading note.
    RunOffThread([&module] { module.load(); });
    const auto version = reinterpret_cast<PlayersVersionFunction>(module.resolve(kPlayersVersionSymbol));
    const auto create = reinterpret_cast<CreatePlayersFunction>(module.resolve(kCreatePlayersSymbol));
    if (!version || !create)
        throw failure(module.errorString());
    // The program replaces only its executable when it updates itself: both libraries beside it
    // must come from the same version, or the players cannot be trusted.
    const QString wanted = QString::fromLatin1(build::version);
    for (const char* found : {playerApiVersion(), version()})
        if (QString::fromLatin1(found) != wanted)
            throw failure(QStringLiteral(u"版本 ") + QString::fromLatin1(found) + QStringLiteral(u" 與主程式版本 ") +
                          wanted + QStringLiteral(u" 不符，請重新安裝本程式"));
    PlayerFactory* made = create(kPlayersModuleInterface, build::version, &m_mpvNames);
    if (made == nullptr)
        throw failure(QStringLiteral(u"播放元件無法啟動"));
    m_players.reset(made);
    return *m_players;
}

void SystemPlayerFactory::probeMediaPlayer()
{
    players().probeMediaPlayer();
}

std::unique_ptr<Player> SystemPlayerFactory::createMediaPlayer(QWidget* parent)
{
    return players().createMediaPlayer(parent);
}

void SystemPlayerFactory::probeFlash()
{
    // The probe only loads the second player's library, which needs no thread of its own: it loads
    // while the windows paint.
    PlayerFactory& loaded = players();
    RunOffThread([&loaded] { loaded.probeFlash(); });
}

std::unique_ptr<Player> SystemPlayerFactory::createFlash(QWidget* parent)
{
    return players().createFlash(parent);
}

} // namespace qk::ui
