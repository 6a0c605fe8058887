/*
 * Builds the green watermark window with one white 48-point Kai label. The constructor loads it
 * and centres it on the primary screen, and the destructor unloads it. setCaption makes the window
 * as wide as the label while the height stays at heightPx. Form_Unload is guarded by a flag, so it
 * runs only once.
 */
#include "ui/playback/FrmWater.h"

#include "platform/ui/WindowEffects.h"
#include "ui/Fonts.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

namespace qk::ui {

FrmWater::FrmWater(const platform::WindowEffects& effects, const QString& caption, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_effects(effects)
{
    setObjectName(QStringLiteral("frmWater"));
    setAutoFillBackground(true);
    QPalette windowPalette = palette();
    windowPalette.setColor(QPalette::Window, QColor(23, 114, 14));
    setPalette(windowPalette);

    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("Label1"));
    m_label->setFont(windowsFont(kaiFamily(), 48, true));
    QPalette labelPalette = m_label->palette();
    labelPalette.setColor(QPalette::WindowText, Qt::white);
    m_label->setPalette(labelPalette);
    m_label->move(0, 0);
    resize(436, heightPx);

    // Loading comes before centring, so the centring uses the width that the caption gives.
    Form_Load(caption);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - QPoint(width() / 2, height() / 2));
}

FrmWater::~FrmWater()
{
    Form_Unload();
}

void FrmWater::Form_Load(const QString& caption)
{
    // Without translucency the window stays opaque. Otherwise alpha 50 gives an opacity of about
    // 0.2 (50 / 255).
    if (m_effects.translucencySupported())
        setWindowOpacity(alpha / 255.0);
    m_effects.setTopmost(*this, true);
    setCaption(caption);
}

void FrmWater::Form_Unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    // Leave the topmost layer before the window goes, as the Windows program did.
    m_effects.setTopmost(*this, false);
    hide();
}

void FrmWater::setCaption(const QString& text)
{
    m_label->setText(text);
    Label1_Change();
}

void FrmWater::Label1_Change()
{
    m_label->adjustSize();
    // Only the width follows the label; the height stays at heightPx whatever the label's own
    // height.
    resize(m_label->width(), heightPx);
}

QPixmap FrmWater::picture()
{
    return grab();
}

QString FrmWater::caption() const
{
    return m_label->text();
}

} // namespace qk::ui
