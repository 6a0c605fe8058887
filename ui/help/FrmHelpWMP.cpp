#include "ui/help/FrmHelpWMP.h"

#include "ui/help/HelpLook.h"

#include <QLabel>
#include <QPushButton>

namespace qk::ui {

using help::LabelLook;

FrmHelpWMP::FrmHelpWMP(QWidget* parent, const QString& contactLine)
    : QDialog(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmHelpWMP"));
    setWindowTitle(QStringLiteral("無法播放"));
    setSizeGripEnabled(false);

    const QFont font = help::windowsFont(QStringLiteral("新細明體"), 15.75);
    const LabelLook plain{font, std::nullopt};
    const LabelLook heading{font, QColor(0, 0, 192)};
    const LabelLook black{font, QColor(Qt::black)};
    struct Row {
        const char16_t* name;
        int left;
        int top;
        const char16_t* text;
        const LabelLook& look;
    };
    const Row rows[] = {
        {u"Label4", 240, 240, u"無法播放的解決方案", heading},
        {u"Label7", 240, 600, u"(擇一即可，若無效就換其他方案)：", heading},
        {u"Label3", 360, 1200, u"方案1: 按\"下載影片解碼包\"，下載並安裝", plain},
        {u"Label6", 360, 1800, u"方案2: 按\"使用Flash Player\"", plain},
        {u"Label1", 360, 2400, u"方案3: 按\"下載遠端桌面\"，下載並安裝", plain},
        {u"Label2", 1320, 2760, u"然後打底下的客服電話，客服可以遠端連線協助", plain},
        {u"Label5", 240, 3840, u"備註: 同一個影片在一定時間內重複看，只有第1次會扣點，", black},
        {u"Label11", 1005, 4200, u"第2次後不會再扣點", black},
    };
    for (const Row& row : rows)
        help::placeLabel(new QLabel(this), QString::fromUtf16(row.name), row.left, row.top,
                         QString::fromUtf16(row.text), row.look);

    // Label2 sends the student to the customer-service telephone "below"; the line under it, above
    // the note, is where it goes.
    if (!contactLine.isEmpty()) {
        help::placeLabel(new QLabel(this), QStringLiteral("lblContact"), 1320, 3240, contactLine, heading);
        help::fitWithin(findChild<QLabel*>(QStringLiteral("lblContact")), 8730 - 120);
    }

    // No link to follow and no field: without a button of its own the window offers the keyboard
    // nothing, and under a window manager that draws no title bar no way out at all. It sits in the
    // room right of the last line, inside the design's client area. Escape closes it too.
    auto* close = new QPushButton(QStringLiteral("關閉"), this);
    close->setObjectName(QStringLiteral("cmdClose"));
    close->setFont(help::windowsFont(QStringLiteral("新細明體"), 12));
    close->setGeometry(help::px(8730 - 240 - 1500), help::px(4275), help::px(1500), help::px(465));
    close->setDefault(true);
    close->setFocus();
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    help::applyWindowLook(this);
    help::centreOnScreen(this, 8730, 4770);
}

FrmHelpWMP::~FrmHelpWMP() = default;

} // namespace qk::ui
