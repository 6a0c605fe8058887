#include "platform/HeapArenas.h"
#include "platform/ui/ApplicationNames.h"
#include "ui/Fonts.h"
#include "ui/Program.h"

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

    qk::ui::Program program;
    return program.run();
}
