#include "ui/Forms.h"

#include "app/AppContext.h"
#include "platform/Error.h"
#include "platform/HeapArenas.h"
#include "platform/ui/WindowEffects.h"
#include "ui/UnloadAllAndEnd.h"
#include "ui/playback/FrmFlashPlayer.h"
#include "ui/playback/FrmWMPPlayer.h"
#include "ui/playback/FrmWater.h"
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

FrmWater& Forms::water()
{
    if (m_water.isNull()) {
        const platform::WindowEffects* effects = m_setup.effects;
        if (effects == nullptr) {
            if (!m_systemEffects)
                m_systemEffects = std::make_unique<platform::SystemWindowEffects>();
            effects = m_systemEffects.get();
        }
        QString caption = QStringLiteral(",");
        if (m_setup.context != nullptr)
            caption = m_setup.context->state.stuSN + u',' + m_setup.context->state.stuName;
        m_water = new FrmWater(*effects, caption);
    }
    return *m_water;
}

void Forms::unloadWater()
{
    // Deleted later, as the player windows are: whatever runs now may still hold it.
    if (FrmWater* water = m_water.data()) {
        m_water = nullptr;
        water->Form_Unload();
        water->deleteLater();
    }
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
    if (active != nullptr && active != m_wmpPlayer.data() && active != m_flashPlayer.data() && active != m_water.data())
        m_windowBeforePlayers = active;
}

void Forms::returnToWindowBeforePlayers() const
{
    // Activation requests of the closed player and of its watermark may still wait in the window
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
    FrmFlashPlayer& window = keepUntilUnloaded(m_flashPlayer, new FrmFlashPlayer(*this));
    try {
        window.Form_Load();
    } catch (...) {
        unloadFlashPlayer();
        throw;
    }
    return window;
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
    unloadWater();
}

} // namespace qk::ui
