/*
 * Answers HttpTransport requests from scripted replies and runs scripted actions while a request
 * waits. The reply and fail methods all append to m_replies, tagged Next, Once or Always; reply()
 * chooses an entry and answer() turns it into text or a thrown Error. getText records the URL
 * first; when an action's prefix matches, it removes that action, settles the reply, then blocks
 * while the action runs on the application thread, and only afterwards returns or rethrows.
 */
#include "support/ScriptedTransport.h"

#include "platform/Error.h"
#include "platform/WaitOffThread.h"

#include <QCoreApplication>
#include <exception>

#include <gtest/gtest.h>

namespace qk::test {

ScriptedTransport::~ScriptedTransport()
{
    verify();
}

void ScriptedTransport::replyNext(const QString& text, const QString& expectedPrefix)
{
    m_replies.append({Use::Next, expectedPrefix, text, false});
}

void ScriptedTransport::failNext(const QString& description, const QString& expectedPrefix)
{
    m_replies.append({Use::Next, expectedPrefix, description, true});
}

void ScriptedTransport::replyOnce(const QString& urlPrefix, const QString& text)
{
    m_replies.append({Use::Once, urlPrefix, text, false});
}

void ScriptedTransport::failOnce(const QString& urlPrefix, const QString& description)
{
    m_replies.append({Use::Once, urlPrefix, description, true});
}

void ScriptedTransport::replyAlways(const QString& urlPrefix, const QString& text)
{
    m_replies.append({Use::Always, urlPrefix, text, false});
}

void ScriptedTransport::failAlways(const QString& urlPrefix, const QString& description)
{
    m_replies.append({Use::Always, urlPrefix, description, true});
}

void ScriptedTransport::actDuringWait(const QString& urlPrefix, std::function<void()> action)
{
    m_actions.append({urlPrefix, std::move(action)});
}

QString ScriptedTransport::answer(const Reply& reply)
{
    // A scripted failure becomes an Error carrying the description as given.
    if (reply.error)
        throw Error(reply.text);
    return reply.text;
}

QString ScriptedTransport::getText(const QString& url)
{
    m_requests.append(url);
    for (qsizetype i = 0; i < m_actions.size(); ++i) {
        if (!url.startsWith(m_actions[i].prefix))
            continue;
        // takeAt makes each action serve one request only; the loop returns straight after, so the
        // shifted indices are never revisited.
        const std::function<void()> action = m_actions.takeAt(i).action;
        // The reply is decided first: the action may script further replies of its own.
        QString text;
        std::exception_ptr failure;
        // Any exception, including the unscripted-request Error, is held so the action still runs
        // before it propagates.
        try {
            text = reply(url);
        } catch (...) {
            failure = std::current_exception();
        }
        // The lambda posts the action to the QCoreApplication object with
        // BlockingQueuedConnection, so it runs on that object's thread and this call waits until
        // it has finished.
        RunOffThread(
            [&] { QMetaObject::invokeMethod(QCoreApplication::instance(), action, Qt::BlockingQueuedConnection); });
        if (failure)
            std::rethrow_exception(failure);
        return text;
    }
    return reply(url);
}

QString ScriptedTransport::reply(const QString& url)
{
    // Next entries are used strictly in queue order whatever the URL; a wrong URL adds a failure
    // but the entry is still consumed and answered.
    for (qsizetype i = 0; i < m_replies.size(); ++i) {
        if (m_replies[i].use != Use::Next)
            continue;
        const Reply next = m_replies.takeAt(i);
        if (!url.startsWith(next.prefix))
            ADD_FAILURE() << "request " << url.toStdString() << "\n  expected a URL starting with "
                          << next.prefix.toStdString();
        return answer(next);
    }
    for (qsizetype i = 0; i < m_replies.size(); ++i) {
        // Once entries are tried in the order added, so of two overlapping prefixes the earlier
        // one answers first.
        if (m_replies[i].use == Use::Once && url.startsWith(m_replies[i].prefix))
            return answer(m_replies.takeAt(i));
    }
    const Reply* best = nullptr;
    for (const Reply& reply : std::as_const(m_replies)) {
        if (reply.use == Use::Always && url.startsWith(reply.prefix) &&
            (!best || reply.prefix.size() > best->prefix.size()))
            best = &reply;
    }
    if (best)
        return answer(*best);

    ADD_FAILURE() << "unscripted request " << url.toStdString();
    // Throwing after the failure stops the caller from carrying on with an empty body.
    throw Error(QStringLiteral("ScriptedTransport: no reply scripted for ") + url);
}

void ScriptedTransport::verify()
{
    for (const Reply& reply : std::as_const(m_replies)) {
        if (reply.use != Use::Always)
            ADD_FAILURE() << "scripted reply never requested: " << reply.text.toStdString() << " (prefix \""
                          << reply.prefix.toStdString() << "\")";
    }
    // Always entries survive, so requests made after an explicit verify() are still answered.
    m_replies.removeIf([](const Reply& reply) { return reply.use != Use::Always; });
    for (const Action& action : std::as_const(m_actions))
        ADD_FAILURE() << "no request waited for an action (prefix \"" << action.prefix.toStdString() << "\")";
    // Clearing keeps the destructor's verify() from repeating these failures.
    m_actions.clear();
}

} // namespace qk::test
