/*
 * Builds the status strip along the window's bottom. It holds two bordered boxes, each with one
 * Ming-font label placed in twips: the contact box on the left and the version box beside it.
 */
#include "ui/main/StatusStrip.h"

#include "ui/Fonts.h"
#include "ui/widgets/Make.h"
#include "ui/widgets/Twips.h"

#include <QLabel>

namespace qk::ui {

namespace {
PicturePanel* makeBox(QWidget* parent, const QString& name, double left, double width)
{
    // Each box is 375 twips tall at the strip's top and takes the strip's own window colour as its
    // back.
    auto* box = makeNamed<PicturePanel>(parent, name);
    placeTw(box, left, 0, width, 375);
    box->setBackColor(parent->palette().color(QPalette::Window));
    box->setBorder(true);
    return box;
}

// Transparent text sized to its text; the edition step resizes the status line when it sets it.
QLabel* makeBoxText(PicturePanel* box, const QString& name, const QString& text)
{
    auto* label = makeNamed<QLabel>(box, name);
    label->setFont(windowsFont(mingFamily(), 9));
    label->setText(text);
    // Inset 120 twips from the box's left and 60 from its top.
    label->move(tw(120), tw(60));
    label->resize(label->sizeHint());
    return label;
}
} // namespace

StatusStrip::StatusStrip(QWidget* parent)
    : PicturePanel(parent)
{
    setObjectName(QStringLiteral("picStatus"));
    placeTw(this, 0, 10440, 18975, 390);
    setBackColor(QColor(240, 240, 240));

    m_picStatus1 = makeBox(this, QStringLiteral("picStatus1"), 0, 6015);
    m_lblStatusName = makeBoxText(m_picStatus1, QStringLiteral("lblStatusName"), QString());
    // Starts at 6000 twips, 15 before the contact box's right edge at 6015, so the two borders
    // overlap.
    m_picture2 = makeBox(this, QStringLiteral("Picture2"), 6000, 1575);
    m_lblVersion = makeBoxText(m_picture2, QStringLiteral("lblVersion"), QStringLiteral("版本: 1.1.0"));
}

} // namespace qk::ui
