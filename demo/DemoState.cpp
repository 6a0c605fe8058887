/*
 * Holds the demo's changing state behind one mutex: points per student and class, seeded from the
 * seed and spent by school starts, plus the viewing records and survey answers that both sites
 * append. Each public method locks and then does its work. costsPointLocked lets recordSchoolStart
 * check and spend a point under a single lock, with no other start in between. reset restores the
 * seeded points and drops all records and answers.
 */
#include "demo/DemoState.h"

#include "platform/Clock.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace qk::demo {

DemoState::DemoState(Seed seed, Deployment secrets, const platform::Clock& clock)
    : m_seed(std::move(seed))
    , m_secrets(std::move(secrets))
    , m_clock(clock)
{
    // Fills the points table; without this every lookup would answer -1.
    reset();
}

QDateTime DemoState::now() const
{
    return m_clock.localNow();
}

void DemoState::setFeedbackFile(const QString& path)
{
    const std::lock_guard lock(m_mutex);
    m_feedbackFile = path;
}

void DemoState::reset()
{
    const std::lock_guard lock(m_mutex);
    // Keys are "sn|classId"; the feedback file path set earlier is kept.
    m_points.clear();
    for (const Student& s : m_seed.students)
        for (const Enrolment& e : s.classes)
            m_points.insert(pointKey(s.sn, e.classId), e.points);
    m_records.clear();
    m_feedback.clear();
}

int DemoState::points(const QString& sn, const QString& classId) const
{
    const std::lock_guard lock(m_mutex);
    return m_points.value(pointKey(sn, classId), -1);
}

bool DemoState::costsPoint(const QString& sn, const QString& movieId) const
{
    const std::lock_guard lock(m_mutex);
    return costsPointLocked(sn, movieId);
}

bool DemoState::costsPointLocked(const QString& sn, const QString& movieId) const
{
    const QDateTime now = m_clock.localNow();
    // Example: 2 free hours give a 7200 s window; a school start 3000 s ago makes this watch free,
    // and one 7200 s ago or older makes it cost again.
    const qint64 window = qint64(m_seed.freeRewatchHours) * 3600;
    for (const ViewingRecord& r : m_records) {
        if (r.site != u"school" || r.page != u"/SaveStuLogin.aspx" || r.stuSN != sn || r.movieId != movieId)
            continue;
        const qint64 age = r.time.secsTo(now);
        // A negative age, meaning a record stamped after now, does not count as a recent start.
        if (age >= 0 && age < window)
            return false;
    }
    return true;
}

bool DemoState::recordSchoolStart(ViewingRecord record)
{
    const std::lock_guard lock(m_mutex);
    record.time = m_clock.localNow();
    if (costsPointLocked(record.stuSN, record.movieId)) {
        // Points are counted per class, while the free-rewatch check above is per movie, whatever
        // the class.
        int& left = m_points[pointKey(record.stuSN, record.classId)];
        // A refused start leaves both the points and the records unchanged.
        if (left <= 0)
            return false;
        --left;
        record.pointSpent = true;
    }
    m_records.append(std::move(record));
    return true;
}

void DemoState::addRecord(ViewingRecord record)
{
    const std::lock_guard lock(m_mutex);
    record.time = m_clock.localNow();
    m_records.append(std::move(record));
}

void DemoState::addFeedback(FeedbackRecord record)
{
    const std::lock_guard lock(m_mutex);
    record.time = m_clock.localNow();
    if (!m_feedbackFile.isEmpty()) {
        QFile file(m_feedbackFile);
        // When the file cannot be opened, the answer is still kept in memory below.
        if (file.open(QIODevice::WriteOnly | QIODevice::Append)) {
            const QJsonObject line{{QStringLiteral("time"), record.time.toString(Qt::ISODate)},
                                   {QStringLiteral("stuSN"), record.stuSN},
                                   {QStringLiteral("option"), record.option},
                                   {QStringLiteral("moreText"), record.moreText},
                                   {QStringLiteral("custID"), record.custID},
                                   {QStringLiteral("winVer"), record.winVer}};
            file.write(QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n');
        }
    }
    m_feedback.append(std::move(record));
}

QList<ViewingRecord> DemoState::records() const
{
    const std::lock_guard lock(m_mutex);
    return m_records;
}

QList<FeedbackRecord> DemoState::feedback() const
{
    const std::lock_guard lock(m_mutex);
    return m_feedback;
}

} // namespace qk::demo
