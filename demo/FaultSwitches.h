#pragma once

#include <QHash>
#include <QString>
#include <mutex>
#include <optional>

namespace qk::demo {

enum class Site { School, Media };

enum class FaultKind {
    Delay,     // answer normally after a pause
    Status500, // status 500 with an HTML error page
    Garbage,   // status 200 with bytes that are no reply at all
    Close,     // announce the whole reply, send half, close the connection
};

struct Fault {
    FaultKind kind = FaultKind::Delay;
    int delayMs = 0;
    int times = -1; // how many requests it hits; -1 until cleared
};

QString siteName(Site site);
std::optional<Site> parseSite(const QString& name);
QString faultName(FaultKind kind);
std::optional<FaultKind> parseFaultKind(const QString& name);

// Faults switched on per page for tests. A path ending in "*" is a prefix ("/LocalUser/*").
class FaultSwitches final {
public:
    FaultSwitches() = default;
    FaultSwitches(const FaultSwitches&) = delete;
    FaultSwitches& operator=(const FaultSwitches&) = delete;

    void set(Site site, const QString& path, Fault fault);
    void clear();
    // The fault for this request, counted as used.
    std::optional<Fault> take(Site site, const QString& path);

private:
    std::mutex m_mutex;
    QHash<QString, Fault> m_faults; // "school /Page.aspx" -> fault
};

} // namespace qk::demo
