#pragma once

#include "platform/Desktop.h"

#include <QStringList>

namespace qk::test {

// Records every address handed to the browser; answers `result`.
class FakeDesktop final : public platform::Desktop {
public:
    bool openUrl(const QString& url) override
    {
        m_urls.append(url);
        return result;
    }
    const QStringList& urls() const { return m_urls; }
    bool result = true;

private:
    QStringList m_urls;
};

} // namespace qk::test
