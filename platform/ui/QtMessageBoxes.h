#pragma once

#include "platform/MessageBoxes.h"

namespace qk::platform {

// Application-modal QMessageBox with Traditional Chinese buttons and the application's display name
// as caption, parented to the active window so it stays in front of it.
class QtMessageBoxes final : public MessageBoxes {
public:
    BoxAnswer show(const QString& text, BoxIcon icon, BoxButtons buttons = BoxButtons::Ok) override;
};

} // namespace qk::platform
