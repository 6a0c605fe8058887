#include "ui/playback/FailureCause.h"

#include "net/HttpTransport.h"
#include "platform/WaitOffThread.h"

namespace qk::ui {

PlaybackFault faultAfterLooking(PlaybackFault engineFault, const QString& address, net::HttpTransport& http)
{
    if ((engineFault != PlaybackFault::Format && engineFault != PlaybackFault::Unknown) || address.isEmpty())
        return engineFault;
    QString reply;
    try {
        // A real video is far larger than the transport takes and fails it; a page is read whole.
        RunOffThread([&] { reply = http.getText(address); });
    } catch (const WaitInterrupted&) {
        throw;
    } catch (...) {
        return engineFault;
    }
    return looksLikeText(reply.toUtf8()) ? PlaybackFault::NotVideo : engineFault;
}

} // namespace qk::ui
