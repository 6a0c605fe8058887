/*
 * Builds the Flash trouble-shooting window from a table of fixed labels placed in twips, two of
 * which are clickable labels wired to this window's slots. The cache link runs clearVideoCaches
 * through the context's process services and reports the outcome in a message box. The download
 * link hands the deployment's player page to the desktop service. Labels are placed before
 * applyWindowLook and centreOnScreen, because centring measures the placed labels to size the
 * window.
 */
#include "ui/help/FrmHelpFlash.h"

#include "app/AppContext.h"
#include "platform/Desktop.h"
#include "platform/MessageBoxes.h"
#include "ui/help/HelpLook.h"
#include "ui/help/PlayerCaches.h"
#include "ui/widgets/ClickLabel.h"

namespace qk::ui {

using help::LabelLook;

FrmHelpFlash::FrmHelpFlash(AppContext& context, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint)
    , m_context(context)
{
    setObjectName(QStringLiteral("frmHelpFlash"));
    setWindowTitle(QStringLiteral("無法播放"));

    const QFont font = help::windowsFont(QStringLiteral("新細明體"), 15.75);
    const QFont underlined = help::windowsFont(QStringLiteral("新細明體"), 15.75, true);
    const LabelLook plain{font, std::nullopt};
    const LabelLook heading{font, QColor(0, 0, 192)};
    const LabelLook black{font, QColor(Qt::black)};
    const LabelLook pointer{font, std::nullopt, true};
    const LabelLook link{underlined, QColor(0, 0, 128), true};
    // Both situations' second remedy share this text, so the two rows read the same.
    const QString quotedMediaPlayer = QStringLiteral("方案2: 按\"使用Media Player\"");

    auto* lblDelCache = new ClickLabel(this);
    auto* lblFlashPlayer = new ClickLabel(this);
    // Each row holds a reference to one of the LabelLook constants above, which outlive the loop
    // that reads them.
    struct Row {
        QLabel* label;
        const char16_t* name;
        int left;
        int top;
        QString text;
        const LabelLook& look;
    };
    const Row rows[] = {
        {new QLabel(this), u"Label2", 240, 240, QStringLiteral("狀況1: 出現1排英文字 We are unable to connect..."),
         heading},
        // Looks clickable like the link beside it, but does nothing.
        {new QLabel(this), u"Label10", 240, 720, QStringLiteral("方案1: "), pointer},
        {lblDelCache, u"lblDelCache", 1200, 720, QStringLiteral("請按這裡解決"), link},
        {new QLabel(this), u"Label3", 240, 1200, quotedMediaPlayer, plain},
        {new QLabel(this), u"Label4", 240, 1920, QStringLiteral("狀況2: 沒有出現狀況1的英文字，但是沒有影片畫面"),
         heading},
        {new QLabel(this), u"Label1", 240, 2400, QStringLiteral("方案1: 請再等候幾分鐘到數十分鐘"), plain},
        {new QLabel(this), u"Label5", 240, 2880, quotedMediaPlayer, plain},
        {new QLabel(this), u"Label8", 240, 3360, QStringLiteral("方案3: 重新下載flash player"), plain},
        {lblFlashPlayer, u"lblFlashPlayer", 1200, 3720, context.deployment.playerDownloadPage, link},
        {new QLabel(this), u"Label6", 240, 4560,
         QStringLiteral("備註: 同一個影片在一定時間內重複看，只有第1次會扣點，"), black},
        {new QLabel(this), u"Label7", 1005, 4920, QStringLiteral("第2次後不會再扣點"), black},
    };
    // Labels are created inside the table, so each is parented to the window before it is placed.
    // fitWithin then keeps the address label's right edge 120 twips inside the 8550-twip width:
    // px(8430) gives 562 pixels.
    for (const Row& row : rows)
        help::placeLabel(row.label, QString::fromUtf16(row.name), row.left, row.top, row.text, row.look);
    // The address comes from the deployment and can be longer than the window is wide.
    help::fitWithin(lblFlashPlayer, 8550 - 120);

    connect(lblDelCache, &ClickLabel::clicked, this, &FrmHelpFlash::lblDelCache_Click);
    connect(lblFlashPlayer, &ClickLabel::clicked, this, &FrmHelpFlash::lblFlashPlayer_Click);
    // The keyboard starts on the first remedy, the window's first link.
    lblDelCache->setFocus();

    help::applyWindowLook(this);
    // Sets the client area to 8550 by 5520 twips (570 by 368 pixels), wider where a label reaches
    // past it, then centres it.
    help::centreOnScreen(this, 8550, 5520);
}

FrmHelpFlash::~FrmHelpFlash() = default;

void FrmHelpFlash::lblDelCache_Click()
{
    // On Windows, Started only means the clearing command was launched.
    const CacheClearing outcome = clearVideoCaches(m_context.services.process);
    // Only Failed gets the error icon; Started and Cleared are both informational.
    m_context.services.boxes.show(cacheClearingMessage(outcome), outcome == CacheClearing::Failed
                                                                     ? platform::BoxIcon::Error
                                                                     : platform::BoxIcon::Information);
}

void FrmHelpFlash::lblFlashPlayer_Click()
{
    // The desktop's own URL handler picks the user's browser; no command interpreter sees the address.
    const QString page = m_context.deployment.playerDownloadPage;
    // With no download page configured, the link's text is empty and a click does nothing.
    if (!page.isEmpty())
        m_context.services.desktop.openUrl(page);
}

} // namespace qk::ui
