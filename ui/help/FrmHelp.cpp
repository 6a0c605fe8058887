#include "ui/help/FrmHelp.h"

#include "app/AppContext.h"

#include "ui/help/FrmDiagnosis.h"
#include "ui/help/FrmHelpFlash.h"
#include "ui/help/FrmHelpWMP.h"
#include "ui/help/HelpLook.h"
#include "ui/widgets/ClickLabel.h"

namespace qk::ui {

FrmHelp::FrmHelp(AppContext& context, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
    , m_context(context)
{
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(QStringLiteral("常見問題"));

    const help::LabelLook link{help::windowsFont(QStringLiteral("微軟正黑體"), 15.75, true), QColor(0, 0, 192), true};
    auto* lblWMP = new ClickLabel(this);
    auto* lblFlash = new ClickLabel(this);
    help::placeLabel(lblWMP, QStringLiteral("lblWMP"), 240, 240, QStringLiteral("Media player 無法播放"), link);
    help::placeLabel(lblFlash, QStringLiteral("lblFlash"), 240, 840, QStringLiteral("Flash player 無法播放"), link);
    connect(lblWMP, &ClickLabel::clicked, this, &FrmHelp::lblWMP_Click);
    connect(lblFlash, &ClickLabel::clicked, this, &FrmHelp::lblFlash_Click);
    // The program tests the student's own machine: a third question under the two players'.
    auto* lblDiagnose = new ClickLabel(this);
    help::placeLabel(lblDiagnose, QStringLiteral("lblDiagnose"), 240, 1440, QStringLiteral("檢查連線與播放…"), link);
    connect(lblDiagnose, &ClickLabel::clicked, this, &FrmHelp::lblDiagnose_Click);
    // The keyboard starts on the first question, where a screen reader starts reading too.
    lblWMP->setFocus();

    help::applyWindowLook(this);
    help::centreOnScreen(this, 3975, 2025);
    setFixedSize(size());
}

FrmHelp::~FrmHelp() = default;

void FrmHelp::lblWMP_Click()
{
    QWidget* owner = parentWidget();
    close();
    FrmHelpWMP window(owner, m_context.state.edition.contactLine);
    window.exec();
}

void FrmHelp::lblFlash_Click()
{
    QWidget* owner = parentWidget();
    close();
    FrmHelpFlash window(m_context, owner);
    window.exec();
}

} // namespace qk::ui

namespace qk::ui {

void FrmHelp::lblDiagnose_Click()
{
    close();
    // Not modal: the diagnosis runs while the student keeps the program in view.
    FrmDiagnosis::open(m_context);
}

} // namespace qk::ui
