#pragma once

#include <QList>
#include <QString>

namespace qk {

// One part of a lesson for one student: the student number, the lesson's class identifier and the
// part's video file name. Nothing else (no password, token or address) is ever stored.
struct PartKey {
    QString student;
    QString lesson;
    QString part;
    bool operator==(const PartKey&) const = default;
};

// A lesson's identifiers as the store keys them: its class and movie numbers from the lesson list.
inline QString lessonKey(const QString& classId, const QString& movieId)
{
    return classId + u';' + movieId;
}

// Where a part sits in its lesson: disk `number` (1 for 第一片) of the `count` the lesson has; 0
// while unknown.
struct PartPlace {
    int number = 0;
    int count = 0;
    bool operator==(const PartPlace&) const = default;
};

struct PartProgress {
    PartKey key;
    qint64 positionMs = 0;
    qint64 durationMs = 0; // 0 while unknown
    qint64 furthestMs = 0;
    PartPlace place;
};

// Where each student left each part, in one small file that survives the program, one record a
// line. A save never harms what is on disk: it writes a temporary file, syncs it and puts it in
// place only when every byte was written. Two copies of the program may run at once: a save takes
// the file's lock, reads what is on disk and lays over it only the parts this copy played since its
// last save, so neither copy loses the other's places. A damaged file keeps every record that can
// still be read, and a copy of it is kept beside it ("<name>.damaged") before anything replaces it.
class ResumeStore final {
public:
    // Positions this close to a part's end count as finished: the part starts again from its start.
    static constexpr qint64 finishedWithinMs = 60000;
    // The oldest parts are forgotten beyond this many, so the file stays small.
    static constexpr int maxParts = 2000;
    // How long a save waits for another copy of the program to finish its own.
    static constexpr int lockWaitMs = 1000;

    explicit ResumeStore(QString filePath);

    // "positions.json" in the user's application data folder.
    static QString defaultPath();

    // Where the part starts: where it was left; its start when it was finished; `firstOffsetMs` when
    // it was never opened.
    qint64 startPositionMs(const PartKey& key, qint64 firstOffsetMs) const;
    // Records the position (and the furthest point reached) and saves. False when the file could
    // not be written; the position is still kept for this run and goes out with the next save.
    bool record(const PartKey& key, qint64 positionMs, qint64 durationMs);
    // The same, where the furthest point moves only as far as `watchedMs`, the part the student
    // really watched (a seek to the end is no watching), and the part's place in its lesson is kept
    // (an unknown place leaves the one known).
    bool record(const PartKey& key, qint64 positionMs, qint64 durationMs, qint64 watchedMs, PartPlace place);
    // Every part of one lesson the student has played.
    QList<PartProgress> lessonProgress(const QString& student, const QString& lesson) const;
    // The furthest point the student reached in any part of the lesson; -1 when none was played.
    qint64 furthestInLesson(const QString& student, const QString& lesson) const;

    const QString& path() const { return m_path; }
    // The copy of a damaged file, beside it.
    QString damagedCopyPath() const { return m_path + QStringLiteral(".damaged"); }

private:
    enum class FileState { Missing, Whole, Damaged, Unreadable };
    FileState read(QList<PartProgress>& parts) const;
    bool save();
    bool write() const;

    QString m_path;
    QList<PartProgress> m_parts; // most recently played last
    QList<PartKey> m_unsaved;    // played since the last save that reached the disk
};

} // namespace qk
