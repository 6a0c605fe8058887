#pragma once

#include "platform/Desktop.h"

namespace qk::platform {

// Opens web pages in the user's browser. Only http and https addresses are handed on: an address
// that came from a server must never start a local program or open a file.
class QtDesktop final : public Desktop {
public:
    bool openUrl(const QString& url) override;
};

} // namespace qk::platform
