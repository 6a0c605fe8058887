#include "ui/Forms.h"

#include "app/AppContext.h"
#include "platform/Error.h"
#include "platform/ui/WindowEffects.h"
#include "ui/playback/FrmFlashPlayer.h"
#include "ui/playback/FrmWMPPlayer.h"
#include "ui/playback/FrmWater.h"
#include "ui/playback/PlayerFactory.h"

namespace qk::ui {

Forms::Forms() = default;

Forms::~Forms() {
    unloadAll();
}

void Forms::configure(PlaybackSetup setup) {
    m_setup = std::move(setup);
}

AppContext& Forms::context() const {
    if (m_setup.context == nullptr)
        throw Error(QStringLiteral(u"程式尚未設定完成"));
    return *m_setup.context;
}

PlayerFactory& Forms::players() const {
    if (m_setup.players != nullptr)
        return *m_setup.players;
    if (!m_systemPlayers)
        m_systemPlayers = std::make_unique<SystemPlayerFactory>();
    return *m_systemPlayers;
}

FrmWater& Forms::water() {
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

void Forms::unloadWater() {
    delete m_water.data();
}

FrmWMPPlayer* Forms::wmpPlayer() const {
    return m_wmpPlayer.data();
}

FrmFlashPlayer* Forms::flashPlayer() const {
    return m_flashPlayer.data();
}

FrmWMPPlayer& Forms::loadWMPPlayer() {
    unloadWMPPlayer();
    auto* window = new FrmWMPPlayer(*this);
    m_wmpPlayer = window;
    // However the window closes, it is gone for the next start.
    QObject::connect(window, &FrmWMPPlayer::unloaded, window, [this, window] {
        if (m_wmpPlayer == window)
            m_wmpPlayer = nullptr;
    });
    return *window;
}

void Forms::unloadWMPPlayer() {
    if (FrmWMPPlayer* window = m_wmpPlayer.data()) {
        m_wmpPlayer = nullptr;
        window->unload();
    }
}

FrmFlashPlayer& Forms::loadFlashPlayer() {
    unloadFlashPlayer();
    auto* window = new FrmFlashPlayer(*this);
    m_flashPlayer = window;
    QObject::connect(window, &FrmFlashPlayer::unloaded, window, [this, window] {
        if (m_flashPlayer == window)
            m_flashPlayer = nullptr;
    });
    try {
        window->Form_Load();
    } catch (...) {
        unloadFlashPlayer();
        throw;
    }
    return *window;
}

void Forms::unloadFlashPlayer() {
    if (FrmFlashPlayer* window = m_flashPlayer.data()) {
        m_flashPlayer = nullptr;
        window->unload();
    }
}

void Forms::unloadAll() {
    const QPointer<FrmWMPPlayer> wmp = m_wmpPlayer;
    const QPointer<FrmFlashPlayer> flash = m_flashPlayer;
    unloadWMPPlayer();
    unloadFlashPlayer();
    unloadWater();
    // Unloaded windows delete themselves later; nothing of them may outlive this step.
    delete wmp.data();
    delete flash.data();
}

} // namespace qk::ui
