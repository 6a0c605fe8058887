// `QuenlorKelvane --diagnose`: the report on the terminal and an exit status a support script can
// test, 0 only when no check failed.
#include "demo/DemoDeployment.h"
#include "demo/DemoSeed.h"
#include "demo/DemoServer.h"
#include "platform/Clock.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

using qk::demo::FaultKind;
using qk::demo::Site;

// Clock for the demo server: monotonic time stays at zero, and local time is the real wall time.
class ServerClock final : public qk::platform::Clock {
public:
    double monotonicSeconds() const override { return 0; }
    QDateTime localNow() const override { return QDateTime::currentDateTime(); }
};

QString source(const QString& relative)
{
    return QStringLiteral(QK_DIAG_SOURCE_DIR) + u'/' + relative;
}

struct Outcome {
    int exitCode = -1;
    QString out;
};

// Runs the built program with --diagnose, pointing it at the given settings file and data folder,
// and returns its exit code and standard output.
Outcome diagnose(const QString& deployment, const QString& dataHome)
{
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QK_DEPLOYMENT"), deployment);
    // The log and the resume store go to a folder of the test's.
    env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(QK_PROGRAM), {QStringLiteral("--diagnose")});
    // Allows two minutes, since the diagnosis runs real network and player checks.
    EXPECT_TRUE(program.waitForFinished(120000));
    Outcome outcome;
    // A crash or kill reports -2, so it can never match an expected exit code.
    outcome.exitCode = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -2;
    outcome.out = QString::fromUtf8(program.readAllStandardOutput());
    return outcome;
}

TEST(DiagnoseCommand, PrintsTheReportAndExitsZeroOnlyWhenAllIsWell)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ServerClock clock;
    qk::demo::DemoServerOptions options;
    options.mediaDir = dir.filePath(QStringLiteral("media"));
    QDir().mkpath(options.mediaDir);
    const QString sample = source(QStringLiteral("demo/deployment.sample.ini"));
    qk::demo::DemoServer server(qk::demo::loadSeed(source(QStringLiteral("demo/seed.json"))),
                                qk::demo::loadDeployment(sample), options, clock);
    // Ports 0 are passed, and the bound ports are read back through schoolPort() and mediaPort()
    // when writing the settings copy.
    server.start(0, 0);
    const QString settings = dir.filePath(QStringLiteral("deployment.ini"));
    qk::demo::writeDeploymentFor(sample, settings, server.schoolPort(), server.mediaPort());

    struct Case {
        const char* name;
        std::function<void()> arrange;
        QString deployment;
        int exitCode;
        QStringList fragments;
    };
    // The three cases are all checks passing, the school server failing, and no settings file at
    // all. In the last case the server checks are shown as skipped rather than failed.
    const Case cases[] = {
        {"all well",
         [] {},
         settings,
         0,
         {QStringLiteral(u"結果：全部正常"), QStringLiteral(u"✔ 設定檔"), QStringLiteral(u"✔ 補習班伺服器"),
          QStringLiteral(u"✔ 媒體伺服器"), QStringLiteral(u"✔ Media Player 播放（Qt Multimedia）"),
          QStringLiteral(u"✔ 第二播放器播放（libmpv）"), QStringLiteral(u"－ 影片檔檢查：尚未登入"),
          QStringLiteral(u"• 程式與系統：版本 1.1.6"), QStringLiteral(u"—— 最近一天的記錄 ——")}},
        {"school down",
         [&] { server.faults().set(Site::School, QStringLiteral("/GetClassPoint.aspx"), {FaultKind::Status500}); },
         settings,
         1,
         {QStringLiteral(u"結果：有問題"), QStringLiteral(u"✖ 補習班伺服器"), QStringLiteral(u"    建議：")}},
        {"no settings file",
         [] {},
         dir.filePath(QStringLiteral("missing.ini")),
         1,
         {QStringLiteral(u"✖ 設定檔"), QStringLiteral(u"－ 補習班伺服器")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Faults are cleared before each case, so the school failure of one case cannot leak into
        // the next.
        server.faults().clear();
        c.arrange();
        // All cases share one data folder, so the log the report quotes may hold lines from
        // earlier cases.
        const Outcome outcome = diagnose(c.deployment, dir.filePath(QStringLiteral("data")));
        EXPECT_EQ(outcome.exitCode, c.exitCode) << outcome.out.toStdString();
        for (const QString& fragment : c.fragments)
            EXPECT_TRUE(outcome.out.contains(fragment)) << fragment.toStdString() << "\n" << outcome.out.toStdString();
    }
}

} // namespace
