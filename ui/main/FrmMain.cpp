#include "ui/main/FrmMain.h"

namespace qk::ui {

FrmMain::FrmMain(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMain"));
}

} // namespace qk::ui
