#pragma once

#include "app/Deployment.h"
#include "demo/DemoSeed.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <mutex>

namespace qk::platform {
class Clock;
}

namespace qk::demo {

// A start or end record as a server received it.
struct ViewingRecord {
    QString site; // "school" or "media"
    QString page; // "/SaveStuLogin.aspx" or "/SaveStuLogout.aspx"
    QString stuSN;
    QString movieId;
    QString classId;
    QString flag;
    QString version; // media start records only
    QString custID;  // media start records only
    bool pointSpent = false;
    QDateTime time;
};

struct FeedbackRecord {
    QString stuSN;
    int option = 0;
    QString moreText;
    QString custID;
    QString winVer;
    QDateTime time;
};

// What both servers know and remember: the seed, the shared secrets, the points left and the
// records received. Pages run on the HTTP server's worker threads, so every access is locked.
class DemoState final {
public:
    DemoState(Seed seed, Deployment secrets, const platform::Clock& clock);
    DemoState(const DemoState&) = delete;
    DemoState& operator=(const DemoState&) = delete;

    const Seed& seed() const { return m_seed; }
    const Deployment& secrets() const { return m_secrets; }
    QDateTime now() const;

    // Survey answers are also appended here, one JSON object a line, when set.
    void setFeedbackFile(const QString& path);
    // Back to the seed's points, with no records.
    void reset();

    // -1 when the student is not enrolled in the class.
    int points(const QString& sn, const QString& classId) const;
    // True when watching the movie costs a point now: the student did not start it lately.
    bool costsPoint(const QString& sn, const QString& movieId) const;
    // Records a start at the school; spends the point when one is due. False when a point is due
    // and none is left (nothing is recorded then).
    bool recordSchoolStart(ViewingRecord record);
    void addRecord(ViewingRecord record);
    void addFeedback(FeedbackRecord record);

    QList<ViewingRecord> records() const;
    QList<FeedbackRecord> feedback() const;

private:
    bool costsPointLocked(const QString& sn, const QString& movieId) const;
    static QString pointKey(const QString& sn, const QString& classId) { return sn + u'|' + classId; }

    const Seed m_seed;
    const Deployment m_secrets;
    const platform::Clock& m_clock;
    mutable std::mutex m_mutex;
    QHash<QString, int> m_points;
    QList<ViewingRecord> m_records;
    QList<FeedbackRecord> m_feedback;
    QString m_feedbackFile;
};

} // namespace qk::demo
