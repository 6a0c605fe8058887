#include "ui/main/FrmMain.h"

#include "app/AppContext.h"
#include "app/Editions.h"
#include "app/Version.h"
#include "platform/Error.h"
#include "platform/MessageBoxes.h"
#include "platform/MousePointer.h"
#include "platform/WaitOffThread.h"
#include "platform/ui/ApplicationNames.h"
#include "ui/Fonts.h"
#include "ui/Forms.h"
#include "ui/main/ClassPanel.h"
#include "ui/main/DiskPanel.h"
#include "ui/main/LoginPanel.h"
#include "ui/main/PanelFocus.h"
#include "ui/main/PictureStore.h"
#include "ui/main/StatusStrip.h"
#include "ui/widgets/CaretRest.h"
#include "ui/widgets/LinkCursor.h"
#include "ui/widgets/Make.h"
#include "ui/widgets/PictureButton.h"
#include "ui/widgets/Twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QWindow>

namespace qk::ui {

FrmMain::FrmMain(AppContext& context, Forms& forms, QWidget* parent)
    : QMainWindow(parent)
    , m_context(context)
    , m_forms(forms)
    , m_store(std::make_unique<PictureStore>(panelReach()))
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("QuenlorKelvane"));
    setWindowIcon(QIcon(QStringLiteral(":/assets/QuenlorKelvane.png")));
    setFont(windowsFont(kaiFamily(), 20.25));
    setTextColor(this, QColor(0, 0, 128));

    m_client = makeNamed<PicturePanel>(this, QStringLiteral("clientArea"));
    setCentralWidget(m_client);
    resize(designSize());
    // The window opens maximised, and is placed over the screen's free area before it is first shown
    // so that its first layout is at that size. The skin's large pictures decode, and the background
    // is stretched for that layout, while the widgets below are made.
    const QScreen* screen = this->screen();
    m_store->prefetchSkinOf(m_context.state.edition.skin,
                            screen ? backgroundSurfaceSize(screen->availableGeometry().size()) : QSize());

    buildWindowWidgets();
    // The login screen and every field after it rest with the student.
    new CaretRest(this);
    m_timer2 = new QTimer(this);
    m_timer2->setObjectName(QStringLiteral("Timer2"));
    m_timer2->setInterval(60000);
    m_timer2->start();
    wirePressedPictures();
    new PanelFocus(*this);
    backWithKeys();
    m_picLogin->txtSN()->setFocus();
    // Closing the program wins over whatever a handler waiting for a server would do next.
    CloseInterruptsWaits(this);
}

QSize FrmMain::panelReach()
{
    // The class panel, the largest of the panels that show the box picture (the login panel is
    // 5055 x 4575 twips, the disk panel 9135 x 6255).
    return {tw(12660), tw(6570)};
}

// Escape and Alt+Left are 回上一頁, as in a browser, wherever the focus is in the window.
void FrmMain::backWithKeys()
{
    for (const QKeySequence& keys : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::ALT | Qt::Key_Left)}) {
        new QShortcut(keys, this, [this] {
            if (m_lblPrevious->isVisible())
                m_lblPrevious->click();
        });
    }
}

FrmMain::~FrmMain() = default;

void FrmMain::buildWindowWidgets()
{
    // Created bottom to top: the buttons at the right edge lie over every panel.
    m_picPlayer = makeNamed<PicturePanel>(m_client, QStringLiteral("picPlayer"));
    placeTw(m_picPlayer, 0, 0, 12660, 8490);
    m_picPlayer->hide();

    m_picLogin = new LoginPanel(m_client);
    m_picClass = new ClassPanel(m_client);
    m_picClass->hide();
    m_picDisk = new DiskPanel(m_client);
    m_picDisk->hide();
    m_picStatus = new StatusStrip(m_client);

    m_lblMain = makePicture(m_client, QStringLiteral("lblMain"), QStringLiteral("lblMain.gif"),
                            twRect(17520, 6120, 3765, 1395));
    m_lblMain->hide();
    m_lblLogOut = makeNamed<PictureButton>(m_client, QStringLiteral("lblLogOut"));
    placeTw(m_lblLogOut, 18000, 7800, 3765, 1380);
    m_lblLogOut->setPicture(assetPicture(QStringLiteral("imgLogoutUp.gif")));
    m_lblLogOut->setAccessibleName(QStringLiteral("登出"));
    m_lblPrevious = makeNamed<PictureButton>(m_client, QStringLiteral("lblPrevious"));
    placeTw(m_lblPrevious, 18240, 9480, 3975, 1755);
    m_lblPrevious->setPicture(assetPicture(QStringLiteral("imgPreviousUp.gif")));
    m_lblPrevious->setAccessibleName(QStringLiteral("回上一頁"));
}

void FrmMain::wirePressedPictures()
{
    PictureButton* clear = m_picLogin->cmdClear();
    connect(clear, &ClickLabel::mouseDown, this, &FrmMain::cmdClear_MouseDown);
    connect(clear, &ClickLabel::mouseUp, this, &FrmMain::cmdClear_MouseUp);
    connect(m_lblLogOut, &ClickLabel::mouseDown, this, &FrmMain::lblLogOut_MouseDown);
    connect(m_lblLogOut, &ClickLabel::mouseUp, this, &FrmMain::lblLogOut_MouseUp);
    connect(m_lblPrevious, &ClickLabel::mouseDown, this, &FrmMain::lblPrevious_MouseDown);
    connect(m_lblPrevious, &ClickLabel::mouseUp, this, &FrmMain::lblPrevious_MouseUp);
    connect(m_picClass, &ClassPanel::lblGoSeeMouseDown, this, &FrmMain::lblGoSee_MouseDown);
    connect(m_picClass, &ClassPanel::lblGoSeeMouseUp, this, &FrmMain::lblGoSee_MouseUp);
}

bool FrmMain::Form_Load(const Edition& edition)
{
    platform::MousePointer& pointer = m_context.services.pointer;
    QString failure;
    try {
        pointer.set(platform::Pointer::Hourglass);
        m_picStatus->lblVersion()->setText(versionLabel());
        m_picStatus->lblVersion()->adjustSize();
        applyEdition(edition);
        m_picLogin->show();
        m_picClass->hide();
        m_picLogin->txtSN()->setFocus();
        CreateLessonRows();
        pointer.set(platform::Pointer::Default);
        return true;
    } catch (const Error& error) {
        failure = error.description();
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    pointer.set(platform::Pointer::Default);
    m_context.services.boxes.show(u':' + failure, platform::BoxIcon::Error);
    return false;
}

void FrmMain::applyEdition(const Edition& edition)
{
    m_context.state.edition = edition;
    m_fields.mediaHost = edition.mediaHost;
    m_context.state.snLength = edition.snLength;
    m_context.state.serverHost = edition.serverHost;
    m_picClass->imgShowOK()->setVisible(edition.showFilter);
    m_picClass->chkShowOK()->setVisible(edition.showFilter);
    setWindowTitle(edition.title);
    // Every message box and player window carries the school's name as this window does.
    platform::setProductTitle(edition.title);
    m_picStatus->lblStatusName()->setText(edition.statusLine);
    m_picStatus->lblStatusName()->adjustSize();
}

void FrmMain::showEvent(QShowEvent* event)
{
    // The window system's close requests go to the native window, made at the first show.
    CloseInterruptsWaits(windowHandle());
    QMainWindow::showEvent(event);
}

void FrmMain::CreateLessonRows()
{
    m_picClass->CreateLessonRows();
}

void FrmMain::ClearLessonGrid()
{
    m_picClass->ClearLessonGrid();
}

void FrmMain::cmdClear_MouseDown()
{
    m_picLogin->cmdClear()->setPicture(m_store->imgClearDown());
}

void FrmMain::cmdClear_MouseUp()
{
    m_picLogin->cmdClear()->setPicture(m_store->imgClearUp());
}

void FrmMain::lblGoSee_MouseDown(int index)
{
    m_picClass->lblGoSee(index)->setPicture(m_store->imgGoDown());
}

void FrmMain::lblGoSee_MouseUp(int index)
{
    m_picClass->lblGoSee(index)->setPicture(m_store->imgGoUp());
}

void FrmMain::lblLogOut_MouseDown()
{
    m_lblLogOut->setPicture(m_store->imgLogoutDown());
}

void FrmMain::lblLogOut_MouseUp()
{
    m_lblLogOut->setPicture(m_store->imgLogoutUp());
}

void FrmMain::lblPrevious_MouseDown()
{
    m_lblPrevious->setPicture(m_store->imgPreviousDown());
}

void FrmMain::lblPrevious_MouseUp()
{
    m_lblPrevious->setPicture(m_store->imgPreviousUp());
}

} // namespace qk::ui
