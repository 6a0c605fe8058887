/*
 * One process-wide pair of hooks is kept and replaced as a whole by setEngineWaitHooks; a hook
 * that is unset means there is no wait.
 */
#include "ui/playback/api/EngineWait.h"

#include <QObject>
#include <QPointer>

namespace qk::ui {

namespace {

EngineWaitHooks& hooks()
{
    static EngineWaitHooks installed;
    return installed;
}

} // namespace

void setEngineWaitHooks(EngineWaitHooks given)
{
    hooks() = given;
}

bool engineWaitInProgress()
{
    return hooks().inProgress != nullptr && hooks().inProgress();
}

void runAfterEngineWait(QObject* context, std::function<void()> call)
{
    if (hooks().runAfter != nullptr) {
        hooks().runAfter(context, std::move(call));
        return;
    }
    // Without a runAfter hook, the call runs at once unless the context is null.
    if (!QPointer<QObject>(context).isNull())
        call();
}

} // namespace qk::ui
