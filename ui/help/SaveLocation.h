#pragma once

#include <QString>
#include <optional>

class QWidget;

namespace qk::ui {

// Asks where a downloaded file should go. Tests script the answer instead of showing a dialog.
class SaveLocation {
public:
    virtual ~SaveLocation() = default;
    // The chosen path, or nothing when the user cancelled. suggestedPath names the folder the
    // dialog opens on and the file name it proposes.
    virtual std::optional<QString> choose(QWidget* parent, const QString& suggestedPath) = 0;
};

// The system's save dialog.
class DialogSaveLocation final : public SaveLocation {
public:
    std::optional<QString> choose(QWidget* parent, const QString& suggestedPath) override;
};

} // namespace qk::ui
