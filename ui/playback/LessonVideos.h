#pragma once

#include "app/ResumeStore.h"

#include <QList>
#include <QString>
#include <functional>

namespace qk {
struct AppContext;
struct AppState;
} // namespace qk

namespace qk::net {
class HttpTransport;
}

namespace qk::platform {
class RandomSource;
}

namespace qk::ui {

class Forms;

// A shown disk of the disk panel: its index (0 to 9) and the video file name in its tag.
struct VideoDisk {
    int index = 0;
    QString fileName;
};

// The video folder of a class identifier ("group;class;folder;..."): its third field, or empty.
QString videoFolder(const QString& classIdentifier);

// Asks the media server, disk by disk in the order given, whether each shown disk's video exists;
// only a reply of exactly "1" counts; the requests name the school by `state.custCode`. Where the
// edition says so (mkvFallback) a missing ".mp4" is looked for as ".mkv", and a disk found that way
// is renamed at once through `renameDisk` (index, new file name), so a rename survives a later
// failure. Transport failures propagate (qk::Error).
bool CheckLessonVideos(const QList<VideoDisk>& shownDisks, const QString& classIdentifier, const AppState& state,
                       const QString& mediaHost, net::HttpTransport& http, platform::RandomSource& random,
                       const std::function<void(int index, const QString& fileName)>& renameDisk);

// The signed address of a disk's video with a freshly drawn random number.
QString signedVideoAddress(const AppContext& context, const QString& mediaHost, const QString& classIdentifier,
                           const QString& fileName);

// What a click on a disk does once the opened lesson has named its file: signs the address, hands it
// to `storeAddress` when given (the roads read it), starts the chosen player, then shows and raises the
// watermark, ignoring errors there. Errors before the player starts propagate as qk::Error for the
// caller's error box; the players report their own. The part starts where the student left it.
struct PartLinks {
    QString lessonKey;              // the store's key of the lesson; the class identifier when empty
    std::function<void()> replay;   // this part again, as a click on its disk plays it
    std::function<void()> playNext; // the lesson's next part; none at the last
    QString lessonTitle;            // the lesson as the student knows it
    int partNumber = 0;             // this part's place in the lesson, from 1; 0 when not told
    int partCount = 0;
    // The disk this part is (1 for 第一片), as the watched mark names it; 0 when not told.
    int diskNumber = 0;
};
void PlayLessonDisk(Forms& forms, const QString& mediaHost, const QString& classIdentifier, const QString& fileName,
                    bool useMediaPlayer, const std::function<void(const QString& address)>& storeAddress,
                    const PartLinks& links = {});

} // namespace qk::ui
