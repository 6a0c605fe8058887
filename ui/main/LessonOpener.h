#pragma once

#include "app/Session.h"
#include "platform/MessageBoxes.h"

#include <QObject>
#include <QString>

namespace qk::ui {

struct BrowseHooks;
class ClassBrowser;
class FrmMain;
class LessonGrid;

// A click on a row's watch button: the lesson's disks, the media server's checks, the cost and
// its confirmation, the start records, the pending end record and the disk panel.
class LessonOpener final : public QObject {
    Q_OBJECT
public:
    LessonOpener(FrmMain& main, LessonGrid& grid, ClassBrowser& classes, const BrowseHooks& hooks);
    LessonOpener(const LessonOpener&) = delete;
    LessonOpener& operator=(const LessonOpener&) = delete;

    void lblGoSee_Click(int index);
    // Checks one disk-list item and fills disk slot k (slots above 9 do not exist); false, after an
    // error box, when the item is invalid.
    bool AddLessonDisk(int k, const QString& item);
    // The media server's keep-alive; true when it answers exactly "1".
    bool CheckMediaServer();

private:
    void openLesson(int index);
    bool fillDisks(const QString& reply);
    bool confirmCost(const QString& costReply, OpenedLesson& lesson);
    QString recordStart(const OpenedLesson& lesson);
    void hideDisks();
    platform::BoxAnswer say(const QString& text, platform::BoxIcon icon,
                            platform::BoxButtons buttons = platform::BoxButtons::Ok);
    QString get(const QString& url);
    QString key();

    FrmMain& m_main;
    LessonGrid& m_grid;
    ClassBrowser& m_classes;
    const BrowseHooks& m_hooks;
};

} // namespace qk::ui
