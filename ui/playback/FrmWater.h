#pragma once

#include <QWidget>

class QLabel;

namespace qk::platform {
class WindowEffects;
}

namespace qk::ui {

// The faint always-on-top window with the student number and name that wanders over the video.
// Loading it (constructing) makes it translucent and topmost and centres it on the screen; it stays
// hidden until a playback start shows it.
class FrmWater final : public QWidget {
    Q_OBJECT
public:
    static constexpr int alpha = 50;    // of 255
    static constexpr int heightPx = 70; // 1050 twips

    FrmWater(const platform::WindowEffects& effects, const QString& caption, QWidget* parent = nullptr);
    ~FrmWater() override;
    FrmWater(const FrmWater&) = delete;
    FrmWater& operator=(const FrmWater&) = delete;

    // Caption of Label1; the window's width follows the text.
    void setCaption(const QString& text);
    QString caption() const;
    // The window as it looks opaque, for a player that draws the watermark over its picture itself.
    QPixmap picture();
    // Leaves the topmost layer and hides; once only, whether at the unload or at the deletion after it.
    void Form_Unload();

private:
    void Form_Load(const QString& caption);
    void Label1_Change();

    const platform::WindowEffects& m_effects;
    QLabel* m_label = nullptr;
    bool m_unloaded = false;
};

} // namespace qk::ui
