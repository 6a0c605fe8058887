#pragma once

#include <QObject>
#include <QString>

namespace qk::ui {

class FrmMain;
class LessonGrid;

// What the class panel says to a student without classes, and above a class whose points are used
// up, each with the edition's customer-service line.
QString noClassNote(const QString& contactLine);
QString noPointsNote(const QString& contactLine);

// The class choice of the class panel: a chosen class brings its remaining points and its lessons.
class ClassBrowser final : public QObject {
    Q_OBJECT
public:
    ClassBrowser(FrmMain& main, LessonGrid& grid);
    ClassBrowser(const ClassBrowser&) = delete;
    ClassBrowser& operator=(const ClassBrowser&) = delete;

    // A change of the selected class, picked by the student or selected by the login.
    void cmbClass_Click();
    // Fetches and shows the remaining points of the selected class. Transport failures propagate
    // (qk::Error) to the handler that asked.
    void LoadClassPoints();

private:
    void loadLessons(const QString& groupID, const QString& classID);

    FrmMain& m_main;
    LessonGrid& m_grid;
};

} // namespace qk::ui
