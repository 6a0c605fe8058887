#include "ui/help/FrmHelp.h"

#include "app/AppContext.h"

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
    // The keyboard starts on the first question, where a screen reader starts reading too.
    lblWMP->setFocus();

    help::applyWindowLook(this);
    help::centreOnScreen(this, 3975, 1425);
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
