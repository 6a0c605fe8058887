#include "ui/help/SaveLocation.h"

#include <QFileDialog>

namespace qk::ui {

std::optional<QString> DialogSaveLocation::choose(QWidget* parent, const QString& suggestedPath)
{
    const QString path = QFileDialog::getSaveFileName(parent, QStringLiteral("另存新檔"), suggestedPath,
                                                      QStringLiteral("應用程式 (*.exe);;所有檔案 (*)"));
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

} // namespace qk::ui
