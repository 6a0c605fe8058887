#pragma once

#include "platform/MessageBoxes.h"

namespace qk {

// Every box the student is shown goes to the log with its icon and, once answered, the answer: a
// failure shown once and closed is still there for the school to read.
class LoggingMessageBoxes final : public platform::MessageBoxes {
public:
    explicit LoggingMessageBoxes(platform::MessageBoxes& inner)
        : m_inner(inner)
    {
    }
    platform::BoxAnswer show(const QString& text, platform::BoxIcon icon,
                             platform::BoxButtons buttons = platform::BoxButtons::Ok) override;

private:
    platform::MessageBoxes& m_inner;
};

} // namespace qk
