/*
 * Compares each shown message box with the queue of declared ones and gives back the declared
 * answer. expect and expectContaining append to m_expected; show records every box in m_shown
 * before any check, then consumes the head of the queue. verify reports what is left and empties
 * the queue.
 */
#include "support/ScriptedMessageBoxes.h"

#include <gtest/gtest.h>

namespace qk::test {

namespace {

// Names for failure messages; None leaves the switch, so the return after it also catches any
// value outside the enumerators.
const char* nameOf(platform::BoxIcon icon)
{
    switch (icon) {
    case platform::BoxIcon::Error:
        return "Error";
    case platform::BoxIcon::Information:
        return "Information";
    case platform::BoxIcon::Question:
        return "Question";
    case platform::BoxIcon::None:
        break;
    }
    return "None";
}

// As above, OkDiagnose shares the trailing return with any value outside the enumerators.
const char* nameOf(platform::BoxButtons buttons)
{
    switch (buttons) {
    case platform::BoxButtons::Ok:
        return "Ok";
    case platform::BoxButtons::OkCancel:
        return "OkCancel";
    case platform::BoxButtons::OkDiagnose:
        break;
    }
    return "OkDiagnose";
}

std::string describe(const ScriptedMessageBoxes::Box& box)
{
    // Appended piece by piece: GCC 12 at -O3 takes "literal" + std::string for an overlapping copy.
    std::string text = "\"";
    text += box.text.toStdString();
    text += "\" icon ";
    text += nameOf(box.icon);
    text += ", buttons ";
    text += nameOf(box.buttons);
    return text;
}

} // namespace

ScriptedMessageBoxes::~ScriptedMessageBoxes()
{
    verify();
}

ScriptedMessageBoxes& ScriptedMessageBoxes::expect(const QString& text, platform::BoxIcon icon,
                                                   platform::BoxButtons buttons, platform::BoxAnswer answer)
{
    m_expected.append({{text, icon, buttons}, answer, false});
    return *this;
}

ScriptedMessageBoxes& ScriptedMessageBoxes::expectContaining(const QString& fragment, platform::BoxIcon icon,
                                                             platform::BoxButtons buttons, platform::BoxAnswer answer)
{
    m_expected.append({{fragment, icon, buttons}, answer, true});
    return *this;
}

platform::BoxAnswer ScriptedMessageBoxes::show(const QString& text, platform::BoxIcon icon,
                                               platform::BoxButtons buttons)
{
    const Box box{text, icon, buttons};
    m_shown.append(box);
    if (m_expected.isEmpty()) {
        ADD_FAILURE() << "unexpected message box " << describe(box);
        return platform::BoxAnswer::Cancel;
    }
    // Taken before comparing, so a mismatched box still uses up its entry and the next box is
    // compared with the entry after it.
    const Expected next = m_expected.takeFirst();
    // For expectContaining the stored text is the fragment, so a longer message that includes it
    // matches.
    const bool textMatches = next.containing ? text.contains(next.box.text) : text == next.box.text;
    if (!textMatches || icon != next.box.icon || buttons != next.box.buttons) {
        ADD_FAILURE() << "message box " << describe(box) << "\n  expected " << (next.containing ? "containing " : "")
                      << describe(next.box);
        // Cancel is the answer for every box that fails the test, whether undeclared or
        // mismatched.
        return platform::BoxAnswer::Cancel;
    }
    return next.answer;
}

void ScriptedMessageBoxes::verify()
{
    for (const Expected& missing : std::as_const(m_expected))
        ADD_FAILURE() << "expected message box never shown: " << describe(missing.box);
    // Clearing stops the destructor's own verify() from reporting the same boxes a second time
    // after an explicit call.
    m_expected.clear();
}

} // namespace qk::test
