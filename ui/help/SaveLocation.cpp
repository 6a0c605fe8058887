#include "ui/help/SaveLocation.h"

#include "ui/help/HelpLook.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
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

void fitSaveDialog(QDialog& dialog, const QWidget* parent)
{
    const QScreen* screen =
        parent != nullptr && parent->screen() != nullptr ? parent->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    // The window manager's frame is not known before the dialog shows: room is left for a title bar
    // and borders, as the help windows leave it.
    const QSize most = screen->availableGeometry().size() - QSize(16, 40);
    // At 175 % and more the places beside the file list take room the list and the buttons need.
    if (auto* places = dialog.findChild<QWidget*>(QStringLiteral("sidebar")); places && most.width() < 720)
        places->hide();
    if (dialog.minimumSizeHint().height() > most.height() || dialog.minimumSizeHint().width() > most.width()) {
        // Smaller text before anything is cut: every label, field and button follows the dialog's font.
        QFont font = dialog.font();
        for (qreal points = font.pointSizeF(); points > 6 && (dialog.minimumSizeHint().height() > most.height() ||
                                                              dialog.minimumSizeHint().width() > most.width());
             points -= 0.5) {
            font.setPointSizeF(points - 0.5);
            dialog.setFont(font);
            for (QWidget* child : dialog.findChildren<QWidget*>())
                child->setFont(font);
        }
    }
    dialog.setMaximumSize(most.expandedTo(dialog.minimumSizeHint()));
    help::placeWithinScreen(&dialog, QSize(900, 540));
}

std::optional<QString> DialogSaveLocation::choose(QWidget* parent, const QString& suggestedPath)
{
    QFileDialog dialog(parent, QStringLiteral("另存新檔"), saveStartPath(suggestedPath, QDir::homePath()),
                       QStringLiteral("應用程式 (*.exe);;所有檔案 (*)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Qt's own dialog on every system, so the note has a place, the file list shows its columns in
    // full and its size can be held to the screen at any scale.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setViewMode(QFileDialog::Detail);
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
    fitSaveDialog(dialog, parent);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const QString path = dialog.selectedFiles().constFirst();
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

} // namespace qk::ui
