#include "ui/main/FrmErrTooMany.h"

#include "net/Replies.h"
#include "ui/Fonts.h"
#include "ui/widgets/Make.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>

namespace qk::ui {

FrmErrTooMany::FrmErrTooMany(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmErrTooMany"));
    // Qt puts the application's name into an empty title; a blank keeps the bar empty.
    setWindowTitle(QStringLiteral(" "));
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(378, 40);
    fillBackground(this, QColor(255, 255, 192));
    setFont(windowsFont(mingFamily(), 18));

    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(0);
    line->addStretch();
    auto* label1 = makeNamed<QLabel>(this, QStringLiteral("Label1"));
    label1->setText(QStringLiteral("輸入錯誤太多次，系統鎖定"));
    m_lblSecond = makeNamed<QLabel>(this, QStringLiteral("lblSecond"));
    auto* label2 = makeNamed<QLabel>(this, QStringLiteral("Label2"));
    label2->setText(QStringLiteral("秒"));
    line->addWidget(label1);
    line->addWidget(m_lblSecond);
    line->addWidget(label2);
    line->addStretch();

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

void FrmErrTooMany::Timer1_Timer()
{
    const int seconds = net::ReplyInteger(m_lblSecond->text()).value_or(0);
    if (seconds > 1) {
        m_lblSecond->setText(QString::number(seconds - 1));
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
