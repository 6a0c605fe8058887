#pragma once

#include "demo/PageQuery.h"

#include <QString>
#include <optional>

namespace qk::demo {

class DemoState;
struct Student;
struct SchoolClass;
struct Lesson;

// The school's server: login, class lists, points, lesson lists and viewing records.
// A request it cannot accept gets the page's refusal ("-1", "0" or an empty list), never an error.
class SchoolSite final {
public:
    explicit SchoolSite(DemoState& state)
        : m_state(state)
    {
    }
    SchoolSite(const SchoolSite&) = delete;
    SchoolSite& operator=(const SchoolSite&) = delete;

    // The page's reply text; nothing when there is no such page.
    std::optional<QString> answer(const QString& path, const PageQuery& query) const;

private:
    QString stuLogin(const PageQuery& q) const;
    QString classList1(const PageQuery& q) const;
    QString correctionLogin(const PageQuery& q) const;
    QString classList2(const PageQuery& q) const;
    QString getClassPoint(const PageQuery& q) const;
    QString movieList(const PageQuery& q) const;
    QString checkPoint(const PageQuery& q) const;
    QString saveStuLogin(const PageQuery& q) const;
    QString saveStuLogout(const PageQuery& q) const;

    // The student whose number and password the query carries, checked with the given key name.
    const Student* authenticate(const PageQuery& q, const QString& keyName) const;
    // The lesson named by MovieID and ClassID, when the student is enrolled in that class.
    const Lesson* enrolledLesson(const Student& s, const PageQuery& q) const;

    DemoState& m_state;
};

} // namespace qk::demo
