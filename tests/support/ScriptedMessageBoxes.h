#pragma once

#include "platform/MessageBoxes.h"

#include <QList>

namespace qk::test {

// Message boxes a test declares in advance, in order, with the answer each gets:
//
//     boxes.expect(u"帳號或密碼錯誤"_s, BoxIcon::Information);
//     boxes.expect(u"確定要補課嗎？"_s, BoxIcon::Question, BoxButtons::OkCancel, BoxAnswer::Cancel);
//     boxes.expectContaining(u"無法連線"_s, BoxIcon::Error);   // text only has to contain the fragment
//
// A box that was not declared, or differs from the next declared one in text, icon or buttons,
// fails the test (ADD_FAILURE) and is answered Cancel. verify(), also run by the destructor, fails
// the test for every declared box that never appeared.
class ScriptedMessageBoxes final : public platform::MessageBoxes {
public:
    struct Box {
        QString text;
        platform::BoxIcon icon = platform::BoxIcon::None;
        platform::BoxButtons buttons = platform::BoxButtons::Ok;
    };

    ScriptedMessageBoxes() = default;
    ~ScriptedMessageBoxes() override;
    ScriptedMessageBoxes(const ScriptedMessageBoxes&) = delete;
    ScriptedMessageBoxes& operator=(const ScriptedMessageBoxes&) = delete;

    ScriptedMessageBoxes& expect(const QString& text, platform::BoxIcon icon,
                                 platform::BoxButtons buttons = platform::BoxButtons::Ok,
                                 platform::BoxAnswer answer = platform::BoxAnswer::Ok);
    ScriptedMessageBoxes& expectContaining(const QString& fragment, platform::BoxIcon icon,
                                           platform::BoxButtons buttons = platform::BoxButtons::Ok,
                                           platform::BoxAnswer answer = platform::BoxAnswer::Ok);

    platform::BoxAnswer show(const QString& text, platform::BoxIcon icon,
                             platform::BoxButtons buttons = platform::BoxButtons::Ok) override;

    void verify();
    const QList<Box>& shown() const { return m_shown; }
    qsizetype pending() const { return m_expected.size(); }

private:
    struct Expected {
        Box box;
        platform::BoxAnswer answer;
        bool containing;
    };
    QList<Expected> m_expected;
    QList<Box> m_shown;
};

} // namespace qk::test
