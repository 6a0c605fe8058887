/*
 * Builds the disk panel from fixed twip positions: two hidden sub-panels, two headings whose text
 * comes later, a divider, ten disk pictures each paired with a caption, the two player options
 * with their captions, and three links. A click on either a disk's picture or its caption is
 * passed on as imgDiskClicked with the slot index. Captions set in the panel's own fonts are not
 * measured in the constructor. Instead, setVisible sizes them once, on the first show, through
 * sizeCaptions. paintEvent adds a one-pixel border over the base panel's drawing.
 */
#include "ui/main/DiskPanel.h"

#include "ui/Fonts.h"
#include "ui/widgets/ClickLabel.h"
#include "ui/widgets/FocusRing.h"
#include "ui/widgets/LinkCursor.h"
#include "ui/widgets/Make.h"
#include "ui/widgets/PictureButton.h"
#include "ui/widgets/Twips.h"

#include <QFrame>
#include <QPaintEvent>
#include <QPainter>
#include <QRadioButton>

namespace qk::ui {

namespace {
// The colour of the three support links.
const QColor kLinkBlue(0, 0, 192);

// Captions whose text is set later stretch to the panel's right edge: they are transparent, so
// this looks the same as sizing to the text, whatever text they receive.
// Their height is that of an empty caption in their font; it is set with the other sizes.
QLabel* makeOpenCaption(QWidget* parent, const QString& name, const QFont& font, QPoint topLeft)
{
    auto* label = makeNamed<QLabel>(parent, name);
    label->setFont(font);
    // The width comes from the parent's width at creation, so the parent must already be placed;
    // the zero height waits for sizeCaptions.
    label->setGeometry(topLeft.x(), topLeft.y(), parent->width() - topLeft.x(), 0);
    return label;
}

// A caption like makeCaption's whose size waits for DiskPanel::sizeCaptions: measuring text loads
// its font, and this panel's font is needed nowhere else while the student logs in.
template <class L = QLabel>
L* makeUnsizedCaption(QWidget* parent, const QString& name, const QString& text, const QFont& font, QPoint topLeft)
{
    auto* label = makeNamed<L>(parent, name);
    label->setFont(font);
    label->setText(text);
    // Only moved, not resized: the label keeps its default size until sizeCaptions calls
    // adjustSize on it.
    label->move(topLeft);
    return label;
}

ClickLabel* makeLink(QWidget* parent, const QString& name, const QString& text, double left, double top)
{
    auto* label = makeUnsizedCaption<ClickLabel>(parent, name, text, windowsFont(jhengHeiFamily(), 14.25, false, true),
                                                 QPoint(tw(left), tw(top)));
    setTextColor(label, kLinkBlue);
    setLinkCursor(label);
    return label;
}

QRadioButton* makeOption(QWidget* parent, const QString& name, double top)
{
    auto* option = makeNamed<QRadioButton>(parent, name);
    // Both options share this left edge and size; only the top differs.
    placeTw(option, 6120, top, 260, 405);
    setTextColor(option, Qt::white);
    fillBackground(option, Qt::white);
    // The style's own indicator shows the choice as a faint grey dot; a teal ring with a filled
    // centre shows it from across the room. Only the indicator is styled: the button keeps its
    // back colour from the skin.
    option->setStyleSheet(
        QStringLiteral("QRadioButton::indicator { width: 11px; height: 11px; border: 2px solid rgb(29, 115, 105);"
                       " border-radius: 7px; background: white; }"
                       "QRadioButton::indicator:hover { border-color: rgb(42, 157, 143); }"
                       "QRadioButton::indicator:checked { background: qradialgradient(cx: 0.5, cy: 0.5, radius: 0.5,"
                       " fx: 0.5, fy: 0.5, stop: 0 rgb(42, 157, 143), stop: 0.6 rgb(42, 157, 143), stop: 0.7 white,"
                       " stop: 1 white); }"));
    setLinkCursor(option);
    showFocusRing(option);
    return option;
}
} // namespace

DiskPanel::DiskPanel(QWidget* parent)
    : PicturePanel(parent)
{
    setObjectName(QStringLiteral("picDisk"));
    // Placed before any child is made, because makeOpenCaption takes each heading's width from
    // this panel's width.
    placeTw(this, 3480, 2160, 9135, 6255);

    m_picUseWMP = makeNamed<PicturePanel>(this, QStringLiteral("picUseWMP"));
    placeTw(m_picUseWMP, 6000, 2640, 2895, 495);
    m_picUseWMP->hide();
    m_picUseFlash = makeNamed<PicturePanel>(this, QStringLiteral("picUseFlash"));
    placeTw(m_picUseFlash, 6000, 3120, 2895, 495);
    m_picUseFlash->hide();

    const QFont heading = windowsFont(jhengHeiFamily(), 20.25);
    m_lblDiskGroup = makeOpenCaption(this, QStringLiteral("lblDiskGroup"), heading, QPoint(tw(120), tw(240)));
    m_lblDiskWeek = makeOpenCaption(this, QStringLiteral("lblDiskWeek"), heading, QPoint(tw(120), tw(840)));

    m_line1 = makeNamed<QFrame>(this, QStringLiteral("Line1"));
    m_line1->setGeometry(0, tw(1560), tw(9120), 1);
    fillBackground(m_line1, Qt::black);

    m_label1 =
        makeUnsizedCaption(this, QStringLiteral("Label1"), QStringLiteral("我要收看：(請點擊下方的第一片、第二片...)"),
                           windowsFont(jhengHeiFamily(), 15.75), QPoint(tw(360), tw(1800)));

    static const char16_t* const captions[kDiskCount] = {u"第一片", u"第二片", u"第三片", u"第四片", u"第五片",
                                                         u"第六片", u"第七片", u"第八片", u"第九片", u"第十片"};
    const QPixmap disk = assetPicture(QStringLiteral("imgDisk.gif"));
    const QFont captionFont = windowsFont(kaiFamily(), 20.25, true);
    for (int k = 0; k < kDiskCount; ++k) {
        // Rows repeat every five slots: k = 0 and k = 5 both sit at 2400 twips, and k = 4 and k =
        // 9 at 5280. The left column is at 360 twips and the right column at 3360.
        const double top = 2400 + 720 * (k % 5);
        auto* picture = makeNamed<PictureButton>(this, QStringLiteral("imgDisk_") + QString::number(k));
        picture->setAccessibleName(QString::fromUtf16(captions[k]));
        placeTw(picture, k < 5 ? 360 : 3360, top, 1965, 615);
        picture->setPicture(disk);
        setLinkCursor(picture);

        // The sixth caption sits 60 twips right of the other four of its column.
        const double captionLeft = k < 5 ? 780 : (k == 5 ? 3780 : 3720);
        auto* caption = makeNamed<ClickLabel>(this, QStringLiteral("lblDisk_") + QString::number(k));
        // The caption starts 120 twips below the picture's top and lies inside the picture's area.
        placeTw(caption, captionLeft, top + 120, 1305, 405);
        caption->setFont(captionFont);
        caption->setText(QString::fromUtf16(captions[k]));
        setLinkCursor(caption);
        caption->makeCompanionOf(picture);

        // k is captured by value, so each pair reports its own slot, and both the picture and the
        // caption carry the same index.
        connect(picture, &ClickLabel::clicked, this, [this, k] { emit imgDiskClicked(k); });
        connect(caption, &ClickLabel::clicked, this, [this, k] { emit imgDiskClicked(k); });
        // at() throws rather than writing past the ten slots.
        m_imgDisk.at(static_cast<std::size_t>(k)) = picture;
        m_lblDisk.at(static_cast<std::size_t>(k)) = caption;
    }

    const QFont optionFont = windowsFont(jhengHeiFamily(), 14.25);
    m_optWMP = makeOption(this, QStringLiteral("optWMP"), 3720);
    // Radio buttons with one parent are exclusive by default, so checking optFlash later unchecks
    // this one; Media player is the starting choice.
    m_optWMP->setChecked(true);
    m_lblWMP = makeUnsizedCaption<ClickLabel>(this, QStringLiteral("lblWMP"), QStringLiteral("使用Media player"),
                                              optionFont, QPoint(tw(6360), tw(3720)));
    setLinkCursor(m_lblWMP);
    m_optFlash = makeOption(this, QStringLiteral("optFlash"), 4200);
    m_lblFlash = makeUnsizedCaption<ClickLabel>(this, QStringLiteral("lblFlash"), QStringLiteral("使用Flash player"),
                                                optionFont, QPoint(tw(6360), tw(4200)));
    setLinkCursor(m_lblFlash);
    m_lblWMP->makeCompanionOf(m_optWMP);
    m_lblFlash->makeCompanionOf(m_optFlash);
    setAccessibleName(QStringLiteral("選擇影片"));

    m_lblCodecs = makeLink(this, QStringLiteral("lblCodecs"), QStringLiteral("下載影片解碼包"), 6120, 4680);
    m_lblRemoteDesktop = makeLink(this, QStringLiteral("lblRemoteDesktop"), QStringLiteral("下載遠端桌面"), 6120, 5160);
    m_lblHelp = makeLink(this, QStringLiteral("lblHelp"), QStringLiteral("常見問題"), 6120, 5640);
}

QColor DiskPanel::borderColor()
{
    return {150, 186, 200};
}

void DiskPanel::paintEvent(QPaintEvent* event)
{
    // Drawn after the base paint so the border stays on top of the panel's picture.
    PicturePanel::paintEvent(event);
    QPainter painter(this);
    painter.setClipRegion(event->region());
    painter.setPen(borderColor());
    // The rectangle is shrunk by one pixel on the right and bottom. With a one-pixel pen, the
    // right and bottom lines then fall on the last pixel column and row inside the panel rather
    // than one past them.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void DiskPanel::setVisible(bool visible)
{
    // Sized before the base call, so the captions already have their sizes when the panel first
    // appears.
    if (visible)
        sizeCaptions();
    PicturePanel::setVisible(visible);
}

void DiskPanel::sizeCaptions()
{
    if (m_captionsSized)
        return;
    // Set first, so sizing happens only once; later shows or hides never redo it.
    m_captionsSized = true;
    for (QLabel* open : {m_lblDiskGroup, m_lblDiskWeek}) {
        QLabel empty;
        empty.setFont(open->font());
        // Each heading keeps its full width. Only the height changes, to what an empty label in
        // the same font asks for, so the height does not depend on the text set later.
        open->resize(open->width(), empty.sizeHint().height());
    }
    for (QLabel* caption :
         {m_label1, static_cast<QLabel*>(m_lblWMP), static_cast<QLabel*>(m_lblFlash), static_cast<QLabel*>(m_lblCodecs),
          static_cast<QLabel*>(m_lblRemoteDesktop), static_cast<QLabel*>(m_lblHelp)})
        caption->adjustSize();
}

} // namespace qk::ui
