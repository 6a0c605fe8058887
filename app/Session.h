#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace qk {

// One class of the student's, as the class list names it.
struct ClassEntry {
    QString name;
    // "group;class[;folder]" as the server sent it; the video folder and the requests take it apart.
    QString identifier;

    QString groupId() const;
    QString classId() const;
    // Both parts are there: only then can the class's points and lessons be asked for.
    bool isComplete() const;
};

// One lesson of a class: the record the server sent ("week,classId,movieId,status,...").
struct LessonRecord {
    QString title;
    QString classId;
    QString movieId;
    QString status;

    // Nothing when the record has fewer than the four fields a lesson needs.
    static std::optional<LessonRecord> parse(const QString& record);
};

// A disk of the opened lesson: its slot on the disk panel (0 to 9) and its video file.
struct LessonDisk {
    int slot = 0;
    QString fileName;
};

// The lesson whose disks are shown. Known by its identifiers, never by its title: two lessons of
// one class may carry the same title.
struct OpenedLesson {
    ClassEntry inClass;
    QString classId;
    QString movieId;
    QString flag; // "1" when watching it costs no point
    QString title;
    QList<LessonDisk> disks;

    // The resume store's key of this lesson.
    QString resumeKey() const;
    const LessonDisk* diskInSlot(int slot) const;
    // Puts `fileName` in `slot`, replacing what was there; the disks stay in slot order.
    void setDisk(int slot, const QString& fileName);
};

// The end record of the viewing in progress, one address per server that keeps viewing records.
// Built when the start is recorded, from the lesson and the student, never from another address.
struct EndRecord {
    QString schoolAddress;
    QString mediaAddress;
};

// What one run of the program knows about the student signed in: the typed values that handlers
// hand to each other. The windows show it; nothing here is read back from a widget.
struct Session {
    // The password as every request carries it, prepared once at login from what the student typed.
    QString requestPassword;
    QList<ClassEntry> classes;
    // The class chosen in the class list; -1 before one is.
    int selectedClass = -1;
    // The chosen class's points as the server last counted them, or as the student was told after
    // a confirmed cost; nothing before they are known.
    std::optional<int> points;
    std::optional<OpenedLesson> opened;
    // Sent at most once: taking it leaves nothing pending.
    std::optional<EndRecord> pendingEnd;

    // Wrong entries since the last lock-out or login, and lock-outs so far in this run.
    int wrongEntries = 0;
    int lockOuts = 0;
    // Minutes of the main window's keep-alive timer since the last keep-alive.
    int keepAliveTicks = 0;

    const ClassEntry* selected() const;
    std::optional<EndRecord> takePendingEnd();
    // At logout: what the next student at this computer must not inherit. The wrong-entry counters
    // stay, as the lock-out must.
    void forgetStudent();
};

} // namespace qk
