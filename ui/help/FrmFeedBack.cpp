#include "ui/help/FrmFeedBack.h"

#include "app/AppContext.h"
#include "app/WindowsVersion.h"
#include "net/HttpTransport.h"
#include "net/Md5.h"
#include "net/RequestKeys.h"
#include "net/ServerPages.h"
#include "platform/Error.h"
#include "platform/MessageBoxes.h"
#include "platform/MousePointer.h"
#include "ui/UnloadAllAndEnd.h"
#include "ui/help/HelpLook.h"
#include "ui/widgets/Announce.h"
#include "ui/widgets/FocusRing.h"

#include <QApplication>
#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

namespace qk::ui {

namespace {

constexpr int otherAnswer = 5; // "7.其他", the one answer that needs an explanation

struct OptionRow {
    int index; // the value sent
    int left;
    int top;
    int width;
    const char16_t* text;
};

// In the order they stand on the window; the index is the answer's value, not its caption number.
constexpr OptionRow optionRows[] = {
    {0, 360, 960, 9975, u"1.本次線上補課順利"},
    {7, 360, 1680, 9975, u"2.找不到影片"},
    {6, 360, 2400, 9975, u"3.黑畫面"},
    {2, 360, 3120, 9975, u"4.課程影片中斷"},
    {3, 360, 3840, 9975, u"5.課程影音停頓不順暢"},
    {4, 360, 4560, 9975, u"6.影片畫質與音質不佳"},
    {5, 360, 5280, 1515, u"7.其他"},
    {1, 5280, 120, 6735, u" "},
};

// The whole box of an answer takes the click, as on the designed window, not just its circle and
// caption: the boxes are much wider than their captions.
class OptionButton final : public QRadioButton {
public:
    using QRadioButton::QRadioButton;

protected:
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

void placeTwips(QWidget* widget, const QString& name, int left, int top, int width, int height)
{
    widget->setObjectName(name);
    widget->setGeometry(help::px(left), help::px(top), help::px(width), help::px(height));
}

} // namespace

FrmFeedBack::FrmFeedBack(AppContext& context, const QString& mediaHost, const QString& stuSN,
                         std::function<void()> endProgram, QWidget* parent)
    // A resizable frame without a title bar: no caption, no system menu, no close button.
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint)
    , m_context(context)
    , m_mediaHost(mediaHost)
    , m_endProgram(std::move(endProgram))
{
    setObjectName(QStringLiteral("frmFeedBack"));
    setWindowTitle(QString());
    setAccessibleRole(this, QAccessible::Window);
    // It has no title bar to show a title in; screen readers still name it.
    setAccessibleName(QStringLiteral("滿意度調查"));
    QPalette background = palette();
    background.setColor(QPalette::Window, QColor(255, 255, 192));
    setPalette(background);
    setAutoFillBackground(true);
    setFont(help::windowsFont(QStringLiteral("新細明體"), 20.25));

    auto* label1 = new QLabel(this);
    help::placeLabel(label1, QStringLiteral("Label1"), 240, 240, QStringLiteral("滿意度調查："),
                     {font(), QColor(0, 0, 192)});

    m_options = new QButtonGroup(this);
    m_options->setExclusive(true);
    for (const OptionRow& row : optionRows) {
        auto* option = new OptionButton(QString::fromUtf16(row.text), this);
        placeTwips(option, QStringLiteral("Option1_%1").arg(row.index), row.left, row.top, row.width, 615);
        showFocusRing(option);
        m_options->addButton(option, row.index);
    }
    // Index 1 belongs to the group but can never be chosen.
    m_options->button(1)->hide();

    m_text1 = new QLineEdit(this);
    placeTwips(m_text1, QStringLiteral("Text1"), 1920, 5280, 6015, 615);
    m_text1->setAccessibleName(QStringLiteral("其他的說明"));

    auto* command1 = new QPushButton(QStringLiteral("送出問卷"), this);
    placeTwips(command1, QStringLiteral("Command1"), 360, 6240, 2535, 675);

    m_lblSN = new QLabel(stuSN, this);
    placeTwips(m_lblSN, QStringLiteral("lblSN"), 5280, 6360, 1455, 255);
    m_lblSN->hide();

    connect(m_options, &QButtonGroup::idClicked, this, &FrmFeedBack::Option1_Click);
    connect(command1, &QPushButton::clicked, this, &FrmFeedBack::Command1_Click);

    m_options->button(0)->setFocus();
    help::centreOnScreen(this, 8175, 7110);
}

FrmFeedBack::~FrmFeedBack() = default;

FrmFeedBack* FrmFeedBack::offer(AppContext& context, const QString& mediaHost, const QString& stuSN)
{
    auto* survey = new FrmFeedBack(context, mediaHost, stuSN, [] { UnloadAllAndEnd(); });
    survey->setAttribute(Qt::WA_DeleteOnClose);
    survey->show();
    return survey;
}

int FrmFeedBack::answer() const
{
    // The first selected option by index; an exclusive group has at most one.
    const int checked = m_options->checkedId();
    return checked < 0 ? 0 : checked;
}

void FrmFeedBack::Option1_Click(int)
{
    if (m_options->checkedId() == otherAnswer)
        m_text1->setFocus();
}

void FrmFeedBack::Command1_Click()
{
    const int chosen = answer();
    if (chosen == otherAnswer && m_text1->text().isEmpty()) {
        m_context.services.boxes.show(QStringLiteral("請輸入說明"), platform::BoxIcon::Information);
        return;
    }

    const QString stuSN = m_lblSN->text();
    const QString url = net::pages::saveFeedBack(m_mediaHost, stuSN, chosen, m_text1->text(), m_context.state.custCode,
                                                 net::Md5Hex(stuSN + m_context.deployment.surveySalt),
                                                 WindowsVersionName(), net::RequestKey(m_context.services.random));

    platform::MousePointer& pointer = m_context.services.pointer;
    pointer.set(platform::Pointer::Hourglass);
    try {
        m_context.services.http.getText(url); // the reply carries nothing the program uses
        pointer.set(platform::Pointer::Default);
    } catch (const Error& error) {
        // The answer is lost, but the student must still get out: say so, then end as usual.
        pointer.set(platform::Pointer::Default);
        m_context.services.boxes.show(error.description(), platform::BoxIcon::Error);
    }
    closeEveryWindowAndEnd();
}

void FrmFeedBack::closeEveryWindowAndEnd()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    // Closing one window may delete others (its children's windows), so each is re-checked.
    QList<QPointer<QWidget>> others;
    for (QWidget* window : windows) {
        if (window != this && window->objectName() != u"frmFeedBack")
            others.append(window);
    }
    for (const QPointer<QWidget>& window : others) {
        if (!window.isNull())
            window->close();
    }
    const std::function<void()> endProgram = m_endProgram;
    close();
    if (endProgram)
        endProgram();
}

} // namespace qk::ui
