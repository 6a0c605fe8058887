#pragma once

#include <QList>
#include <QObject>

class QWidget;

namespace qk::ui {

// The keyboard focus follows the panel on display. A panel that is hidden takes the focus with it,
// the panel shown next gets it, and a field of a hidden panel takes no keys: typing can never
// change a field the student cannot see, nor start what that field starts.
class PanelFocus final : public QObject {
    Q_OBJECT
public:
    PanelFocus(QWidget& window, const QList<QWidget*>& panels);
    PanelFocus(const PanelFocus&) = delete;
    PanelFocus& operator=(const PanelFocus&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool shown(const QWidget* widget) const;
    // The first control of the panel that the Tab key would reach, or nothing.
    QWidget* firstControl(QWidget* panel) const;
    // Into first, when it is on display and has a control; otherwise into the first panel that has.
    void focusShownPanel(QWidget* first);

    QWidget& m_window;
    QList<QWidget*> m_panels;
};

} // namespace qk::ui
