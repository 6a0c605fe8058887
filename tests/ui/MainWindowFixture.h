/*
 * Provides a gtest fixture that owns the test doubles, the app state, a deployment and the context
 * built from them, and creates a main window only when a test asks for one. SetUp installs the
 * font substitutions before each test. makeWindow records the customer code and its edition in the
 * state first and then constructs the window from the context and the forms.
 */
#pragma once

#include "app/AppContext.h"
#include "app/Editions.h"
#include "support/TestServices.h"
#include "ui/Fonts.h"
#include "ui/Forms.h"
#include "ui/main/ClassPanel.h"
#include "ui/main/DiskPanel.h"
#include "ui/main/FrmMain.h"
#include "ui/main/LoginPanel.h"
#include "ui/main/PictureStore.h"
#include "ui/main/StatusStrip.h"
#include "ui/widgets/PictureButton.h"

#include <gtest/gtest.h>
#include <memory>

namespace qk::test {

// A main window of a given edition over test doubles; nothing is shown unless a test shows it.
class MainWindowFixture : public ::testing::Test {
protected:
    void SetUp() override { ui::installFontSubstitutions(); }

    ui::FrmMain& makeWindow(const QString& custCode = QStringLiteral("L059"))
    {
        state.custCode = custCode;
        state.edition = editionFor(custCode, false);
        // Assigning a new window destroys the one made by any earlier call in the same test.
        window = std::make_unique<ui::FrmMain>(context, forms);
        return *window;
    }

    static Edition sampleEdition()
    {
        Edition edition;
        edition.serverHost = QStringLiteral("school.invalid:8080");
        edition.snLength = 7;
        edition.showFilter = false;
        edition.title = QStringLiteral("測試補習班線上補課");
        edition.statusLine = QStringLiteral("測試補習班線上補課 TEL: 02-1234-5678");
        edition.contactLine = QStringLiteral("測試補習班 TEL: 02-1234-5678");
        edition.mediaHost = QStringLiteral("media.invalid");
        return edition;
    }

    TestServices doubles;
    AppState state;
    Deployment deployment;
    // Members are constructed in declaration order, so state, deployment and doubles already exist
    // when the context is built from them; moving this line above them would hand it unconstructed
    // objects.
    AppContext context{state, deployment, doubles.services};
    ui::Forms forms;
    std::unique_ptr<ui::FrmMain> window;
};

} // namespace qk::test
