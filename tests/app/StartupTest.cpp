/*
 * Exercises the startup helpers through fakes: applyBuildConstants filling an AppState,
 * pendingUpdateTarget deciding from the program name and command line whether this run finishes an
 * update, FinishUpdate copying the update copy over its target and restarting, and
 * CloseOtherCopies choosing windows by title. The FinishUpdate fixture points a fake process at a
 * temporary folder and hands it a fake clock. FinishUpdate never returns in these tests: the fake
 * process ends by throwing ProcessEnded. So each test checks the recorded copies, starts and ends
 * afterwards.
 */
#include "app/Startup.h"
#include "platform/ExecutableNames.h"
#include "support/TestFiles.h"
#include "support/TestServices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using qk::test::ProcessEnded;

namespace {

using qk::test::readFile;
using qk::test::writeFile;

// FinishUpdate in a real folder, with real copies and a fake clock, start and end.
class FinishUpdate : public ::testing::Test {
protected:
    // Every test gets its own empty temporary folder, and copies really happen in it. The fake
    // clock advances 0.05 s on each reading, so a wait finishes after a bounded number of readings
    // without real sleeping.
    FinishUpdate()
    {
        doubles.process.folder = dir.path();
        doubles.process.useRealCopy = true;
        doubles.clock.setAutoStep(0.05);
    }
    // Every file here is a program, named as the system names programs.
    QString file(const char16_t* name) const
    {
        // Appending the platform's executable suffix makes the test files match the names the code
        // under test builds for programs.
        return dir.filePath(QString::fromUtf16(name) + qk::platform::executableSuffix());
    }
    void run(const QString& programName)
    {
        // The start time is taken before the call, so tests can compare fake time passed against
        // the retry waits.
        start = doubles.clock.now();
        // Reaching the end of the process is the only way out of FinishUpdate, so a normal return
        // fails the test.
        EXPECT_THROW(qk::FinishUpdate(programName, doubles.process, doubles.clock), ProcessEnded);
    }
    QTemporaryDir dir;
    qk::test::TestServices doubles;
    double start = 0;
};

} // namespace

// A non-empty web customer number replaces the customer code with "W" plus that number, and the
// third field sets inClassEdition. The call without constants uses this build's own values.
TEST(BuildConstants, AWebCustomerNumberMakesTheCustomerCode)
{
    qk::AppState state;
    // The fields are the customer code, the web customer number and the in-class flag, as the
    // assertions read them.
    qk::applyBuildConstants(state, {QStringLiteral("L059"), {}, false});
    EXPECT_TRUE(state.useServer);
    EXPECT_EQ(state.custCode, u"L059");
    EXPECT_EQ(state.webCustNo, u"");
    EXPECT_FALSE(state.inClassEdition);

    qk::applyBuildConstants(state, {QStringLiteral("L059"), QStringLiteral("1237"), true});
    EXPECT_EQ(state.custCode, u"W1237");
    EXPECT_EQ(state.webCustNo, u"1237");
    EXPECT_TRUE(state.inClassEdition);

    qk::AppState thisBuild;
    qk::applyBuildConstants(thisBuild);
    EXPECT_EQ(thisBuild.custCode, u"L059");
}

// A name ending in u or U, started with an empty command line or S1, targets the name without that
// letter. "Prog" started with exactly "S" targets "Pro". S1 alone on a normal name is an ordinary
// start, and so is a lone "u".
TEST(PendingUpdate, OnlyUpdateCopiesAndTheBareSCommandLineFinishAnUpdate)
{
    const struct {
        const char16_t* name;
        const char16_t* commandLine;
        const char16_t* target; // nullptr: a normal start
    } cases[] = {
        {u"QuenlorKelvaneu", u"", u"QuenlorKelvane"},
        {u"QuenlorKelvaneU", u"", u"QuenlorKelvane"},
        {u"QuenlorKelvaneu", u"S1", u"QuenlorKelvane"},
        {u"Prog", u"S", u"Pro"},
        {u"QuenlorKelvane", u"S1", nullptr},
        {u"QuenlorKelvane", u"s", nullptr},
        {u"QuenlorKelvane", u"S S", nullptr},
        {u"QuenlorKelvane", u"123456", nullptr},
        {u"QuenlorKelvane", u"", nullptr},
        {u"u", u"", nullptr},
    };
    for (const auto& c : cases) {
        const auto target = qk::pendingUpdateTarget(QString::fromUtf16(c.name), QString::fromUtf16(c.commandLine));
        // Each failure is labelled with its case's name and command line.
        SCOPED_TRACE(QString::fromUtf16(c.name).toStdString() + " " + QString::fromUtf16(c.commandLine).toStdString());
        // Asserting here stops the case before an absent target would be dereferenced.
        ASSERT_EQ(target.has_value(), c.target != nullptr);
        if (c.target) {
            EXPECT_EQ(*target, QString::fromUtf16(c.target));
        }
    }
}

// One successful copy puts the new build in place and restarts the target with S1, with no wait.
TEST_F(FinishUpdate, CopiesAtTheFirstTryAndRestartsWithS1)
{
    writeFile(file(u"QuenlorKelvaneu"), "new build");
    writeFile(file(u"QuenlorKelvane"), "old build");

    run(QStringLiteral("QuenlorKelvane"));

    EXPECT_EQ(readFile(file(u"QuenlorKelvane")), "new build");
    EXPECT_EQ(doubles.process.copies().size(), 1);
    ASSERT_EQ(doubles.process.starts().size(), 1);
    // cleanPath removes redundant separators from the started path before it is compared with the
    // fixture's path.
    EXPECT_EQ(QDir::cleanPath(doubles.process.starts()[0].program), file(u"QuenlorKelvane"));
    EXPECT_EQ(doubles.process.starts()[0].arguments, QStringList{QStringLiteral("S1")});
    // At 0.05 s per reading, staying under 1 s shows that no one-second retry wait ran.
    EXPECT_LT(doubles.clock.now() - start, 1.0); // no wait when the first copy works
    EXPECT_EQ(doubles.process.ends(), 1);
}

// Here the target comes from pendingUpdateTarget, as at a real start, rather than being passed in
// directly.
TEST_F(FinishUpdate, TheSCommandLineCopiesTheNameWithoutItsLastLetter)
{
    // "Prog" started with S: Prou is the update copy of Pro.
    writeFile(file(u"Prou"), "new build");
    writeFile(file(u"Pro"), "old build");
    doubles.process.name = QStringLiteral("Prog");
    doubles.process.arguments = QStringLiteral("S");

    const auto target = qk::pendingUpdateTarget(doubles.process.programName(), doubles.process.commandLine());
    ASSERT_TRUE(target);
    run(*target);

    EXPECT_EQ(readFile(file(u"Pro")), "new build");
    ASSERT_EQ(doubles.process.starts().size(), 1);
    EXPECT_EQ(QDir::cleanPath(doubles.process.starts()[0].program), file(u"Pro"));
}

// The target's name plus an upper-case U is also accepted as the update copy.
TEST_F(FinishUpdate, AnUpperCaseUpdateCopyIsFoundOnACaseSensitiveFileSystem)
{
    writeFile(file(u"QuenlorKelvaneU"), "new build");
    writeFile(file(u"QuenlorKelvane"), "old build");
    run(QStringLiteral("QuenlorKelvane"));
    EXPECT_EQ(readFile(file(u"QuenlorKelvane")), "new build");
    // value(0) yields an empty entry when nothing started, so a missing start fails the comparison
    // instead of indexing out of range.
    EXPECT_EQ(doubles.process.starts().value(0).arguments, QStringList{QStringLiteral("S1")});
}

// The target is a non-empty directory, so every real copy fails. Three tries with two waits
// between them come first, and then the old target is started without S1.
TEST_F(FinishUpdate, AFileThatStaysLockedFailsThreeTimesAndRestartsWithoutS1)
{
    writeFile(file(u"QuenlorKelvaneu"), "new build");
    // Tests run as root, so only a non-empty directory reliably refuses to be replaced.
    ASSERT_TRUE(QDir().mkpath(file(u"QuenlorKelvane") + QStringLiteral("/busy")));

    run(QStringLiteral("QuenlorKelvane"));

    ASSERT_EQ(doubles.process.copies().size(), 3);
    for (const auto& copy : doubles.process.copies())
        EXPECT_FALSE(copy.result);
    // Two one-second waits between three tries put more than 2 s on the fake clock.
    EXPECT_GT(doubles.clock.now() - start, 2.0); // two one-second waits between the tries
    ASSERT_EQ(doubles.process.starts().size(), 1);
    EXPECT_EQ(QDir::cleanPath(doubles.process.starts()[0].program), file(u"QuenlorKelvane"));
    EXPECT_TRUE(doubles.process.starts()[0].arguments.isEmpty());
    // Only files are listed, so the directory standing in for the target is left out. The check is
    // that the update copy remains and no other file was left behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QFileInfo(file(u"QuenlorKelvaneu")).fileName()});
}

// Scripted copy results, one per try in order. With three failures the fourth result is never
// reached, and the restart then lacks S1.
TEST_F(FinishUpdate, RetriesUntilACopyWorks)
{
    doubles.process.useRealCopy = false;
    const struct {
        QList<bool> results;
        int copies;
        bool withS1;
    } cases[] = {{{false, true}, 2, true}, {{false, false, true}, 3, true}, {{false, false, false, true}, 3, false}};
    for (const auto& c : cases) {
        // A fresh fake per case keeps each case's recorded copies and starts separate.
        qk::test::FakeProcessServices process;
        process.folder = dir.path();
        process.copyResults = c.results;
        EXPECT_THROW(qk::FinishUpdate(QStringLiteral("QuenlorKelvane"), process, doubles.clock), ProcessEnded);
        EXPECT_EQ(process.copies().size(), c.copies);
        EXPECT_EQ(process.starts().value(0).arguments.contains(QStringLiteral("S1")), c.withS1);
    }
}

// Even when the restart cannot be started, the process is still ended exactly once.
TEST_F(FinishUpdate, AFailedRestartStillEndsTheProcess)
{
    doubles.process.useRealCopy = false;
    doubles.process.startResult = false;
    run(QStringLiteral("QuenlorKelvane"));
    EXPECT_EQ(doubles.process.ends(), 1);
}

// Windows whose title begins with one of the prefixes are closed, and the current process's own
// window is spared. The checks show the match is case-sensitive and anchored at the start of the
// title, and that an empty title and this build's own edition title are not closed.
TEST(CloseOtherCopies, ClosesOtherWindowsWhoseTitleBeginsWithAPrefix)
{
    qk::test::FakeTopLevelWindows windows;
    // value(1) returns an empty string when there are fewer than two prefixes, which the next
    // assertion rejects.
    const QString l001 = qk::singleInstancePrefixes().value(1);
    ASSERT_FALSE(l001.isEmpty());
    const auto defaultCopy = windows.add(QStringLiteral("QuenlorKelvane"));
    const auto l001Copy = windows.add(l001 + QStringLiteral("(班內版)"));
    windows.add(QStringLiteral("啟航數理補習班 QuenlorKelvane")); // this build's own edition
    windows.add(QStringLiteral("quenlorkelvane"));
    windows.add(QStringLiteral("記事本 - QuenlorKelvane"));
    windows.add(QString());
    windows.add(QStringLiteral("QuenlorKelvane"), true); // this process
    const auto another = windows.add(QStringLiteral("QuenlorKelvane - 說明"));

    qk::CloseOtherCopies(windows);

    // The close requests must name exactly these windows, in the order they were added.
    EXPECT_EQ(windows.closeRequests(), (QList<std::uint64_t>{defaultCopy, l001Copy, another}));
}
