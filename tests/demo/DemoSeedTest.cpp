/*
 * Checks the demo's seed and deployment loaders. The committed seed.json must contain every
 * situation the demo relies on. Malformed seeds and settings must throw an Error whose description
 * names the file and the fault without repeating a bad secret. writeDeploymentFor must produce a
 * copy that points the client at given ports while keeping the secrets.
 */
#include "demo/DemoSeed.h"
#include "demo/DemoDeployment.h"
#include "platform/Error.h"

#include <QFile>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace qk::demo::test {
namespace {

// Builds paths from the compile-time source folder, so the committed files are read whatever the
// working directory is.
QString sourceFile(const char* relative)
{
    return QStringLiteral(QK_DEMO_SOURCE_DIR "/") + QLatin1StringView(relative);
}

// The sample data promises what the demo and the integration tests rely on.
TEST(DemoSeed, CommittedSeedCoversTheDemoRoad)
{
    const Seed seed = loadSeed(sourceFile("demo/seed.json"));
    // At least three students are needed so that, besides an ordinary one, some student can have
    // an enrolment with zero points and another can have no classes.
    EXPECT_GE(seed.students.size(), 3);
    bool zeroPoints = false;
    bool noClasses = false;
    for (const Student& s : seed.students) {
        EXPECT_EQ(s.password.size(), 4) << "the password field logs in after four characters";
        noClasses = noClasses || s.classes.isEmpty();
        for (const Enrolment& e : s.classes)
            zeroPoints = zeroPoints || e.points == 0;
    }
    EXPECT_TRUE(zeroPoints);
    EXPECT_TRUE(noClasses);

    // Each flag only has to be true for one lesson or class somewhere in the seed, and the single
    // check below needs all six.
    bool folderless = false, withFolder = false, manyToMakeUp = false, missing = false, mkv = false, tenDisks = false;
    QSet<QString> statuses;
    for (const SchoolClass& c : seed.classes) {
        EXPECT_GE(c.lessons.size(), 12) << c.classId.toStdString();
        (c.folder.isEmpty() ? folderless : withFolder) = true;
        int canMakeUp = 0;
        for (const Lesson& l : c.lessons) {
            statuses.insert(l.status);
            // Statuses 2, 3 and 5 count as lessons that can be made up. The bool adds 0 or 1, and
            // one class must have more than ten of them.
            canMakeUp += l.status == u"2" || l.status == u"3" || l.status == u"5";
            missing = missing || l.missingVideo;
            mkv = mkv || l.container == u"mkv";
            tenDisks = tenDisks || l.disks.size() == 10;
        }
        manyToMakeUp = manyToMakeUp || canMakeUp > 10;
    }
    EXPECT_TRUE(folderless && withFolder && manyToMakeUp && missing && mkv && tenDisks);
    // The set comparison demands that every status from 1 to 6 appears and that no other does.
    EXPECT_EQ(statuses, (QSet<QString>{u"1"_qs, u"2"_qs, u"3"_qs, u"4"_qs, u"5"_qs, u"6"_qs}));
}

TEST(DemoSeed, MistakesAreNamed)
{
    // Wraps one lesson object in a minimal one-class seed, so each case differs from a valid seed
    // in a single field.
    const auto lessonSeed = [](const char* lesson) -> QByteArray {
        return QByteArray(R"({"classes": [{"group": "G", "class": "C", "name": "n", "lessons": [)") + lesson + "]}]}";
    };
    const struct {
        QByteArray json;
        const char* mention;
    } cases[] = {
        {"[1, 2]", "not a JSON object"},
        {lessonSeed(R"({"week": "w", "movie": "M", "status": "7", "disks": [1]})"), "status"},
        {lessonSeed(R"({"week": "w", "movie": "M", "status": "2", "disks": []})"), "one to ten disks"},
        {lessonSeed(R"({"week": "w", "movie": "M", "status": "2", "disks": [1,2,3,4,5,6,7,8,9,10,11]})"),
         "one to ten disks"},
        {lessonSeed(R"({"week": "a,b", "movie": "M", "status": "2", "disks": [1]})"), "week"},
        {lessonSeed(R"({"week": "w", "movie": "M/..", "status": "2", "disks": [1]})"), "movie"},
        {R"({"students": [{"sn": "1", "password": "p", "name": "n", "classes": [{"class": "X"}]}]})",
         "unknown class X"},
        {R"({"students": [{"sn": "1", "password": "p", "name": "n"}, {"sn": "1", "password": "q", "name": "m"}]})",
         "student 1 twice"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json.toStdString());
        try {
            // parseSeed is given bytes and a name. The name only labels the error, which must
            // start with "seed x.json".
            parseSeed(c.json, QStringLiteral("x.json"));
            ADD_FAILURE() << "accepted";
        } catch (const Error& e) {
            EXPECT_TRUE(e.description().contains(QLatin1StringView(c.mention))) << e.what();
            EXPECT_TRUE(e.description().startsWith(QStringLiteral("seed x.json"))) << e.what();
        }
    }
}

TEST(DemoDeployment, SampleSecretsAreRead)
{
    const Deployment d = loadDeployment(sourceFile("demo/deployment.sample.ini"));
    // The sample secrets have the lengths their forms demand: eight characters for the salts and
    // the token word, four for each playback token.
    EXPECT_EQ(d.passwordSalt.size(), 8);
    EXPECT_EQ(d.tokenWord.size(), 8);
    EXPECT_EQ(d.surveySalt.size(), 8);
    EXPECT_EQ(d.playbackToken1.size(), 4);
    EXPECT_EQ(d.playbackToken2.size(), 4);
}

TEST(DemoDeployment, BadFormsAreNamedWithoutTheirValue)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("deployment.ini"));
    // Each case breaks one key, and form is the wording of the rule the error must quote.
    const struct {
        const char* key;
        const char* value;
        const char* form;
    } cases[] = {
        {"secrets/password_salt", "1234567", "8 decimal digits"},
        {"secrets/token_word", "Quenlor1", "8 ASCII letters"},
        {"secrets/survey_salt", "", "8 decimal digits"},
        {"secrets/playback_token_1", "47110", "4 decimal digits"},
        {"secrets/playback_token_2", "08a5", "4 decimal digits"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // A fresh copy of the sample each round keeps only the current key broken.
        QFile::remove(path);
        ASSERT_TRUE(QFile::copy(sourceFile("demo/deployment.sample.ini"), path));
        // Makes the copy writable for its owner so QSettings can change it whatever the sample's
        // permissions are.
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        {
            // The QSettings object lives only in this block, and its destruction writes the change
            // to disk before loadDeployment reads the file.
            QSettings ini(path, QSettings::IniFormat);
            ini.setValue(QLatin1StringView(c.key), QLatin1StringView(c.value));
        }
        try {
            loadDeployment(path);
            ADD_FAILURE() << "accepted";
        } catch (const Error& e) {
            const QString text = e.description();
            EXPECT_TRUE(text.contains(QLatin1StringView(c.form))) << e.what();
            // mid(8) drops "secrets/", so the bare key name has to appear in the message.
            EXPECT_TRUE(text.contains(QLatin1StringView(c.key).mid(8))) << e.what();
            EXPECT_TRUE(text.contains(path)) << e.what();
            // An empty value is skipped because every string contains the empty string.
            if (*c.value) {
                EXPECT_FALSE(text.contains(QLatin1StringView(c.value))) << e.what();
            }
        }
    }
    EXPECT_THROW(loadDeployment(dir.filePath(QStringLiteral("absent.ini"))), Error);
}

TEST(DemoDeployment, CopyPointsTheClientAtTheBoundPorts)
{
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("client.ini"));
    writeDeploymentFor(sourceFile("demo/deployment.sample.ini"), copy, 40001, 40002);
    const QSettings ini(copy, QSettings::IniFormat);
    EXPECT_EQ(ini.value(QStringLiteral("servers/school")).toString(), QStringLiteral("127.0.0.1:40001"));
    EXPECT_EQ(ini.value(QStringLiteral("servers/media")).toString(), QStringLiteral("127.0.0.1:40002"));
    EXPECT_EQ(loadDeployment(copy).passwordSalt, loadDeployment(sourceFile("demo/deployment.sample.ini")).passwordSalt);
}

} // namespace
} // namespace qk::demo::test
