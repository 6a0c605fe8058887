/*
 * Wraps another message-box implementation so that each box is logged under lcBoxes before it
 * opens and, except for an OK-only box with no choice to make, its answer after it closes.
 */
#include "app/LoggingMessageBoxes.h"

#include "app/Log.h"

namespace qk {

namespace {

const char* iconName(platform::BoxIcon icon)
{
    switch (icon) {
    case platform::BoxIcon::Error:
        return "error";
    case platform::BoxIcon::Information:
        return "information";
    case platform::BoxIcon::Question:
        return "question";
    case platform::BoxIcon::None:
        break;
    }
    return "plain";
}

const char* answerName(platform::BoxAnswer answer)
{
    switch (answer) {
    case platform::BoxAnswer::Ok:
        return "OK";
    case platform::BoxAnswer::Cancel:
        return "Cancel";
    case platform::BoxAnswer::Diagnose:
        return "diagnose";
    }
    return "?";
}

} // namespace

platform::BoxAnswer LoggingMessageBoxes::show(const QString& text, platform::BoxIcon icon, platform::BoxButtons buttons)
{
    QString oneLine = text;
    // "\r\n" is replaced first, so a Windows line break turns into one " / " and not two.
    oneLine.replace(QStringLiteral("\r\n"), QStringLiteral(" / ")).replace(u'\n', QStringLiteral(" / "));
    qCInfo(lcBoxes).noquote() << QStringLiteral("box (%1): %2").arg(QLatin1StringView(iconName(icon)), oneLine);
    const platform::BoxAnswer answer = m_inner.show(text, icon, buttons);
    if (buttons != platform::BoxButtons::Ok)
        qCInfo(lcBoxes).noquote() << "answered" << answerName(answer);
    return answer;
}

} // namespace qk
