#include "ui/help/SaveLocation.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTreeView>

namespace qk::ui {

QString saveStartPath(const QString& suggestedPath, const QString& homeFolder)
{
    const QFileInfo suggested(suggestedPath);
    if (QFileInfo(suggested.absolutePath()).isDir())
        return suggestedPath;
    return QDir(homeFolder).filePath(suggested.fileName());
}

QString windowsProgramNote(const QString& fileName)
{
#if defined(Q_OS_WIN)
    Q_UNUSED(fileName);
    return {};
#else
    if (!fileName.endsWith(QStringLiteral(".exe"), Qt::CaseInsensitive))
        return {};
    return QStringLiteral("注意：%1 是 Windows 的程式，只能在 Windows 電腦上安裝執行；這台電腦可以先存檔，"
                          "再複製到 Windows 電腦使用。")
        .arg(fileName);
#endif
}

std::optional<QString> DialogSaveLocation::choose(QWidget* parent, const QString& suggestedPath)
{
    QFileDialog dialog(parent, QStringLiteral("另存新檔"), saveStartPath(suggestedPath, QDir::homePath()),
                       QStringLiteral("應用程式 (*.exe);;所有檔案 (*)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
#if !defined(Q_OS_WIN)
    // Qt's own dialog, so the note has a place and the file list shows its columns in full.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setViewMode(QFileDialog::Detail);
    dialog.resize(900, 540);
    if (auto* list = dialog.findChild<QTreeView*>(QStringLiteral("treeView")))
        list->header()->resizeSection(0, 420);
    const QString note = windowsProgramNote(QFileInfo(suggestedPath).fileName());
    if (!note.isEmpty()) {
        if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
            auto* label = new QLabel(note, &dialog);
            label->setObjectName(QStringLiteral("windowsProgramNote"));
            label->setWordWrap(true);
            // The theme's warm orange, darkened until it reads at 4.5:1 on the dialog.
            label->setStyleSheet(QStringLiteral("color: rgb(158, 77, 35);"));
            grid->addWidget(label, grid->rowCount(), 0, 1, grid->columnCount());
        }
    }
#endif
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const QString path = dialog.selectedFiles().constFirst();
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

} // namespace qk::ui
