#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace qk::demo {

struct Lesson {
    QString week; // title shown in the grid
    QString movieId;
    QString status;      // "1" to "6" by default; a student may see another
    QList<qint64> disks; // file numbers, one per disk
    QString container = QStringLiteral("mp4");
    bool missingVideo = false; // the sample media leave this lesson's files out
};

struct SchoolClass {
    QString group;
    QString classId;
    QString folder; // video folder; empty: the files sit right under the customer's folder
    QString name;
    QList<Lesson> lessons;

    // What the class list sends as the identifier: "G;C" or "G;C;FOLDER".
    QString identifier() const;
    const Lesson* lesson(const QString& movieId) const;
};

struct Enrolment {
    QString classId;
    int points = 0;
    QHash<QString, QString> statuses; // movie id -> this student's status, when it differs
};

struct Student {
    QString sn;
    QString password;
    QString name;
    QList<Enrolment> classes;

    const Enrolment* enrolment(const QString& classId) const;
};

struct Seed {
    int freeRewatchHours = 3;
    QStringList customers; // customer codes the sample media are made for
    QList<SchoolClass> classes;
    QList<Student> students;

    const Student* student(const QString& sn) const;
    const SchoolClass* schoolClass(const QString& classId) const;
};

// Reads and checks a seed file; throws qk::Error naming the file and what is wrong.
Seed loadSeed(const QString& path);
Seed parseSeed(const QByteArray& json, const QString& nameForErrors);

} // namespace qk::demo
