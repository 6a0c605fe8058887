/*
 * Parses a JSON seed into classes with their lessons, students with their enrolments, the free
 * rewatch hours and the customer codes, checking each field as it goes. SeedReader carries the
 * file name into every error ("seed NAME: what") and validates one object at a time. parseSeed
 * reads all classes before any student, because each enrolment must name a class already read.
 * Duplicate class ids, duplicate student numbers and movie ids repeated within a class are
 * rejected. Each lookup scans its list and returns the first match as a pointer into that list.
 */
#include "demo/DemoSeed.h"

#include "platform/Error.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

namespace qk::demo {

QString SchoolClass::identifier() const
{
    // With group "G1", class "C2" and folder "F" this gives "G1;C2;F"; with no folder it gives
    // "G1;C2".
    QString id = group + u';' + classId;
    if (!folder.isEmpty())
        id += u';' + folder;
    return id;
}

const Lesson* SchoolClass::lesson(const QString& movieId) const
{
    // The pointer points into lessons and stays valid only while that list is unchanged.
    for (const Lesson& l : lessons)
        if (l.movieId == movieId)
            return &l;
    return nullptr;
}

const Enrolment* Student::enrolment(const QString& classId) const
{
    // Enrolments are not checked for repeats, so a class listed twice yields its first enrolment.
    for (const Enrolment& e : classes)
        if (e.classId == classId)
            return &e;
    return nullptr;
}

const Student* Seed::student(const QString& sn) const
{
    for (const Student& s : students)
        if (s.sn == sn)
            return &s;
    return nullptr;
}

const SchoolClass* Seed::schoolClass(const QString& classId) const
{
    for (const SchoolClass& c : classes)
        if (c.classId == classId)
            return &c;
    return nullptr;
}

namespace {

class SeedReader {
public:
    explicit SeedReader(QString name)
        : m_name(std::move(name))
    {
    }

    // Marked noreturn so callers can use it where a value would otherwise be needed.
    [[noreturn]] void fail(const QString& what) const { throw Error(QStringLiteral("seed %1: %2").arg(m_name, what)); }

    // Identifiers travel inside ";"- and ","-separated replies and name folders on disk.
    QString identifier(const QJsonObject& o, const QString& key, bool optional = false) const
    {
        // Compiled once for all readers. A missing or non-string key reads as empty and fails
        // unless optional.
        static const QRegularExpression form(QStringLiteral("^[A-Za-z0-9_-]+$"));
        const QString v = o.value(key).toString();
        // optional admits only an empty value; a present but badly formed one still fails.
        if (v.isEmpty() && optional)
            return v;
        if (!form.match(v).hasMatch())
            fail(QStringLiteral("\"%1\" must be letters, digits, \"-\" or \"_\"").arg(key));
        return v;
    }

    QString text(const QJsonObject& o, const QString& key) const
    {
        const QString v = o.value(key).toString();
        // A missing or non-string value reads as empty and is rejected too.
        if (v.isEmpty() || v.contains(u',') || v.contains(u';') || v.contains(QStringLiteral("<br/>")))
            fail(QStringLiteral("\"%1\" must be a non-empty text without \",\", \";\" or \"<br/>\"").arg(key));
        return v;
    }

    Lesson lesson(const QJsonObject& o) const
    {
        Lesson l;
        l.week = text(o, QStringLiteral("week"));
        l.movieId = identifier(o, QStringLiteral("movie"));
        l.status = o.value(QStringLiteral("status")).toString();
        // Compared as text: it must be a single character from "1" to "6", so "7", "10" and a
        // missing status all fail.
        if (l.status.size() != 1 || l.status < u"1" || l.status > u"6")
            fail(QStringLiteral("lesson %1: status must be \"1\" to \"6\"").arg(l.movieId));
        const QJsonArray disks = o.value(QStringLiteral("disks")).toArray();
        if (disks.isEmpty() || disks.size() > 10)
            fail(QStringLiteral("lesson %1: one to ten disks").arg(l.movieId));
        for (const QJsonValue& d : disks) {
            // A value that is not a number yields -1 and fails the check.
            const qint64 n = d.toInteger(-1);
            if (n <= 0)
                fail(QStringLiteral("lesson %1: disk file numbers are positive whole numbers").arg(l.movieId));
            l.disks.append(n);
        }
        l.container = o.value(QStringLiteral("container")).toString(QStringLiteral("mp4"));
        if (l.container != u"mp4" && l.container != u"mkv")
            fail(QStringLiteral("lesson %1: container is \"mp4\" or \"mkv\"").arg(l.movieId));
        l.missingVideo = o.value(QStringLiteral("missingVideo")).toBool(false);
        return l;
    }

    SchoolClass schoolClass(const QJsonObject& o) const
    {
        SchoolClass c;
        c.group = identifier(o, QStringLiteral("group"));
        c.classId = identifier(o, QStringLiteral("class"));
        c.folder = identifier(o, QStringLiteral("folder"), true);
        c.name = text(o, QStringLiteral("name"));
        // Catches a movie id repeated inside this class; ids may repeat across classes.
        QSet<QString> movies;
        for (const QJsonValue& v : o.value(QStringLiteral("lessons")).toArray()) {
            c.lessons.append(lesson(v.toObject()));
            if (movies.contains(c.lessons.last().movieId))
                fail(QStringLiteral("class %1: movie %2 twice").arg(c.classId, c.lessons.last().movieId));
            movies.insert(c.lessons.last().movieId);
        }
        return c;
    }

    Student student(const QJsonObject& o, const Seed& seed) const
    {
        Student s;
        s.sn = identifier(o, QStringLiteral("sn"));
        // The password only has to be present; it passes through neither identifier() nor text().
        s.password = o.value(QStringLiteral("password")).toString();
        if (s.password.isEmpty())
            fail(QStringLiteral("student %1: password missing").arg(s.sn));
        s.name = text(o, QStringLiteral("name"));
        for (const QJsonValue& v : o.value(QStringLiteral("classes")).toArray()) {
            const QJsonObject e = v.toObject();
            Enrolment en;
            en.classId = identifier(e, QStringLiteral("class"));
            if (!seed.schoolClass(en.classId))
                fail(QStringLiteral("student %1: unknown class %2").arg(s.sn, en.classId));
            // Points default to 0. Statuses are copied as given, without checks against the
            // class's lessons or the status range.
            en.points = e.value(QStringLiteral("points")).toInt(0);
            const QJsonObject statuses = e.value(QStringLiteral("statuses")).toObject();
            for (auto it = statuses.begin(); it != statuses.end(); ++it)
                en.statuses.insert(it.key(), it.value().toString());
            s.classes.append(en);
        }
        return s;
    }

private:
    QString m_name;
};

} // namespace

Seed parseSeed(const QByteArray& json, const QString& nameForErrors)
{
    const SeedReader reader(nameForErrors);
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    // Invalid JSON yields a null document; valid JSON that is not an object, such as an array,
    // lands here too.
    if (!doc.isObject())
        reader.fail(QStringLiteral("not a JSON object (%1)").arg(error.errorString()));
    const QJsonObject root = doc.object();

    Seed seed;
    seed.freeRewatchHours = root.value(QStringLiteral("freeRewatchHours")).toInt(3);
    // Customer codes are not checked; a non-string entry becomes an empty string.
    for (const QJsonValue& v : root.value(QStringLiteral("customers")).toArray())
        seed.customers.append(v.toString());
    for (const QJsonValue& v : root.value(QStringLiteral("classes")).toArray()) {
        SchoolClass c = reader.schoolClass(v.toObject());
        // Checked against the classes appended so far, before this one joins them.
        if (seed.schoolClass(c.classId))
            reader.fail(QStringLiteral("class %1 twice").arg(c.classId));
        seed.classes.append(std::move(c));
    }
    for (const QJsonValue& v : root.value(QStringLiteral("students")).toArray()) {
        // Every class is already in seed, so the enrolment check sees them all.
        Student s = reader.student(v.toObject(), seed);
        if (seed.student(s.sn))
            reader.fail(QStringLiteral("student %1 twice").arg(s.sn));
        seed.students.append(std::move(s));
    }
    return seed;
}

Seed loadSeed(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("cannot read seed %1: %2").arg(path, file.errorString()));
    return parseSeed(file.readAll(), path);
}

} // namespace qk::demo
