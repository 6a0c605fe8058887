#include "ui/main/ClassBrowser.h"

#include "app/AppContext.h"
#include "net/HttpGetText.h"
#include "net/Replies.h"
#include "net/RequestKeys.h"
#include "net/ServerPages.h"
#include "platform/RandomSource.h"
#include "ui/main/ClassPanel.h"
#include "ui/main/FrmMain.h"
#include "ui/main/HandlerFailure.h"
#include "ui/main/LessonGrid.h"
#include "ui/main/LoginPanel.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace qk::ui {

QString noClassNote(const QString& contactLine)
{
    return u"目前沒有可以補課的班級\n如有疑問，請洽" + contactLine;
}

QString noPointsNote(const QString& contactLine)
{
    return u"本班點數已用完，要扣點的課程無法補課，請洽" + contactLine;
}

ClassBrowser::ClassBrowser(FrmMain& main, LessonGrid& grid)
    : m_main(main)
    , m_grid(grid)
{
    connect(main.picClass().cmbClass(), &QComboBox::currentIndexChanged, this, &ClassBrowser::cmbClass_Click);
}

void ClassBrowser::cmbClass_Click()
{
    m_main.ClearLessonGrid();
    const int index = m_main.picClass().cmbClass()->currentIndex();
    if (index < 0 || m_main.fields().fillingClassList)
        return;
    m_main.context().state.session.selectedClass = index;

    const bool done = runReportingFailure(m_main.context().services, [this] {
        LoadClassPoints();
        const ClassEntry* chosen = m_main.context().state.session.selected();
        if (chosen == nullptr || !chosen->isComplete())
            return;
        loadLessons(chosen->groupId(), chosen->classId());
    });
    if (!done) {
        // Whatever the failed request left, the grid must not go on offering another class's
        // lessons under this class's name: show this class as having none until it is picked again.
        m_grid.setLessons({});
        m_grid.chkShowOK_Click();
        m_main.fields().currentPage = 1;
    }
}

void ClassBrowser::loadLessons(const QString& groupID, const QString& classID)
{
    const AppContext& context = m_main.context();
    const AppState& state = context.state;
    m_grid.setLessons({});
    context.services.random.reseedFromClock();
    const QString reply =
        net::HttpGetText(context.services.http, net::pages::classList2(state.serverHost, state.webCustNo, state.stuSN,
                                                                       state.session.requestPassword, groupID, classID,
                                                                       net::RequestKey(context.services.random)));
    m_grid.setLessons(net::SplitRecords(reply));
    m_grid.chkShowOK_Click();
    m_main.fields().currentPage = 1;
}

void ClassBrowser::LoadClassPoints()
{
    QLabel* point = m_main.picClass().lblPoint();
    point->clear();
    m_main.picClass().setNoPointsNote({});
    Session& session = m_main.context().state.session;
    session.points.reset();

    const ClassEntry* chosen = session.selected();
    if (chosen == nullptr || !chosen->isComplete())
        return;
    const AppContext& context = m_main.context();
    const AppState& state = context.state;
    const QString reply = net::HttpGetText(context.services.http,
                                           net::pages::getClassPoint(state.serverHost, state.webCustNo, state.stuSN,
                                                                     session.requestPassword, chosen->classId(),
                                                                     net::RequestKey(context.services.random)));
    // Pages often end their reply with a line break; the label shows the number alone.
    const QString points = net::IsNumeric(reply) ? reply.trimmed() : QStringLiteral("0");
    point->setText(u"(剩" + points + u"點)");
    session.points = net::ReplyInteger(points).value_or(0);
    // Said before the student picks a lesson the points cannot pay for. The in-class edition lets
    // the student go on after the refusal, so there is nothing to warn of.
    if (*session.points <= 0 && !state.inClassEdition)
        m_main.picClass().setNoPointsNote(noPointsNote(state.edition.contactLine));
}

} // namespace qk::ui
