#pragma once

#include "net/HttpTransport.h"

#include <QList>
#include <QStringList>
#include <functional>

namespace qk::test {

// The servers as a test scripts them. Every URL asked for is recorded in order (requests()).
//
//     http.replyNext(u"1,王小明"_s);                          // the next request, whatever its URL
//     http.replyNext(u"OK"_s, u"http://media.invalid/"_s);    // ... and it must start with this
//     http.replyOnce(u"http://l059.school.invalid/StuLogin.aspx"_s, u"1,王小明"_s);
//     http.replyAlways(u"http://media.invalid/KeepSession.aspx"_s, u"OK"_s);
//     http.failOnce(u"http://l059.school.invalid/"_s, u"無法連線"_s);   // getText throws qk::Error
//
//     http.actDuringWait(u"http://l059.school.invalid/StuLogin.aspx"_s, [&] { /* the student types */ });
//
// A request matched by actDuringWait (first unused entry whose prefix starts the URL) waits as the
// real transport does, off the application's thread, and the action runs on the application's
// thread during that wait, the way a student's keys, clicks and close requests arrive then.
//
// Replies queued with *Next come first, in order. Otherwise the first unused *Once entry whose prefix
// starts the URL answers, then the *Always entry with the longest matching prefix. A request nothing
// answers fails the test (ADD_FAILURE) and throws qk::Error. verify(), also run by the destructor,
// fails the test for every *Next and *Once reply that was never used.
class ScriptedTransport final : public net::HttpTransport {
public:
    ScriptedTransport() = default;
    ~ScriptedTransport() override;
    ScriptedTransport(const ScriptedTransport&) = delete;
    ScriptedTransport& operator=(const ScriptedTransport&) = delete;

    void replyNext(const QString& text, const QString& expectedPrefix = {});
    void failNext(const QString& description, const QString& expectedPrefix = {});
    void replyOnce(const QString& urlPrefix, const QString& text);
    void failOnce(const QString& urlPrefix, const QString& description);
    void replyAlways(const QString& urlPrefix, const QString& text);
    void failAlways(const QString& urlPrefix, const QString& description);
    void actDuringWait(const QString& urlPrefix, std::function<void()> action);

    QString getText(const QString& url) override;

    const QStringList& requests() const { return m_requests; }
    void verify();

private:
    enum class Use { Next, Once, Always };
    struct Reply {
        Use use;
        QString prefix;
        QString text; // the body, or the error's description
        bool error;
    };
    QString answer(const Reply& reply);
    QString reply(const QString& url);
    struct Action {
        QString prefix;
        std::function<void()> action;
    };
    QList<Action> m_actions;

    QList<Reply> m_replies;
    QStringList m_requests;
};

} // namespace qk::test
