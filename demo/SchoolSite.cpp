/*
 * Answers the school's pages from DemoState. answer looks the path up in a fixed table of member
 * functions and calls the match with the parsed query. Most pages first call authenticate, which
 * finds the student by StuSN and checks StuPass. They then use enrolledLesson or the student's
 * enrolments to confirm the class and lesson. List replies are plain text with records separated
 * by "<br/>". The two Save pages build a ViewingRecord and hand it to DemoState.
 */
#include "demo/SchoolSite.h"

#include "demo/DemoDigest.h"
#include "demo/DemoState.h"

#include <QRegularExpression>
#include <QStringList>
#include <functional>

namespace qk::demo {

namespace {

// Separates records in list replies. classList1 puts it after every record, while the other lists
// join records with it.
const QString kRecordEnd = QStringLiteral("<br/>");

QString diskCaption(int n)
{
    static const QStringList numerals{
        QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三"), QStringLiteral("四"), QStringLiteral("五"),
        QStringLiteral("六"), QStringLiteral("七"), QStringLiteral("八"), QStringLiteral("九"), QStringLiteral("十")};
    // Positions 1 to 10 get a numeral from the table, and any other n falls back to its digits;
    // for example, 11 gives "第11片".
    return u"第" + numerals.value(n - 1, QString::number(n)) + u"片";
}

bool isFlag(const QString& flag)
{
    // Exactly one or two ASCII digits are accepted; "", "123" and "-1" are refused.
    static const QRegularExpression form(QStringLiteral("^[0-9]{1,2}$"));
    return form.match(flag).hasMatch();
}

} // namespace

std::optional<QString> SchoolSite::answer(const QString& path, const PageQuery& query) const
{
    using Page = QString (SchoolSite::*)(const PageQuery&) const;
    // The table is built once on the first call. Each entry is a const member taking the query and
    // is invoked on this below.
    static const QHash<QString, Page> pages{
        {QStringLiteral("/StuLogin.aspx"), &SchoolSite::stuLogin},
        {QStringLiteral("/ClassList1.aspx"), &SchoolSite::classList1},
        {QStringLiteral("/correction/StuLogin.aspx"), &SchoolSite::correctionLogin},
        {QStringLiteral("/ClassList2.aspx"), &SchoolSite::classList2},
        {QStringLiteral("/GetClassPoint.aspx"), &SchoolSite::getClassPoint},
        {QStringLiteral("/MovieList.aspx"), &SchoolSite::movieList},
        {QStringLiteral("/CheckPoint.aspx"), &SchoolSite::checkPoint},
        {QStringLiteral("/SaveStuLogin.aspx"), &SchoolSite::saveStuLogin},
        {QStringLiteral("/SaveStuLogout.aspx"), &SchoolSite::saveStuLogout},
    };
    const auto page = pages.constFind(path);
    if (page == pages.constEnd())
        return std::nullopt;
    return std::invoke(page.value(), this, query);
}

const Student* SchoolSite::authenticate(const PageQuery& q, const QString& keyName) const
{
    // Code and StuPass need only be present, while StuSN must be non-empty. The request key is
    // looked up under the caller's name, which is "Key" for ClassList1 and "key" elsewhere.
    if (!q.has(QStringLiteral("Code")) || !q.filled(QStringLiteral("StuSN")) || !q.has(QStringLiteral("StuPass")) ||
        !q.hasRequestKey(keyName))
        return nullptr;
    const Student* s = m_state.seed().student(q.value(QStringLiteral("StuSN")));
    if (!s)
        return nullptr;
    // Web editions send the password itself; the others its digest with the shared salt.
    const QString expected =
        q.filled(QStringLiteral("Code")) ? s->password : md5Hex(s->password + m_state.secrets().passwordSalt);
    return q.value(QStringLiteral("StuPass")) == expected ? s : nullptr;
}

const Lesson* SchoolSite::enrolledLesson(const Student& s, const PageQuery& q) const
{
    const QString classId = q.value(QStringLiteral("ClassID"));
    // Enrolment is checked before the class lookup, so a class the student is not in yields null
    // even if it exists.
    if (!s.enrolment(classId))
        return nullptr;
    const SchoolClass* c = m_state.seed().schoolClass(classId);
    return c ? c->lesson(q.value(QStringLiteral("MovieID"))) : nullptr;
}

QString SchoolSite::stuLogin(const PageQuery& q) const
{
    const Student* s = authenticate(q, QStringLiteral("key"));
    return s ? u"1," + s->name : QStringLiteral("-1");
}

QString SchoolSite::classList1(const PageQuery& q) const
{
    const Student* s = authenticate(q, QStringLiteral("Key"));
    if (!s)
        return {};
    QString reply;
    for (const Enrolment& e : s->classes) {
        const SchoolClass* c = m_state.seed().schoolClass(e.classId);
        // Each record is identifier,name followed by the separator, so a non-empty reply ends with
        // "<br/>" and a student without classes gets "".
        reply += c->identifier() + u',' + c->name + kRecordEnd;
    }
    return reply;
}

QString SchoolSite::correctionLogin(const PageQuery& q) const
{
    const QString refused = QStringLiteral("-1");
    // This login carries no password: only Code and the key are checked, then StuID (not StuSN)
    // names the student.
    if (!q.has(QStringLiteral("Code")) || !q.hasRequestKey(QStringLiteral("key")))
        return refused;
    const Student* s = m_state.seed().student(q.value(QStringLiteral("StuID")));
    if (!s)
        return refused;
    const QString today = m_state.now().date().toString(QStringLiteral("yyyyMMdd"));
    // The token is the md5 of tokenWord, the student number and today's date as yyyyMMdd from the
    // state's clock, so a token made on another day is refused.
    if (q.value(QStringLiteral("Token")) != md5Hex(m_state.secrets().tokenWord + s->sn + today))
        return refused;
    // The client takes the first four characters as the password and logs in with them.
    return s->password.left(4) + u"</col>" + s->name + u"</col>";
}

QString SchoolSite::classList2(const PageQuery& q) const
{
    const Student* s = authenticate(q, QStringLiteral("key"));
    if (!s)
        return {};
    const Enrolment* e = s->enrolment(q.value(QStringLiteral("ClassID")));
    const SchoolClass* c = e ? m_state.seed().schoolClass(e->classId) : nullptr;
    // GroupID must equal the class's group exactly, or the list is empty.
    if (!c || c->group != q.value(QStringLiteral("GroupID")))
        return {};
    QStringList records;
    for (const Lesson& l : c->lessons) {
        // A status stored for this student and movie overrides the lesson's default. Each record
        // is week,classId,movieId,status.
        const QString status = e->statuses.value(l.movieId, l.status);
        records.append(QStringList{l.week, c->classId, l.movieId, status}.join(u','));
    }
    return records.join(kRecordEnd);
}

QString SchoolSite::getClassPoint(const PageQuery& q) const
{
    const Student* s = authenticate(q, QStringLiteral("key"));
    // Every refusal reads as zero points rather than an error.
    if (!s || !s->enrolment(q.value(QStringLiteral("ClassID"))))
        return QStringLiteral("0");
    return QString::number(m_state.points(s->sn, q.value(QStringLiteral("ClassID"))));
}

QString SchoolSite::movieList(const PageQuery& q) const
{
    const Student* s = authenticate(q, QStringLiteral("key"));
    const Lesson* l = s ? enrolledLesson(*s, q) : nullptr;
    if (!l)
        return {};
    QStringList items;
    for (int i = 0; i < l->disks.size(); ++i)
        items.append(QStringList{QString::number(i + 1), QString::number(l->disks[i]), diskCaption(i + 1)}.join(u','));
    return items.join(kRecordEnd);
}

QString SchoolSite::checkPoint(const PageQuery& q) const
{
    const Student* s = authenticate(q, QStringLiteral("key"));
    if (!s || !enrolledLesson(*s, q))
        return QStringLiteral("0");
    // Any failed check also gives "0", so "0" alone does not show why.
    return m_state.costsPoint(s->sn, q.value(QStringLiteral("MovieID"))) ? QStringLiteral("1") : QStringLiteral("0");
}

QString SchoolSite::saveStuLogin(const PageQuery& q) const
{
    const Student* s = authenticate(q, QStringLiteral("key"));
    if (!s || !enrolledLesson(*s, q) || !isFlag(q.value(QStringLiteral("Flag"))))
        return QStringLiteral("0");
    ViewingRecord r;
    r.site = QStringLiteral("school");
    r.page = QStringLiteral("/SaveStuLogin.aspx");
    r.stuSN = s->sn;
    r.movieId = q.value(QStringLiteral("MovieID"));
    r.classId = q.value(QStringLiteral("ClassID"));
    r.flag = q.value(QStringLiteral("Flag"));
    // Unlike the logout page, the reply depends on whether DemoState accepts the start record.
    return m_state.recordSchoolStart(std::move(r)) ? QStringLiteral("1") : QStringLiteral("0");
}

QString SchoolSite::saveStuLogout(const PageQuery& q) const
{
    const Student* s = authenticate(q, QStringLiteral("key"));
    if (!s || !enrolledLesson(*s, q) || !isFlag(q.value(QStringLiteral("Flag"))))
        return QStringLiteral("0");
    ViewingRecord r;
    r.site = QStringLiteral("school");
    r.page = QStringLiteral("/SaveStuLogout.aspx");
    r.stuSN = s->sn;
    r.movieId = q.value(QStringLiteral("MovieID"));
    r.classId = q.value(QStringLiteral("ClassID"));
    r.flag = q.value(QStringLiteral("Flag"));
    // Once the checks pass, the logout record is always added and answered with "1".
    m_state.addRecord(std::move(r));
    return QStringLiteral("1");
}

} // namespace qk::demo
