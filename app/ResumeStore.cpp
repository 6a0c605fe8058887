#include "app/ResumeStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>

namespace qk {

namespace {

// The file is ours and small; anything much larger is not what we wrote.
constexpr qint64 maxFileBytes = 4 * 1024 * 1024;

} // namespace

ResumeStore::ResumeStore(QString filePath)
    : m_path(std::move(filePath))
{
    load();
}

QString ResumeStore::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/positions.json");
}

qint64 ResumeStore::startPositionMs(const PartKey& key, qint64 firstOffsetMs) const
{
    for (const PartProgress& p : m_parts) {
        if (!(p.key == key))
            continue;
        if (p.durationMs > 0 && p.positionMs >= p.durationMs - finishedWithinMs)
            return 0;
        return p.positionMs;
    }
    return firstOffsetMs;
}

bool ResumeStore::record(const PartKey& key, qint64 positionMs, qint64 durationMs)
{
    return record(key, positionMs, durationMs, positionMs, {});
}

bool ResumeStore::record(const PartKey& key, qint64 positionMs, qint64 durationMs, qint64 watchedMs,
                         PartPlace place)
{
    PartProgress progress{key, qMax<qint64>(0, positionMs), qMax<qint64>(0, durationMs), 0, place};
    for (qsizetype i = 0; i < m_parts.size(); ++i) {
        if (m_parts[i].key == key) {
            progress.furthestMs = m_parts[i].furthestMs;
            if (progress.durationMs == 0)
                progress.durationMs = m_parts[i].durationMs;
            if (progress.place.number == 0)
                progress.place = m_parts[i].place;
            m_parts.removeAt(i);
            break;
        }
    }
    progress.furthestMs = qMax(progress.furthestMs, watchedMs);
    m_parts.append(progress);
    while (m_parts.size() > maxParts)
        m_parts.removeFirst();
    return save();
}

QList<PartProgress> ResumeStore::lessonProgress(const QString& student, const QString& lesson) const
{
    QList<PartProgress> result;
    for (const PartProgress& p : m_parts)
        if (p.key.student == student && p.key.lesson == lesson)
            result.append(p);
    return result;
}

qint64 ResumeStore::furthestInLesson(const QString& student, const QString& lesson) const
{
    qint64 furthest = -1;
    for (const PartProgress& p : m_parts)
        if (p.key.student == student && p.key.lesson == lesson)
            furthest = qMax(furthest, p.furthestMs);
    return furthest;
}

void ResumeStore::load()
{
    QFile file(m_path);
    const QFileInfo info(m_path);
    if (!info.isFile() || info.size() > maxFileBytes || !file.open(QIODevice::ReadOnly))
        return;
    const QJsonDocument document = QJsonDocument::fromJson(file.read(maxFileBytes));
    const QJsonArray parts = document.object().value(QStringLiteral("parts")).toArray();
    for (const QJsonValue& value : parts) {
        const QJsonObject o = value.toObject();
        PartProgress p;
        p.key = {o.value(QStringLiteral("student")).toString(), o.value(QStringLiteral("lesson")).toString(),
                 o.value(QStringLiteral("part")).toString()};
        p.positionMs = qMax<qint64>(0, o.value(QStringLiteral("position")).toInteger());
        p.durationMs = qMax<qint64>(0, o.value(QStringLiteral("duration")).toInteger());
        p.furthestMs = qMax<qint64>(0, o.value(QStringLiteral("furthest")).toInteger());
        p.place = {o.value(QStringLiteral("number")).toInt(), o.value(QStringLiteral("count")).toInt()};
        if (p.key.student.isEmpty() || p.key.part.isEmpty())
            continue;
        m_parts.append(p);
    }
    while (m_parts.size() > maxParts)
        m_parts.removeFirst();
}

bool ResumeStore::save() const
{
    QJsonArray parts;
    for (const PartProgress& p : m_parts)
        parts.append(QJsonObject{{QStringLiteral("student"), p.key.student},
                                 {QStringLiteral("lesson"), p.key.lesson},
                                 {QStringLiteral("part"), p.key.part},
                                 {QStringLiteral("position"), p.positionMs},
                                 {QStringLiteral("duration"), p.durationMs},
                                 {QStringLiteral("furthest"), p.furthestMs},
                                 {QStringLiteral("number"), p.place.number},
                                 {QStringLiteral("count"), p.place.count}});
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QJsonDocument(QJsonObject{{QStringLiteral("version"), 1}, {QStringLiteral("parts"), parts}})
                   .toJson(QJsonDocument::Compact));
    return file.commit();
}

} // namespace qk
