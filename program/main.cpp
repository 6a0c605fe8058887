#include "app/Log.h"
#include "platform/HeapArenas.h"
#include "platform/ui/ApplicationNames.h"
#include "ui/Fonts.h"
#include "ui/Program.h"
#include "ui/help/DiagnoseCommand.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

int main(int argc, char* argv[])
{
    qk::platform::useOneHeapArena();
    QApplication app(argc, argv);
    qk::platform::nameApplication();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/assets/QuenlorKelvane.png")));

    // Qt's own dialogs speak the program's language whatever the system's is.
    QTranslator qtTranslator;
    if (qtTranslator.load(QLocale(QLocale::Chinese, QLocale::Taiwan), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTranslator);
    qk::ui::installFontSubstitutions();

    // The log starts before anything can go wrong and ends after the last window.
    qk::logging::install(qk::logging::defaultFolder());
    qk::ui::logProgramStart();
    int status = 0;
    if (qk::ui::wantsDiagnosis(QApplication::arguments())) {
        status = qk::ui::runDiagnoseCommand();
    } else {
        qk::ui::Program program;
        status = program.run();
    }
    qCInfo(lcApp) << "close: exit status" << status;
    qk::logging::uninstall();
    return status;
}
