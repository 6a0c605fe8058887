#pragma once

#include <QString>
#include <optional>

class QDialog;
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

// Where the save dialog opens: the suggested path when its folder exists (the student's download
// folder), otherwise the same file name in the home folder.
QString saveStartPath(const QString& suggestedPath, const QString& homeFolder);

// Said in the save dialog on systems other than Windows, where the support downloads (Windows
// programs) cannot run; empty on Windows and for other files.
QString windowsProgramNote(const QString& fileName);

// Puts the save dialog wholly inside the free area of its screen (the parent's): no larger than
// that area less room for a frame, in the middle of it, its places list left out and its text
// made smaller where the scale leaves too little room for the file list, the name and the buttons.
void fitSaveDialog(QDialog& dialog, const QWidget* parent);

// The system's save dialog.
class DialogSaveLocation final : public SaveLocation {
public:
    std::optional<QString> choose(QWidget* parent, const QString& suggestedPath) override;
};

} // namespace qk::ui
