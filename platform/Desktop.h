#pragma once

#include <QString>

namespace qk::platform {

// Hand-offs to the desktop: web pages go to the user's browser.
class Desktop {
public:
    virtual ~Desktop() = default;
    virtual bool openUrl(const QString& url) = 0;
};

} // namespace qk::platform
