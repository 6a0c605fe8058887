#pragma once

#include <QString>

namespace qk::platform {

enum class BoxIcon { None, Error, Information, Question };
enum class BoxButtons { Ok, OkCancel };
enum class BoxAnswer { Ok, Cancel };

// Modal message boxes captioned with the application's title.
class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    virtual BoxAnswer show(const QString& text, BoxIcon icon, BoxButtons buttons = BoxButtons::Ok) = 0;
};

} // namespace qk::platform
