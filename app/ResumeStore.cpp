/*
 * Keeps playback places per student, lesson and part in a JSON file, so a part can resume where it
 * stopped and a lesson can report how far it was watched. The constructor loads the file once;
 * each record call updates the list in memory, marks the key unsaved and saves at once. save takes
 * a lock file, rereads the disk, lays only the unsaved keys over what another copy of the program
 * wrote, and replaces the file whole; a damaged file is salvaged record by record and copied aside
 * first. The list holds at most maxParts entries, the most recently recorded last.
 */
#include "app/ResumeStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QLockFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <optional>
#include <utility>

namespace qk {

namespace {

// The file is ours and small; anything much larger is not what we wrote.
constexpr qint64 maxFileBytes = 4 * 1024 * 1024;

// A record without a student or a part is refused; the lesson may be empty. Missing numbers read
// as 0 and negative ones become 0.
std::optional<PartProgress> fromJson(const QJsonObject& o)
{
    PartProgress p;
    p.key = {o.value(QStringLiteral("student")).toString(), o.value(QStringLiteral("lesson")).toString(),
             o.value(QStringLiteral("part")).toString()};
    if (p.key.student.isEmpty() || p.key.part.isEmpty())
        return std::nullopt;
    p.positionMs = qMax<qint64>(0, o.value(QStringLiteral("position")).toInteger());
    p.durationMs = qMax<qint64>(0, o.value(QStringLiteral("duration")).toInteger());
    // Only what was watched counts as watched: a place reached by a seek is no furthest point.
    p.furthestMs = qMax<qint64>(0, o.value(QStringLiteral("furthest")).toInteger());
    p.place = {o.value(QStringLiteral("number")).toInt(), o.value(QStringLiteral("count")).toInt()};
    return p;
}

// Compact output puts each record on one line, which readableRecords relies on.
QByteArray toJson(const PartProgress& p)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("student"), p.key.student},
                                     {QStringLiteral("lesson"), p.key.lesson},
                                     {QStringLiteral("part"), p.key.part},
                                     {QStringLiteral("position"), p.positionMs},
                                     {QStringLiteral("duration"), p.durationMs},
                                     {QStringLiteral("furthest"), p.furthestMs},
                                     {QStringLiteral("number"), p.place.number},
                                     {QStringLiteral("count"), p.place.count}})
        .toJson(QJsonDocument::Compact);
}

// Every record of a damaged file that is still whole. A record is a flat object: the innermost
// braces outside strings. A line break is never inside a record we wrote, so a stray quote spoils
// at most its own line.
QList<QJsonObject> readableRecords(const QByteArray& bytes)
{
    // Example: a whole line {"student":"a","part":"1"} is kept, while a line cut off after
    // {"student":"a","pa is dropped when its line break resets start. A '{' outside a string
    // starts the record again, so of nested braces only the innermost object is tried.
    QList<QJsonObject> records;
    qsizetype start = -1;
    bool inString = false;
    bool escaped = false;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\n') {
            inString = escaped = false;
            start = -1;
        } else if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{') {
            start = i;
        } else if (c == '}' && start >= 0) {
            // Each candidate is parsed alone, so one spoilt record costs only itself.
            const QJsonDocument record = QJsonDocument::fromJson(bytes.mid(start, i - start + 1));
            if (record.isObject())
                records.append(record.object());
            start = -1;
        }
    }
    return records;
}

// Parts are appended when recorded, so dropping from the front keeps the most recently recorded
// ones.
void keepNewest(QList<PartProgress>& parts)
{
    while (parts.size() > ResumeStore::maxParts)
        parts.removeFirst();
}

} // namespace

ResumeStore::ResumeStore(QString filePath)
    : m_path(std::move(filePath))
{
    // Nothing is written here: a damaged file is copied aside by the first save, which replaces it.
    read(m_parts);
}

QString ResumeStore::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/positions.json");
}

// A stored part whose position lies within finishedWithinMs of its end starts again at 0; a
// duration of 0 is unknown and never counts as finished. A part never stored starts at
// firstOffsetMs.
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

// The whole position counts as watched, and the stored place is kept.
bool ResumeStore::record(const PartKey& key, qint64 positionMs, qint64 durationMs)
{
    return record(key, positionMs, durationMs, positionMs, {});
}

// Negative inputs become 0. The stored furthest point is kept and only raised by watchedMs; a zero
// duration or place number keeps the stored one. The entry moves to the end, so it counts as
// newest. Memory changes even if the save fails, and the key stays unsaved for the next save.
bool ResumeStore::record(const PartKey& key, qint64 positionMs, qint64 durationMs, qint64 watchedMs, PartPlace place)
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
    keepNewest(m_parts);
    if (!m_unsaved.contains(key))
        m_unsaved.append(key);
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

// -1 means no part of the lesson is stored, which differs from 0 watched.
qint64 ResumeStore::furthestInLesson(const QString& student, const QString& lesson) const
{
    qint64 furthest = -1;
    for (const PartProgress& p : m_parts)
        if (p.key.student == student && p.key.lesson == lesson)
            furthest = qMax(furthest, p.furthestMs);
    return furthest;
}

// Reads at most one byte past maxFileBytes, so a larger file is noticed without reading it all and
// is then salvaged as damaged. A file counts as whole only if it parses and holds a "parts" array.
// A repeated part replaces the earlier one in the earlier one's place.
ResumeStore::FileState ResumeStore::read(QList<PartProgress>& parts) const
{
    parts.clear();
    const QFileInfo info(m_path);
    if (!info.exists())
        return FileState::Missing;
    QFile file(m_path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        return FileState::Unreadable;
    const QByteArray bytes = file.read(maxFileBytes + 1);
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    const QJsonValue whole = document.object().value(QStringLiteral("parts"));
    const bool isWhole = bytes.size() <= maxFileBytes && error.error == QJsonParseError::NoError && whole.isArray();
    QList<QJsonObject> records;
    if (isWhole) {
        for (const QJsonValue& value : whole.toArray())
            records.append(value.toObject());
    } else {
        records = readableRecords(bytes);
    }
    // We never write a part twice; of a file that has it twice, the later record counts.
    QHash<QString, qsizetype> seen;
    for (const QJsonObject& record : records) {
        const std::optional<PartProgress> p = fromJson(record);
        if (!p)
            continue;
        const QString key = p->key.student + u'\n' + p->key.lesson + u'\n' + p->key.part;
        const auto earlier = seen.constFind(key);
        if (earlier != seen.cend()) {
            parts[*earlier] = *p;
            continue;
        }
        seen.insert(key, parts.size());
        parts.append(*p);
    }
    keepNewest(parts);
    return isWhole ? FileState::Whole : FileState::Damaged;
}

// The lock is awaited for at most lockWaitMs. A missing file starts from our own list; a damaged
// one is copied to damagedCopyPath first, with any earlier copy removed because QFile::copy does
// not overwrite; an unreadable one is left as it is and nothing is written.
bool ResumeStore::save()
{
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QLockFile lock(m_path + QStringLiteral(".lock"));
    if (!lock.tryLock(lockWaitMs))
        return false;

    // Another copy of the program may have saved since: its places stay, ours go over them.
    QList<PartProgress> onDisk;
    switch (read(onDisk)) {
    case FileState::Unreadable:
        return false;
    case FileState::Missing:
        onDisk = m_parts;
        break;
    case FileState::Damaged:
        QFile::remove(damagedCopyPath());
        if (!QFile::copy(m_path, damagedCopyPath()))
            return false;
        break;
    case FileState::Whole:
        break;
    }
    // For each unsaved key our position wins, the furthest point is the larger of both, and a zero
    // duration or place number is filled from disk. Example: ours furthest 30000 ms and theirs
    // 45000 ms saves 45000. Keys we did not touch keep the disk's values, and m_parts takes the
    // merged list.
    for (const PartProgress& mine : std::as_const(m_parts)) {
        if (!m_unsaved.contains(mine.key))
            continue;
        PartProgress merged = mine;
        for (const PartProgress& theirs : std::as_const(onDisk)) {
            if (theirs.key == mine.key) {
                merged.furthestMs = qMax(merged.furthestMs, theirs.furthestMs);
                if (merged.durationMs == 0)
                    merged.durationMs = theirs.durationMs;
                if (merged.place.number == 0)
                    merged.place = theirs.place;
            }
        }
        onDisk.removeIf([&mine](const PartProgress& p) { return p.key == mine.key; });
        onDisk.append(merged);
    }
    keepNewest(onDisk);
    m_parts = onDisk;
    if (!write())
        return false;
    // Cleared only after a write succeeds, so a failed save tries the same keys again next time.
    m_unsaved.clear();
    return true;
}

// One record per line, as readableRecords expects of a damaged file. QSaveFile writes a temporary
// file and puts it in place only on commit, so any failure leaves the old file.
bool ResumeStore::write() const
{
    QByteArray bytes = "{\"version\":1,\"parts\":[\n";
    for (qsizetype i = 0; i < m_parts.size(); ++i)
        bytes += toJson(m_parts[i]) + (i + 1 < m_parts.size() ? ",\n" : "\n");
    bytes += "]}\n";
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // A full disk may only show when the buffer goes out; a failure anywhere leaves the old file.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace qk
