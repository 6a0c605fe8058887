#pragma once

#include <QWidget>

class QLabel;

namespace qk::ui {

// The faint always-on-top window with the student number and name that wanders over the video.
class FrmWater final : public QWidget {
    Q_OBJECT
public:
    explicit FrmWater(QWidget* parent = nullptr);
    ~FrmWater() override;
    FrmWater(const FrmWater&) = delete;
    FrmWater& operator=(const FrmWater&) = delete;

    // Caption of Label1; the window's width follows the text.
    void setCaption(const QString& text);
    QString caption() const;

private:
    QLabel* m_label = nullptr;
};

} // namespace qk::ui
