#pragma once

#include "platform/MessageBoxes.h"

#include <QList>

namespace qk::test {

// Message boxes whose number depends on the real player: every box is recorded and answered OK.
class RecordingBoxes final : public platform::MessageBoxes {
public:
    struct Box {
        QString text;
        platform::BoxIcon icon;
    };
    platform::BoxAnswer show(const QString& text, platform::BoxIcon icon, platform::BoxButtons) override
    {
        shown.append({text, icon});
        return platform::BoxAnswer::Ok;
    }
    QList<Box> shown;
};

} // namespace qk::test
