/*
 * Builds the login panel's widgets. Picture captions sit beside two borderless text fields, and
 * each field lies inside its own framed picture panel. Below them are the OK and clear picture
 * buttons, and a hidden error banner covers both fields when it is shown. Every widget is placed
 * with placeTw or twRect in one coordinate unit. Accessible names, an announcement for the banner
 * and the tab order are set once all the widgets exist.
 */
#include "ui/main/LoginPanel.h"

#include "ui/Fonts.h"
#include "ui/widgets/Announce.h"
#include "ui/widgets/FocusRing.h"
#include "ui/widgets/LinkCursor.h"
#include "ui/widgets/Make.h"
#include "ui/widgets/PictureButton.h"
#include "ui/widgets/SecretFields.h"
#include "ui/widgets/Twips.h"

#include <QLineEdit>

namespace qk::ui {

LoginPanel::LoginPanel(QWidget* parent)
    : PicturePanel(parent)
{
    setObjectName(QStringLiteral("picLogin"));
    placeTw(this, 960, 6360, 5055, 4575);

    m_imgLoginHelp = makePicture(this, QStringLiteral("imgLoginHelp"), QStringLiteral("imgLoginHelp.gif"),
                                 twRect(45, 0, 4650, 1050));
    m_imgLoginSN =
        makePicture(this, QStringLiteral("imgLoginSN"), QStringLiteral("imgLoginSN.gif"), twRect(40, 1340, 975, 495));
    m_picLoginSN = makeNamed<PicturePanel>(this, QStringLiteral("picLoginSN"));
    placeTw(m_picLoginSN, 945, 1200, 3975, 855);
    m_picLoginSN->setPicture(assetPicture(QStringLiteral("loginFieldFrame.bmp")));
    m_txtSN = makeField(m_picLoginSN, QStringLiteral("txtSN"));
    // Input hints ask for Latin input without predictive text in the number field.
    m_txtSN->setInputMethodHints(Qt::ImhPreferLatin | Qt::ImhNoPredictiveText);

    m_imgLoginPass = makePicture(this, QStringLiteral("imgLoginPass"), QStringLiteral("imgLoginPass.gif"),
                                 twRect(40, 2260, 975, 495));
    m_picLoginPass = makeNamed<PicturePanel>(this, QStringLiteral("PicLoginPass"));
    placeTw(m_picLoginPass, 945, 2100, 3975, 855);
    // The password frame reuses the number frame's picture, so both fields look alike.
    m_picLoginPass->setPicture(m_picLoginSN->picture());
    m_txtPass = makeField(m_picLoginPass, QStringLiteral("txtPass"));
    m_txtPass->setEchoMode(QLineEdit::Password);
    m_txtPass->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    // Input methods are turned off, so keys typed into the masked field go straight in without a
    // composition step.
    m_txtPass->setAttribute(Qt::WA_InputMethodEnabled, false);

    m_cmdOK = makeNamed<PictureButton>(this, QStringLiteral("cmdOK"));
    placeTw(m_cmdOK, 45, 3240, 3375, 1140);
    m_cmdOK->setPicture(assetPicture(QStringLiteral("cmdOK.gif")));
    setLinkCursor(m_cmdOK);

    m_cmdClear = makeNamed<PictureButton>(this, QStringLiteral("cmdClear"));
    placeTw(m_cmdClear, 3765, 3120, 1140, 1215);
    m_cmdClear->setPicture(assetPicture(QStringLiteral("imgClearUp.gif")));
    setLinkCursor(m_cmdClear);

    // The banner lies over both fields while it is shown.
    m_fraError = makeNamed<PicturePanel>(this, QStringLiteral("fraError"));
    placeTw(m_fraError, 0, 1320, 4960, 1360);
    m_fraError->setPicture(assetPicture(QStringLiteral("fraError.gif")));
    m_fraError->hide();
    // raise puts the banner above the fields and frames made before it, so it covers them when
    // shown.
    m_fraError->raise();

    nameForScreenReaders();
    // The tab order runs from the number to the password, then to OK, then to clear.
    setTabOrder(m_txtSN, m_txtPass);
    setTabOrder(m_txtPass, m_cmdOK);
    setTabOrder(m_cmdOK, m_cmdClear);
}

// The captions are pictures; screen readers get their words.
void LoginPanel::nameForScreenReaders()
{
    setAccessibleName(QStringLiteral("學員登入"));
    m_imgLoginHelp->setAccessibleName(QStringLiteral("學員登入，請輸入學號與密碼，再按「登入」"));
    m_imgLoginSN->setAccessibleName(QStringLiteral("學號"));
    m_imgLoginPass->setAccessibleName(QStringLiteral("密碼"));
    m_txtSN->setAccessibleName(QStringLiteral("學號"));
    m_txtPass->setAccessibleName(QStringLiteral("密碼"));
    m_cmdOK->setAccessibleName(QStringLiteral("登入"));
    m_cmdClear->setAccessibleName(QStringLiteral("清除"));
    m_fraError->setAccessibleName(QStringLiteral("帳號或密碼錯誤"));
    // The banner is announced assertively whenever it is shown, so a screen reader speaks the
    // error at once.
    announceWhenShown(m_fraError, Politeness::Assertive);
    guardSecretFields();
}

QLineEdit* LoginPanel::makeField(PicturePanel* frame, const QString& name)
{
    auto* field = makeNamed<QLineEdit>(frame, name);
    // Each field takes the same place inside its own frame, so it moves with that frame.
    placeTw(field, 240, 120, 2652, 408);
    field->setFrame(false);
    field->setFont(windowsFont(kaiFamily(), 20.25, true));
    field->setTextMargins(0, 0, 0, 0);
    // The dark blue text on a white fill matches the frame picture around the field.
    setTextColor(field, QColor(0, 0, 192));
    fillBackground(field, Qt::white);
    // A blinking caret alone leaves the focused field looking like the other one between blinks.
    // The ring goes round the field's picture frame, the white box the student sees.
    showFocusRing(field, frame);
    return field;
}

} // namespace qk::ui
