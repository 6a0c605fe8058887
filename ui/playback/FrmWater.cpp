#include "ui/playback/FrmWater.h"

#include <QLabel>

namespace qk::ui {

FrmWater::FrmWater(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmWater"));
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("Label1"));
    resize(436, 70);
}

FrmWater::~FrmWater() = default;

void FrmWater::setCaption(const QString& text)
{
    m_label->setText(text);
    m_label->adjustSize();
    resize(m_label->width(), height());
}

QString FrmWater::caption() const
{
    return m_label->text();
}

} // namespace qk::ui
