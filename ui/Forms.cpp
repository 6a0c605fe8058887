#include "ui/Forms.h"

#include "app/AppContext.h"
#include "platform/Error.h"
#include "platform/HeapArenas.h"
#include "ui/UnloadAllAndEnd.h"
#include "ui/playback/FrmFlashPlayer.h"
#include "ui/playback/FrmWMPPlayer.h"
#include "ui/playback/PlayerFactory.h"

#include <QApplication>
#include <QTimer>

namespace qk::ui {

Forms::Forms() = default;

Forms::~Forms()
{
    unloadAll();
}

void Forms::configure(PlaybackSetup setup)
{
    m_setup = std::move(setup);
}

AppContext& Forms::context() const
{
    if (m_setup.context == nullptr)
        throw Error(QStringLiteral(u"程式尚未設定完成"));
    return *m_setup.context;
}

PlayerFactory& Forms::players() const
{
    if (m_setup.players != nullptr)
        return *m_setup.players;
    if (!m_systemPlayers)
        m_systemPlayers = std::make_unique<SystemPlayerFactory>();
    return *m_systemPlayers;
}

void Forms::requestProgramClose() const
{
    const std::function<void()> close =
        m_setup.requestClose ? m_setup.requestClose : std::function<void()>(UnloadAllAndEnd);
    // Queued: the close must not run inside the handler that asked for it, which still holds its
    // windows and is about to return.
    QTimer::singleShot(0, QCoreApplication::instance(), close);
}

void Forms::hideWatermarks()
{
    for (PlayerWindow* window :
         {static_cast<PlayerWindow*>(m_wmpPlayer.data()), static_cast<PlayerWindow*>(m_flashPlayer.data())})
        if (window != nullptr)
            window->hideWatermark();
}

FrmWMPPlayer* Forms::wmpPlayer() const
{
    return m_wmpPlayer.data();
}

FrmFlashPlayer* Forms::flashPlayer() const
{
    return m_flashPlayer.data();
}

namespace {

// Puts a new player window in its kind's slot; however the window closes, the slot forgets it, so
// the next start meets no window.
template <typename Window> Window& keepUntilUnloaded(QPointer<Window>& slot, Window* window)
{
    slot = window;
    QObject::connect(window, &PlayerWindow::unloaded, window, [&slot, window] {
        if (slot == window)
            slot = nullptr;
    });
    // Once the window and its player are gone, whatever they freed goes back to the system; queued,
    // so that it follows the whole of their destruction.
    QObject::connect(window, &QObject::destroyed, qApp,
                     [] { QTimer::singleShot(0, qApp, [] { platform::releaseFreedHeap(); }); });
    return *window;
}

template <typename Window> void unloadSlot(QPointer<Window>& slot)
{
    if (Window* window = slot.data()) {
        slot = nullptr;
        window->unload();
    }
}

} // namespace

void Forms::noteWindowBeforePlayers()
{
    QWidget* active = QApplication::activeWindow();
    if (active != nullptr && active != m_wmpPlayer.data() && active != m_flashPlayer.data())
        m_windowBeforePlayers = active;
}

void Forms::returnToWindowBeforePlayers() const
{
    // Activation requests of the closed player may still wait in the window
    // system's queue; read after those windows are gone they activate nothing, and the keyboard
    // would be lost. A request made now is read after them.
    QWidget* window = m_windowBeforePlayers.data();
    if (window != nullptr && window->isVisible())
        window->activateWindow();
}

FrmWMPPlayer& Forms::loadWMPPlayer()
{
    noteWindowBeforePlayers();
    unloadWMPPlayer();
    return keepUntilUnloaded(m_wmpPlayer, new FrmWMPPlayer(*this));
}

void Forms::unloadWMPPlayer()
{
    unloadSlot(m_wmpPlayer);
}

FrmFlashPlayer& Forms::loadFlashPlayer()
{
    noteWindowBeforePlayers();
    unloadFlashPlayer();
    return keepUntilUnloaded(m_flashPlayer, new FrmFlashPlayer(*this));
}

void Forms::unloadFlashPlayer()
{
    unloadSlot(m_flashPlayer);
}

void Forms::unloadAll()
{
    // Each window's unload step runs now and the window is deleted later, so a handler that waits
    // on one of them (a box of its own, a server request) finds it unloaded rather than freed.
    unloadWMPPlayer();
    unloadFlashPlayer();
}

} // namespace qk::ui
