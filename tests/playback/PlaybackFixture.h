#pragma once

#include "FakePlayers.h"
#include "app/AppContext.h"
#include "support/TestServices.h"
#include "ui/Forms.h"
#include "ui/playback/PlaybackMemory.h"
#include "ui/playback/PlayerWindow.h"

#include <QTemporaryDir>

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace qk::test {

// One signed-in student with the test doubles, fake players and a Forms wired to them.
class PlaybackFixture : public ::testing::Test {
protected:
    PlaybackFixture()
    {
        state.stuSN = QStringLiteral("123456");
        state.stuName = QStringLiteral(u"王小明");
        atSchool(QStringLiteral("L059"));
        deployment.playbackToken1 = QStringLiteral("1234");
        deployment.playbackToken2 = QStringLiteral("5678");
        deployment.playerDownloadPage = QStringLiteral("https://download.invalid/player");
        doubles.clock.setAutoStep(0.005); // waits on the fake clock end after a few rounds
        // The media server's videos, as the program's transport meets them when it looks at one
        // after a failure: far larger than any reply it takes.
        doubles.http.failAlways(QStringLiteral("http://media.invalid/LocalUser/"), QStringLiteral(u"回覆超過上限"));
        forms.configure({&context, &players, [this] { ++helpShown; }, [this] { ++closeRequests; }});
        ui::PlayerWindow::runChoices() = {}; // each test is a fresh run
        ui::useResumeStore(std::make_unique<ResumeStore>(storeFolder.filePath(QStringLiteral("positions.json"))));
    }

    ~PlaybackFixture() override
    {
        forms.unloadAll();
        flushDeletes();
    }

    // The school's code and its edition, as the main window's load step sets them.
    void atSchool(const QString& custCode)
    {
        state.custCode = custCode;
        state.edition = editionFor(custCode, false);
    }

    // Windows unload themselves with deleteLater(); let that happen.
    static void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    QTemporaryDir storeFolder;
    TestServices doubles;
    AppState state;
    Deployment deployment;
    AppContext context{state, deployment, doubles.services};
    FakePlayerFactory players;
    int helpShown = 0;
    int closeRequests = 0; // the main window was asked to close as its own close does
    ui::Forms forms;
};

} // namespace qk::test
