/*
 * Names and parses sites and fault kinds, and keeps the switched-on faults in one locked hash.
 * Each key is the site name, a space and the path pattern. set replaces any fault already under
 * the same key; take finds a key that matches the request and counts one use.
 */
#include "demo/FaultSwitches.h"

namespace qk::demo {

QString siteName(Site site)
{
    return site == Site::School ? QStringLiteral("school") : QStringLiteral("media");
}

std::optional<Site> parseSite(const QString& name)
{
    if (name == u"school")
        return Site::School;
    if (name == u"media")
        return Site::Media;
    return std::nullopt;
}

QString faultName(FaultKind kind)
{
    switch (kind) {
    case FaultKind::Delay:
        return QStringLiteral("delay");
    case FaultKind::Status500:
        return QStringLiteral("status500");
    case FaultKind::Garbage:
        return QStringLiteral("garbage");
    case FaultKind::Close:
        return QStringLiteral("close");
    }
    return {};
}

std::optional<FaultKind> parseFaultKind(const QString& name)
{
    // Parsing goes through faultName, so the parsed names and the displayed names are the same
    // strings.
    for (const FaultKind k : {FaultKind::Delay, FaultKind::Status500, FaultKind::Garbage, FaultKind::Close})
        if (faultName(k) == name)
            return k;
    return std::nullopt;
}

void FaultSwitches::set(Site site, const QString& path, Fault fault)
{
    const std::lock_guard lock(m_mutex);
    m_faults.insert(siteName(site) + u' ' + path, fault);
}

void FaultSwitches::clear()
{
    const std::lock_guard lock(m_mutex);
    m_faults.clear();
}

std::optional<Fault> FaultSwitches::take(Site site, const QString& path)
{
    const std::lock_guard lock(m_mutex);
    const QString prefix = siteName(site) + u' ';
    // QHash order is unspecified, so when an exact path and a prefix both match, either one may
    // win.
    for (auto it = m_faults.begin(); it != m_faults.end(); ++it) {
        const QString& pattern = it.key();
        if (!pattern.startsWith(prefix))
            continue;
        const QString p = pattern.mid(prefix.size());
        const bool hit = p.endsWith(u'*') ? path.startsWith(p.chopped(1)) : path == p;
        if (!hit)
            continue;
        const Fault fault = it.value();
        // With times 3, this request leaves 2. At 1 the switch is erased, and this last use still
        // returns it. With -1 or 0 it never counts down.
        if (it->times > 0 && --it->times == 0)
            m_faults.erase(it);
        return fault;
    }
    return std::nullopt;
}

} // namespace qk::demo
