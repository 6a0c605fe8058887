#include "ui/playback/PlayerFactory.h"

#include "platform/Error.h"
#include "ui/playback/MpvFlashControl.h"
#include "ui/playback/MpvLibrary.h"
#include "ui/playback/QtMediaPlayerControl.h"

#include <QMediaFormat>

namespace qk::ui {

SystemPlayerFactory::SystemPlayerFactory(QStringList mpvLibraryNames)
    : m_mpvNames(mpvLibraryNames.isEmpty() ? MpvLibrary::defaultNames() : std::move(mpvLibraryNames))
{
}

SystemPlayerFactory::~SystemPlayerFactory() = default;

void SystemPlayerFactory::probeMediaPlayer()
{
    // No multimedia backend means no decodable format at all.
    if (QMediaFormat().supportedFileFormats(QMediaFormat::Decode).isEmpty())
        throw Error(QStringLiteral(u"找不到可用的多媒體播放元件"));
}

std::unique_ptr<MediaPlayerControl> SystemPlayerFactory::createMediaPlayer(QWidget* parent)
{
    return std::make_unique<QtMediaPlayerControl>(parent);
}

void SystemPlayerFactory::probeFlash()
{
    // Installed means: the library loads and has every entry point. Starting a whole player only
    // to stop it again would cost the start its memory and time.
    if (!m_mpv)
        m_mpv = MpvLibrary::load(m_mpvNames);
}

std::unique_ptr<FlashControl> SystemPlayerFactory::createFlash(QWidget* parent)
{
    probeFlash();
    return std::make_unique<MpvFlashControl>(m_mpv, parent);
}

} // namespace qk::ui
