/*
 * Implements the helpers behind the session's typed values. It splits a class identifier into its
 * semicolon-separated parts and parses a comma-separated lesson record. It keeps an opened
 * lesson's disks ordered by slot and clears what one student leaves behind. The helpers share no
 * state; each reads or changes only the value it is called on.
 */
#include "app/Session.h"

#include "app/ResumeStore.h"

#include <algorithm>

namespace qk {

namespace {
QString identifierPart(const QString& identifier, int index)
{
    // A missing part yields an empty QString: "g7;c3;f1" at index 1 gives "c3", while "g7" alone
    // gives an empty class part.
    const QStringList parts = identifier.split(u';');
    return index < parts.size() ? parts.at(index) : QString();
}
} // namespace

QString ClassEntry::groupId() const
{
    return identifierPart(identifier, 0);
}

QString ClassEntry::classId() const
{
    return identifierPart(identifier, 1);
}

bool ClassEntry::isComplete() const
{
    // Counts parts, not their content: "g7;" splits into "g7" and an empty part, so it passes as
    // complete.
    return identifier.split(u';').size() >= 2;
}

std::optional<LessonRecord> LessonRecord::parse(const QString& record)
{
    const QStringList fields = record.split(u',');
    // Fields past the fourth are ignored; "w1,c3,m9" has three fields and gives nothing.
    if (fields.size() < 4)
        return std::nullopt;
    return LessonRecord{fields.at(0), fields.at(1), fields.at(2), fields.at(3)};
}

QString OpenedLesson::resumeKey() const
{
    return lessonKey(classId, movieId);
}

const LessonDisk* OpenedLesson::diskInSlot(int slot) const
{
    for (const LessonDisk& disk : disks)
        if (disk.slot == slot)
            return &disk;
    return nullptr;
}

void OpenedLesson::setDisk(int slot, const QString& fileName)
{
    // The search for the first slot at least `slot` relies on the disks already being in slot
    // order. With slots 0, 2 and 5, slot 3 is inserted before 5 and slot 2 has its file name
    // replaced.
    const auto at = std::find_if(disks.begin(), disks.end(), [slot](const LessonDisk& d) { return d.slot >= slot; });
    if (at != disks.end() && at->slot == slot)
        at->fileName = fileName;
    else
        disks.insert(at, LessonDisk{slot, fileName});
}

const ClassEntry* Session::selected() const
{
    // The bounds test covers both -1 and an index left past the end after the class list shrinks.
    return selectedClass >= 0 && selectedClass < classes.size() ? &classes.at(selectedClass) : nullptr;
}

std::optional<EndRecord> Session::takePendingEnd()
{
    // Moving out of an optional leaves it engaged with a moved-from value, so the reset is what
    // makes a second call return nothing.
    std::optional<EndRecord> record = std::move(pendingEnd);
    pendingEnd.reset();
    return record;
}

void Session::forgetStudent()
{
    requestPassword.clear();
    classes.clear();
    selectedClass = -1;
    points.reset();
    opened.reset();
    pendingEnd.reset();
    keepAliveTicks = 0;
}

} // namespace qk
