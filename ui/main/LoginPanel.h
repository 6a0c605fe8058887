/*
 * Declares the login panel, a PicturePanel holding pointers to its labels, framed input fields,
 * error frame and two buttons, and handing them out through getters to other code, such as the
 * focus handling that starts at txtSN.
 */
#pragma once

#include "ui/widgets/PicturePanel.h"

class QLabel;
class QLineEdit;

namespace qk::ui {

class PictureButton;

// picLogin: the student-number and password fields, the login and clear buttons and the
// wrong-entry banner that covers the fields.
class LoginPanel final : public PicturePanel {
    Q_OBJECT
public:
    explicit LoginPanel(QWidget* parent);

    QLabel* imgLoginHelp() const { return m_imgLoginHelp; }
    QLabel* imgLoginSN() const { return m_imgLoginSN; }
    PicturePanel* picLoginSN() const { return m_picLoginSN; }
    // PanelFocus puts the keyboard focus here whenever the login panel is shown and no visible
    // control inside it already has the focus.
    QLineEdit* txtSN() const { return m_txtSN; }
    QLabel* imgLoginPass() const { return m_imgLoginPass; }
    PicturePanel* PicLoginPass() const { return m_picLoginPass; }
    QLineEdit* txtPass() const { return m_txtPass; }
    PicturePanel* fraError() const { return m_fraError; }
    PictureButton* cmdOK() const { return m_cmdOK; }
    PictureButton* cmdClear() const { return m_cmdClear; }

private:
    void nameForScreenReaders();
    QLineEdit* makeField(PicturePanel* frame, const QString& name);

    QLabel* m_imgLoginHelp;
    QLabel* m_imgLoginSN;
    PicturePanel* m_picLoginSN;
    QLineEdit* m_txtSN;
    QLabel* m_imgLoginPass;
    PicturePanel* m_picLoginPass;
    QLineEdit* m_txtPass;
    PicturePanel* m_fraError;
    PictureButton* m_cmdOK;
    PictureButton* m_cmdClear;
};

} // namespace qk::ui
