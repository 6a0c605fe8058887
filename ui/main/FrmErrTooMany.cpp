#include "ui/main/FrmErrTooMany.h"

#include "net/Replies.h"
#include "ui/Fonts.h"
#include "ui/widgets/Announce.h"
#include "ui/widgets/Make.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace qk::ui {

namespace {
// Under X11 window managers a window keeps its close (and mostly its minimise) action whatever Qt
// asks; only a splash-type window is offered nothing but moving. There the window has no frame, so
// it draws its own title bar: empty, without buttons, in the program's teal.
bool drawsOwnTitleBar()
{
    return QGuiApplication::platformName() == u"xcb";
}

Qt::WindowFlags lockOutFlags()
{
    if (drawsOwnTitleBar())
        return Qt::SplashScreen;
    return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
}
} // namespace

FrmErrTooMany::FrmErrTooMany(QWidget* parent)
    : QDialog(parent, lockOutFlags())
{
    setObjectName(QStringLiteral("frmErrTooMany"));
    // Qt puts the application's name into an empty title; a blank keeps the bar empty. Screen
    // readers get the window's name and, on the focused notice, what it says.
    setWindowTitle(QStringLiteral(" "));
    setAccessibleName(QStringLiteral("系統鎖定"));
    setWindowModality(Qt::ApplicationModal);
    const QColor yellow(255, 255, 192);
    fillBackground(this, yellow);
    setFont(windowsFont(kaiFamily(), 18));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    int barHeight = 0;
    if (drawsOwnTitleBar()) {
        auto* bar = makeNamed<QWidget>(this, QStringLiteral("titleBar"));
        barHeight = kTitleBarHeight;
        bar->setFixedSize(378, barHeight);
        fillBackground(bar, QColor(42, 157, 143));
        column->addWidget(bar);
    }
    // The 378 x 40 client area of the design.
    auto* body = makeNamed<QWidget>(this, QStringLiteral("clientArea"));
    body->setFixedSize(378, 40);
    fillBackground(body, yellow);
    column->addWidget(body);
    setFixedSize(378, 40 + barHeight);

    auto* line = new QHBoxLayout(body);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(0);
    line->addStretch();
    auto* label1 = makeNamed<QLabel>(body, QStringLiteral("Label1"));
    label1->setText(QStringLiteral("輸入錯誤太多次，系統鎖定"));
    m_lblSecond = makeNamed<QLabel>(body, QStringLiteral("lblSecond"));
    auto* label2 = makeNamed<QLabel>(body, QStringLiteral("Label2"));
    label2->setText(QStringLiteral("秒"));
    line->addWidget(label1);
    line->addWidget(m_lblSecond);
    line->addWidget(label2);
    line->addStretch();
    // The notice holds the focus: a window with nothing focused is silent to a screen reader, and
    // the keys a student presses meanwhile go nowhere else.
    m_notice = body;
    m_notice->setFocusPolicy(Qt::StrongFocus);
    m_notice->setFocus();

    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    m_timer1->setInterval(1000);
    connect(m_timer1, &QTimer::timeout, this, &FrmErrTooMany::Timer1_Timer);
    Form_Load();
}

FrmErrTooMany::~FrmErrTooMany() = default;

void FrmErrTooMany::Form_Load()
{
    m_lblSecond->setText(QStringLiteral("10"));
    m_timer1->start();
}

void FrmErrTooMany::showEvent(QShowEvent* event)
{
    // The seconds are set between construction and showing.
    nameNotice();
    QDialog::showEvent(event);
    announce(m_notice, m_notice->accessibleName(), Politeness::Assertive);
}

// The focused notice carries the live count, so a screen reader asked again (or following the
// focus's name changes) hears the seconds that remain, not the ones at the start.
void FrmErrTooMany::nameNotice()
{
    m_notice->setAccessibleName(QStringLiteral("輸入錯誤太多次，系統鎖定 %1 秒").arg(m_lblSecond->text()));
}

void FrmErrTooMany::Timer1_Timer()
{
    const int seconds = net::ReplyInteger(m_lblSecond->text()).value_or(0);
    if (seconds > 1) {
        m_lblSecond->setText(QString::number(seconds - 1));
        nameNotice();
        return;
    }
    m_timer1->stop();
    m_countedDown = true;
    done(QDialog::Accepted);
}

void FrmErrTooMany::reject()
{
    if (m_countedDown)
        QDialog::reject();
}

void FrmErrTooMany::closeEvent(QCloseEvent* event)
{
    if (m_countedDown)
        QDialog::closeEvent(event);
    else
        event->ignore();
}

} // namespace qk::ui
