#pragma once

#include "demo/PageQuery.h"

#include <QString>
#include <optional>

namespace qk::demo {

class DemoState;

// Whether a video address may be served, and the file it names.
struct VideoAccess {
    int status = 404; // 200, 403 (token refused) or 404
    QString filePath;
};

// The media server: reachability, file checks, viewing records, the survey and the video files.
class MediaSite final {
public:
    MediaSite(DemoState& state, QString mediaRoot);
    MediaSite(const MediaSite&) = delete;
    MediaSite& operator=(const MediaSite&) = delete;

    // The page's reply text; nothing when there is no such page.
    std::optional<QString> answer(const QString& path, const PageQuery& query) const;
    // A video under "/LocalUser/": the path after that prefix, already decoded, and its query.
    VideoAccess video(const QString& pathAfterPrefix, const PageQuery& query) const;

    // The placeholder of the second player's movie: a minimal valid SWF file.
    static QByteArray playerMovie();

private:
    QString keepSession(const PageQuery& q) const;
    QString checkFile(const PageQuery& q) const;
    QString saveStuLogin(const PageQuery& q) const;
    QString saveStuLogout(const PageQuery& q) const;
    QString saveFeedBack(const PageQuery& q) const;

    bool tokenValid(const QString& token, const QString& fileName) const;

    DemoState& m_state;
    QString m_mediaRoot;
};

} // namespace qk::demo
