#pragma once

#include <QObject>

namespace qk::ui {

class FrmMain;

// Where the keyboard is when a panel of the main window appears: on the first control a student
// would use there, so that nobody has to find it with the mouse. After the login the class list,
// after opening a lesson the first disk, after going back the first watch button of the page (else
// the class list), at the login panel the student number.
class PanelFocus final : public QObject {
    Q_OBJECT
public:
    explicit PanelFocus(FrmMain& main);
    PanelFocus(const PanelFocus&) = delete;
    PanelFocus& operator=(const PanelFocus&) = delete;

    // The control that gets the focus when `panel` appears; null when it has none to offer.
    QWidget* firstControlOf(const QWidget* panel) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FrmMain& m_main;
};

} // namespace qk::ui
