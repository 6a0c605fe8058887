/*
 * Builds, for each test, the whole client against a live demo server and tears it down again.
 * SetUpTestSuite writes the road videos once into a temporary folder that every test's server
 * serves as its media. SetUp starts the server, gives the client the same sample deployment
 * pointed at the server's ports, and then builds the main window, the handlers and the hooks.
 * TearDown undoes this in reverse order. The helpers type into the real fields, click, and read
 * the server's request log, the combo box texts and the row labels.
 */
#include "RoadFixture.h"

#include "app/DeploymentSettings.h"
#include "app/Editions.h"
#include "app/Startup.h"
#include "demo/DemoDeployment.h"
#include "demo/DemoSeed.h"
#include "ui/main/ClassBrowser.h"
#include "ui/main/ClassPanel.h"
#include "ui/main/CredentialEntry.h"
#include "ui/main/DiskPanel.h"
#include "ui/main/FrmErrTooMany.h"
#include "ui/main/FrmMain.h"
#include "ui/main/HandlerFailure.h"
#include "ui/main/LessonGrid.h"
#include "ui/main/LessonOpener.h"
#include "ui/main/LoginFlow.h"
#include "ui/main/LoginPanel.h"
#include "ui/main/SessionEnd.h"
#include "ui/playback/LessonVideos.h"
#include "ui/widgets/PictureButton.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

namespace qk::test {

namespace {

// Video files stand in as a few bytes each: the roads check addresses and answers, not pictures.
QTemporaryDir* s_media = nullptr;

// The files of the lessons the roads open: the first and the seventh (row 2 of page 2) lessons of
// 國一數學 週六A班, whose class keeps its videos in the folder V101, and the first lesson of
// 國一英文 週三班, whose class names no folder.
const QStringList kRoadVideos{QStringLiteral("L059/V101/10101.mp4"), QStringLiteral("L059/V101/10102.mp4"),
                              QStringLiteral("L059/V101/10103.mp4"), QStringLiteral("L059/V101/10701.mp4"),
                              QStringLiteral("L059/20101.mp4"),      QStringLiteral("L059/20102.mp4")};

} // namespace

QString sourcePath(const QString& relative)
{
    // QK_E2E_SOURCE_DIR is a build-time string literal; the relative path is joined to it with a
    // single '/'.
    return QStringLiteral(QK_E2E_SOURCE_DIR) + u'/' + relative;
}

QString sampleDeploymentPath()
{
    return sourcePath(QStringLiteral("demo/deployment.sample.ini"));
}

LockOutSitter::LockOutSitter()
{
    // An interval of 0 fires each time the event loop has no other work, so poll also runs inside
    // the modal loop of the lock-out window.
    m_poll.setInterval(0);
    connect(&m_poll, &QTimer::timeout, this, &LockOutSitter::poll);
    m_poll.start();
}

void LockOutSitter::poll()
{
    // Only a visible FrmErrTooMany that is the active modal widget counts; any other modal box is
    // left alone.
    auto* window = qobject_cast<ui::FrmErrTooMany*>(QApplication::activeModalWidget());
    if (window == nullptr || !window->isVisible())
        return;
    // The first text is taken before any tick, and one more after each tick while the window stays
    // open. A countdown that starts at "10" and closes on the tenth tick is kept as "10" to "1".
    QStringList shown{window->lblSecond()->text()};
    // Ticks the window's timer handler directly rather than waiting real seconds; the 1000-tick
    // cap stops a window that never closes from hanging the test.
    for (int tick = 0; tick < 1000 && window->isVisible(); ++tick) {
        window->Timer1_Timer();
        if (window->isVisible())
            shown.append(window->lblSecond()->text());
    }
    countdowns.push_back(shown);
}

RoadFixture::RoadFixture() = default;
RoadFixture::~RoadFixture() = default;

void RoadFixture::SetUpTestSuite()
{
    // One folder for the whole suite, owned through the raw pointer and deleted in
    // TearDownTestSuite.
    s_media = new QTemporaryDir;
    ASSERT_TRUE(s_media->isValid());
    for (const QString& relative : kRoadVideos) {
        const QString path = s_media->filePath(relative);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // 4096 bytes of 'v' per file; the server only needs the file to exist.
        file.write(QByteArray(4096, 'v'));
    }
}

void RoadFixture::TearDownTestSuite()
{
    delete s_media;
    s_media = nullptr;
}

net::CurlSettings RoadFixture::fastFailing()
{
    // Loopback answers at once; a road that waits this long has already failed.
    net::CurlSettings settings;
    settings.connectTimeout = std::chrono::seconds(2);
    settings.stallTimeout = std::chrono::seconds(2);
    return settings;
}

void RoadFixture::SetUp()
{
    ASSERT_NE(s_media, nullptr);
    const QString sample = sampleDeploymentPath();

    demo::DemoServerOptions options;
    options.mediaDir = s_media->path();
    m_server = std::make_unique<demo::DemoServer>(demo::loadSeed(sourcePath(QStringLiteral("demo/seed.json"))),
                                                  demo::loadDeployment(sample), options, m_serverClock);
    // Ports 0 and 0 let the server choose its school and media ports, which it reports as
    // schoolPort and mediaPort.
    m_server->start(0, 0);

    // The program's start-up, with this suite's build constants.
    doubles.clock.setAutoStep(0.1);
    // The customer code L059 matches the top folder of the files in kRoadVideos.
    applyBuildConstants(state, BuildConstants{QStringLiteral("L059"), QString(), false});
    // The client reads the same file through its own reader; only the hosts differ, as in the copy
    // the demo writes for a client.
    deployment = loadDeployment(sample);
    deployment.schoolHost = QStringLiteral("127.0.0.1:%1").arg(m_server->schoolPort());
    deployment.mediaHost = QStringLiteral("127.0.0.1:%1").arg(m_server->mediaPort());
    // Forms must know the context and the player factory before FrmMain is built on them.
    forms.configure({&context, &players, {}});
    m_main = std::make_unique<ui::FrmMain>(context, forms);

    // The handlers and hooks as the program attaches them to its main window; the program builds its
    // own outside world, so the roads repeat its wiring over theirs.
    m_login = std::make_unique<ui::LoginFlow>(*m_main);
    m_grid = std::make_unique<ui::LessonGrid>(*m_main);
    m_classes = std::make_unique<ui::ClassBrowser>(*m_main, *m_grid);
    m_opener = std::make_unique<ui::LessonOpener>(*m_main, *m_grid, *m_classes, hooks);
    m_sessionEnd = std::make_unique<ui::SessionEnd>(*m_main, *m_grid, hooks);
    // Returns false when no lesson is open. Otherwise it passes each disk's slot and file name,
    // and the callback writes any changed file name back into the opened lesson.
    hooks.checkLessonVideos = [this] {
        std::optional<OpenedLesson>& opened = state.session.opened;
        if (!opened)
            return false;
        QList<ui::VideoDisk> shown;
        for (const LessonDisk& disk : opened->disks)
            shown.append({disk.slot, disk.fileName});
        return ui::CheckLessonVideos(shown, opened->inClass.identifier, state, m_main->fields().mediaHost,
                                     services.http, services.random,
                                     [&opened](int slot, const QString& name) { opened->setDisk(slot, name); });
    };
    hooks.resetToLogin = [this] { ui::ResetToLogin(*m_main); };
    hooks.isPlayerOpen = [this] { return forms.wmpPlayer() != nullptr || forms.flashPlayer() != nullptr; };
    hooks.closePlayers = [this] {
        forms.unloadWMPPlayer();
        forms.unloadFlashPlayer();
    };
    hooks.unloadOtherWindows = [this] { forms.unloadAll(); };
    wireDiskClicks();

    // Needs the custCode and inClassEdition that applyBuildConstants set, so it must come after
    // that call.
    const Edition edition = applyDeployment(editionFor(state.custCode, state.inClassEdition), deployment);
    ASSERT_TRUE(m_main->Form_Load(edition));
    m_main->show();
    // Activating the window lets its focus widget, the student number field, take the keyboard
    // focus.
    QApplication::setActiveWindow(m_main.get());
}

void RoadFixture::wireDiskClicks()
{
    QObject::connect(&m_main->picDisk(), &ui::DiskPanel::imgDiskClicked, m_main.get(),
                     [this](int index) { playDisk(index); });
}

void RoadFixture::playDisk(int index)
{
    // A slot with no disk does nothing. A failure while playing is reported through the services
    // rather than escaping the signal.
    ui::runReportingFailure(services, [this, index] {
        const std::optional<OpenedLesson>& opened = state.session.opened;
        const LessonDisk* disk = opened ? opened->diskInSlot(index) : nullptr;
        if (disk == nullptr)
            return;
        ui::PlayLessonDisk(forms, m_main->fields().mediaHost, opened->inClass.identifier, disk->fileName,
                           m_main->picDisk().optWMP()->isChecked(),
                           [this](const QString& address) { lastAddress = address; });
    });
}

void RoadFixture::TearDown()
{
    // Player windows go first, then the handlers in the reverse order of their construction, then
    // the main window they reference.
    forms.unloadAll();
    m_sessionEnd.reset();
    m_opener.reset();
    m_classes.reset();
    m_grid.reset();
    m_login.reset();
    m_main.reset();
    // Runs the pending deferred deletions of widgets closed above before the transport and the
    // server go away.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_http.reset();
    m_server.reset();
}

void RoadFixture::typeLogin(const QString& stuSN, const QString& password)
{
    QTest::keyClicks(m_main->picLogin().txtSN(), stuSN);
    QTest::keyClicks(m_main->picLogin().txtPass(), password);
    // The student reads the wrong-entry banner until it goes, as its timer ends it.
    ui::CredentialEntry& entry = m_login->credentials();
    // Ends a running wrong-entry pause by hand, so the next typeLogin finds the fields ready.
    if (entry.wrongEntryPauseRunning())
        entry.wrongEntryPauseEnded();
}

void RoadFixture::logIn(const QString& stuSN, const QString& password)
{
    typeLogin(stuSN, password);
    ASSERT_TRUE(m_main->picClass().isVisible()) << "no class panel after logging in as " << stuSN.toStdString();
}

void RoadFixture::click(QWidget* widget)
{
    // QTest would click a hidden widget without error; this check makes such a click fail the
    // test.
    ASSERT_TRUE(widget->isVisible()) << widget->objectName().toStdString() << " cannot be clicked while hidden";
    QTest::mouseClick(widget, Qt::LeftButton);
}

QStringList RoadFixture::logged(const QString& fragment) const
{
    // Case-sensitive substring match over every logged request, in request order.
    return m_server->requestLog().filter(fragment);
}

QStringList RoadFixture::comboTexts(const QComboBox* combo) const
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts.append(combo->itemText(i));
    return texts;
}

QStringList RoadFixture::rowWeeks() const
{
    QStringList weeks;
    // rowCount rows are read, including rows that show no lesson.
    for (int i = 0; i < m_main->picClass().rowCount(); ++i)
        weeks.append(m_main->picClass().lblWeek(i)->text());
    return weeks;
}

} // namespace qk::test
