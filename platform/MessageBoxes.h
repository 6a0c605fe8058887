#pragma once

#include <QString>

namespace qk::platform {

enum class BoxIcon { None, Error, Information, Question };
// OkDiagnose: a failure's OK with "檢查連線與播放…" beside it, which opens the diagnosis.
enum class BoxButtons { Ok, OkCancel, OkDiagnose };
enum class BoxAnswer { Ok, Cancel, Diagnose };

// Modal message boxes captioned with the application's title.
class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    virtual BoxAnswer show(const QString& text, BoxIcon icon, BoxButtons buttons = BoxButtons::Ok) = 0;
};

} // namespace qk::platform
