#pragma once

#include "RecordingBoxes.h"
#include "app/AppContext.h"
#include "platform/SteadyClock.h"
#include "support/TestServices.h"
#include "ui/Forms.h"
#include "ui/playback/PlaybackMemory.h"
#include "ui/playback/PlayerFactory.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace qk::test {

// Generous limits: a loaded machine decodes slowly in software.
inline constexpr int patience = 60000;

// The real players of this build, on the real clock, with every box recorded and answered and the
// other services doubled; each test starts with no resume places.
class RealPlayersFixture : public ::testing::Test {
protected:
    // A signed-in student of the given customer, and the player windows wired to the players.
    void signIn(const QString& custCode, const QString& stuName = {})
    {
        state.stuSN = QStringLiteral("123456");
        state.stuName = stuName;
        state.custCode = custCode;
        state.edition = editionFor(custCode, false);
        forms.configure({&context, &players, [this] { ++helpShown; }});
        ui::useResumeStore(std::make_unique<ResumeStore>(storeFolder.filePath(QStringLiteral("positions.json"))));
    }

    void TearDown() override
    {
        forms.unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    platform::SteadyClock clock;
    QTemporaryDir storeFolder;
    TestServices doubles;
    RecordingBoxes boxes;
    Services services{clock,           doubles.random,  boxes,           doubles.pointer,
                      doubles.process, doubles.windows, doubles.desktop, doubles.http};
    AppState state;
    Deployment deployment;
    AppContext context{state, deployment, services};
    // The players module sits beside the program, in the top of the build tree.
    ui::SystemPlayerFactory players{{}, qEnvironmentVariable("QK_TEST_BINARY_DIR")};
    int helpShown = 0;
    ui::Forms forms;
};

} // namespace qk::test
