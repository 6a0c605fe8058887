#pragma once

#include "ui/widgets/PicturePanel.h"

class QLabel;

namespace qk::ui {

// picStatus: the contact box on the left (lblStatusName) and the version box on the right
// (lblVersion); the resize step stretches the strip and right-aligns the version box.
class StatusStrip final : public PicturePanel {
    Q_OBJECT
public:
    explicit StatusStrip(QWidget* parent);

    PicturePanel* picStatus1() const { return m_picStatus1; }
    QLabel* lblStatusName() const { return m_lblStatusName; }
    PicturePanel* Picture2() const { return m_picture2; }
    QLabel* lblVersion() const { return m_lblVersion; }

private:
    PicturePanel* m_picStatus1;
    QLabel* m_lblStatusName;
    PicturePanel* m_picture2;
    QLabel* m_lblVersion;
};

} // namespace qk::ui
