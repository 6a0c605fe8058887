#pragma once

#include <QObject>

class QWidget;

namespace qk::ui {

class FrmMain;

// The keyboard focus follows the panel on display. When a panel appears the focus goes to the first
// control a student would use there, so that nobody has to find it with the mouse: after the login
// the class list, after opening a lesson the first disk, after going back the first watch button of
// the page (else the class list), at the login panel the student number. A panel that is hidden
// takes the focus with it, and a field of a hidden panel takes no keys: typing can never change a
// field the student cannot see, nor start what that field starts.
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
    bool shown(const QWidget* widget) const;
    // The first control of the panel that the Tab key would reach, or nothing.
    QWidget* firstTabControl(QWidget* panel) const;
    // Into the first panel on display that has a control.
    void focusShownPanel();

    FrmMain& m_main;
    QList<QWidget*> m_panels;
};

} // namespace qk::ui
