/*
 * Checks which of a lesson's disks the media server holds, and plays one. The folder is the third
 * semicolon-separated field of the class identifier, and each server request carries a fresh
 * random key. The play step signs the address, starts the chosen player and hands the part's
 * details to the window that opened.
 */
#include "ui/playback/LessonVideos.h"

#include "app/AppContext.h"
#include "app/Log.h"
#include "net/HttpTransport.h"
#include "net/RequestKeys.h"
#include "net/ServerPages.h"
#include "platform/WaitOffThread.h"
#include "ui/Forms.h"
#include "ui/playback/FrmFlashPlayer.h"
#include "ui/playback/FrmWMPPlayer.h"
#include "ui/playback/PlayerStarts.h"

#include <QStringList>

namespace qk::ui {

QString videoFolder(const QString& classIdentifier)
{
    const QStringList fields = classIdentifier.split(u';');
    // For "a;b;c" the folder is "c"; with fewer than three fields it is empty.
    return fields.size() >= 3 ? fields.at(2) : QString();
}

bool CheckLessonVideos(const QList<VideoDisk>& shownDisks, const QString& classIdentifier, const AppState& state,
                       const QString& mediaHost, net::HttpTransport& http, platform::RandomSource& random,
                       const std::function<void(int index, const QString& fileName)>& renameDisk)
{
    const QString folder = videoFolder(classIdentifier);
    const QString& custCode = state.custCode;
    bool result = false;
    // Every shown disk is asked about, even after one was found; the result is true when any of
    // them is present.
    for (const VideoDisk& disk : shownDisks) {
        bool found = false;
        QString bare = disk.fileName;
        // Every ".mp4" in the name is removed, so "d1.mp4" is asked for as "d1".
        bare.replace(QStringLiteral(".mp4"), QString());
        // Only the exact reply "1" counts as present; any other reply counts as absent.
        if (http.getText(net::pages::checkFile(mediaHost, bare, net::RequestKey(random), custCode, folder)) == u"1") {
            result = true;
            found = true;
        }
        // The mkv copy is asked for only when the edition allows it and the mp4 was not found. It
        // is asked for by its full file name and with no folder.
        if (state.edition.mkvFallback && !found) {
            QString mkv = disk.fileName;
            mkv.replace(QStringLiteral(".mp4"), QStringLiteral(".mkv"));
            if (http.getText(net::pages::checkFile(mediaHost, mkv, net::RequestKey(random), custCode, std::nullopt)) ==
                u"1") {
                // The caller learns the disk's new name by its index. Without a callback the disk
                // still counts as found but keeps its name.
                if (renameDisk)
                    renameDisk(disk.index, mkv);
                result = true;
            }
        }
    }
    return result;
}

QString signedVideoAddress(const AppContext& context, const QString& mediaHost, const QString& classIdentifier,
                           const QString& fileName)
{
    // A fresh random number for each address goes into the token, together with the student number
    // and the two deployment token parts.
    const QString randomNumber = net::RequestKey(context.services.random);
    const QString token = net::PlaybackToken(context.deployment.playbackToken1, context.state.stuSN,
                                             context.deployment.playbackToken2, fileName, randomNumber);
    return net::pages::videoAddress(mediaHost, context.state.custCode, videoFolder(classIdentifier), fileName, token);
}

void PlayLessonDisk(Forms& forms, const QString& mediaHost, const QString& classIdentifier, const QString& fileName,
                    bool useMediaPlayer, const std::function<void(const QString& address)>& storeAddress,
                    const PartLinks& links)
{
    // Loading the player and opening its window block here. A Space pressed meanwhile would reach
    // the new window once it is up and pause the part before its first picture, looking stuck.
    RunDroppingInput([&] {
        const QString address = signedVideoAddress(forms.context(), mediaHost, classIdentifier, fileName);
        if (storeAddress)
            storeAddress(address);
        // The part key falls back to the class identifier when the links carry no lesson key.
        const PartKey part{forms.context().state.stuSN, links.lessonKey.isEmpty() ? classIdentifier : links.lessonKey,
                           fileName};
        if (useMediaPlayer)
            StartMediaPlayerPlayback(forms, address, part);
        else
            StartFlashPlayback(forms, address, part);
        // Looked up only after the start, because the start is what opens the window; a null
        // window is handled below.
        PlayerWindow* window = useMediaPlayer ? static_cast<PlayerWindow*>(forms.wmpPlayer())
                                              : static_cast<PlayerWindow*>(forms.flashPlayer());
        // A player that failed at once (no decoder, a refused address) has already closed while the
        // start waited.
        if (window == nullptr || window->isUnloaded())
            return;
        // Reached only for a window still open. The part's details are set before the watermark is
        // shown.
        window->setNextPart(links.playNext);
        window->setReplay(links.replay);
        window->setPartTitle(links.lessonTitle, links.partNumber, links.partCount);
        window->setPartPlace({links.diskNumber, links.partCount});
        window->showWatermark();
    });
}

} // namespace qk::ui
