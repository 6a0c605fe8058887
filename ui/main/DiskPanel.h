#pragma once

#include "ui/widgets/PicturePanel.h"

#include <array>

class QFrame;
class QLabel;
class QRadioButton;

namespace qk::ui {

class ClickLabel;
class PictureButton;

// picDisk: the disks of the opened lesson in two columns of five, the player choice and the
// support links.
class DiskPanel final : public PicturePanel {
    Q_OBJECT
public:
    static constexpr int kDiskCount = 10;

    explicit DiskPanel(QWidget* parent);

    QLabel* lblDiskGroup() const { return m_lblDiskGroup; }
    QLabel* lblDiskWeek() const { return m_lblDiskWeek; }
    QFrame* Line1() const { return m_line1; }
    QLabel* Label1() const { return m_label1; }
    PictureButton* imgDisk(int index) const { return m_imgDisk.at(static_cast<std::size_t>(index)); }
    ClickLabel* lblDisk(int index) const { return m_lblDisk.at(static_cast<std::size_t>(index)); }
    QRadioButton* optWMP() const { return m_optWMP; }
    ClickLabel* lblWMP() const { return m_lblWMP; }
    QRadioButton* optFlash() const { return m_optFlash; }
    ClickLabel* lblFlash() const { return m_lblFlash; }
    ClickLabel* lblCodecs() const { return m_lblCodecs; }
    ClickLabel* lblRemoteDesktop() const { return m_lblRemoteDesktop; }
    ClickLabel* lblHelp() const { return m_lblHelp; }
    PicturePanel* picUseWMP() const { return m_picUseWMP; }
    PicturePanel* picUseFlash() const { return m_picUseFlash; }

    // The captions in this panel's own font take their sizes when the panel is first shown, so that
    // the font is not loaded before anyone can see it.
    void setVisible(bool visible) override;

    // Colour of the panel's single-line border: the soft teal of the program's cards.
    static QColor borderColor();
    void sizeCaptions();

signals:
    // A click on disk slot `index`, on its picture or on its caption.
    void imgDiskClicked(int index);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_captionsSized = false;
    QLabel* m_lblDiskGroup;
    QLabel* m_lblDiskWeek;
    QFrame* m_line1;
    QLabel* m_label1;
    std::array<PictureButton*, kDiskCount> m_imgDisk{};
    std::array<ClickLabel*, kDiskCount> m_lblDisk{};
    QRadioButton* m_optWMP;
    ClickLabel* m_lblWMP;
    QRadioButton* m_optFlash;
    ClickLabel* m_lblFlash;
    ClickLabel* m_lblCodecs;
    ClickLabel* m_lblRemoteDesktop;
    ClickLabel* m_lblHelp;
    PicturePanel* m_picUseWMP;
    PicturePanel* m_picUseFlash;
};

} // namespace qk::ui
