#pragma once

#include "app/AppContext.h"
#include "app/Editions.h"
#include "net/RequestKeys.h"
#include "support/TestServices.h"
#include "ui/Fonts.h"
#include "ui/Forms.h"
#include "ui/main/BrowseHooks.h"
#include "ui/main/ClassBrowser.h"
#include "ui/main/ClassPanel.h"
#include "ui/main/DiskPanel.h"
#include "ui/main/FrmMain.h"
#include "ui/main/LessonGrid.h"
#include "ui/main/LessonOpener.h"
#include "ui/main/LoginPanel.h"
#include "ui/main/SessionEnd.h"
#include "ui/widgets/PictureButton.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <gtest/gtest.h>
#include <memory>

#include <ostream>

// Readable failure messages for texts and lists of texts.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace qk::test {

inline QString operator""_q(const char16_t* text, std::size_t size)
{
    return QString::fromUtf16(text, static_cast<qsizetype>(size));
}

// "第N課,C7,MN,status" records, numbered from 1.
inline QStringList numberedLessons(const QStringList& statuses)
{
    QStringList records;
    for (qsizetype i = 0; i < statuses.size(); ++i)
        records.append(u"第"_q + QString::number(i + 1) + u"課,C7,M"_q + QString::number(i + 1) + u',' +
                       statuses.at(i));
    return records;
}

// A logged-in main window of a web edition (the password travels as typed, so addresses read
// plainly) with the browsing handlers wired as the program wires them, over test doubles.
class BrowseFixture : public ::testing::Test {
protected:
    inline static const QString kSchool = QStringLiteral("http://school.invalid");
    inline static const QString kMedia = QStringLiteral("http://media.invalid");

    void SetUp() override
    {
        ui::installFontSubstitutions();
        state.custCode = u"L059"_q;
        state.webCustNo = u"1237"_q;
        state.stuSN = u"7654321"_q;
        deployment.passwordSalt = u"31415926"_q;
        window = std::make_unique<ui::FrmMain>(context, forms);
        window->applyEdition(edition());
        window->CreateLessonRows();
        window->picLogin().txtPass()->setText(u"pw99"_q);
        state.session.requestPassword = net::PasswordForRequest(u"pw99"_q, state.webCustNo, deployment.passwordSalt);
        window->picLogin().hide();
        window->picClass().show();

        hooks.checkLessonVideos = [this] {
            ++videoChecks;
            return videosFound;
        };
        hooks.resetToLogin = [this] {
            ++resets;
            state.stuSN.clear();
        };
        hooks.isPlayerOpen = [this] { return playerOpen; };
        hooks.closePlayers = [this] {
            ++playerCloses;
            playerOpen = false;
        };
        hooks.unloadOtherWindows = [this] { ++otherUnloads; };
        hooks.offerSurvey = [this](const QString& stuSN) { surveyOffers.append(stuSN); };

        grid = std::make_unique<ui::LessonGrid>(*window);
        classes = std::make_unique<ui::ClassBrowser>(*window, *grid);
        opener = std::make_unique<ui::LessonOpener>(*window, *grid, *classes, hooks);
        sessionEnd = std::make_unique<ui::SessionEnd>(*window, *grid, hooks);
    }

    // A fresh window and handlers over the same doubles, for cases that need a new window each.
    void rebuild()
    {
        sessionEnd.reset();
        opener.reset();
        classes.reset();
        grid.reset();
        window.reset();
        SetUp();
    }

    static Edition edition()
    {
        Edition edition;
        edition.serverHost = u"school.invalid"_q;
        edition.showFilter = true;
        edition.title = u"啟航數理補習班"_q;
        edition.contactLine = u"啟航數理補習班 (04) 2259-0590"_q;
        edition.mediaHost = u"media.invalid"_q;
        return edition;
    }

    // Puts records straight into the class's lesson list and runs the filter step.
    void showLessons(const QStringList& records)
    {
        grid->setLessons(records);
        grid->chkShowOK_Click();
    }

    QStringList shownList() const { return grid->shown(); }

    ui::ClassPanel& panel() const { return window->picClass(); }
    ui::DiskPanel& disks() const { return window->picDisk(); }
    // The school's copy of the pending end record; empty when none is pending.
    QString pending() const { return state.session.pendingEnd ? state.session.pendingEnd->schoolAddress : QString(); }
    // A pending end record as opening a lesson leaves it: the same record at each server.
    void setPending(const QString& schoolAddress)
    {
        state.session.pendingEnd =
            EndRecord{schoolAddress, QString(schoolAddress).replace(u"//school.invalid/"_q, u"//media.invalid/"_q)};
    }
    // One class, chosen, as the login and the class list leave it.
    void selectClass(const QString& identifier, const QString& name = u"數學"_q)
    {
        state.session.classes = {ClassEntry{name, identifier}};
        state.session.selectedClass = 0;
    }
    // A disk of the opened lesson, shown on the disk panel.
    void setDisk(int slot, const QString& fileName)
    {
        if (!state.session.opened) {
            state.session.opened.emplace();
            if (const ClassEntry* chosen = state.session.selected())
                state.session.opened->inClass = *chosen;
        }
        state.session.opened->setDisk(slot, fileName);
        disks().imgDisk(slot)->show();
        disks().lblDisk(slot)->show();
    }
    std::optional<int> points() const { return state.session.points; }
    // The opened lesson's identity, as opening row `record` leaves it.
    void openAs(const QString& classId, const QString& movieId, const QString& title)
    {
        if (!state.session.opened)
            state.session.opened.emplace();
        state.session.opened->classId = classId;
        state.session.opened->movieId = movieId;
        state.session.opened->title = title;
        disks().lblDiskWeek()->setText(title);
    }

    TestServices doubles;
    AppState state;
    Deployment deployment;
    AppContext context{state, deployment, doubles.services};
    ui::Forms forms;
    ui::BrowseHooks hooks;
    std::unique_ptr<ui::FrmMain> window;
    std::unique_ptr<ui::LessonGrid> grid;
    std::unique_ptr<ui::ClassBrowser> classes;
    std::unique_ptr<ui::LessonOpener> opener;
    std::unique_ptr<ui::SessionEnd> sessionEnd;

    bool videosFound = true;
    int videoChecks = 0;
    int resets = 0;
    bool playerOpen = false;
    int playerCloses = 0;
    int otherUnloads = 0;
    QStringList surveyOffers;
};

} // namespace qk::test
