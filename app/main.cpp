#include "ui/main/FrmMain.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    qk::ui::FrmMain window;
    window.showMaximized();
    return app.exec();
}
