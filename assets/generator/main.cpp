// Draws every picture, the icon and the link pointer of the program into one folder.
// Usage: qk_assetgen OUTPUT_FOLDER [--sheet CONTACT_SHEET.png]
#include "assets/generator/Catalogue.h"
#include "assets/generator/ContactSheet.h"
#include "assets/generator/Theme.h"

#include <QDir>
#include <QFontInfo>
#include <QGuiApplication>
#include <QStringList>

#include <cstdio>

namespace {

// Asks Qt which family it actually resolves for each face at 20 px. A mismatch is only reported on
// stderr, and the pictures are still drawn with the substitute.
void warnAboutMissingFonts()
{
    using qk::assets::theme::Face;
    for (Face face : {Face::Kai, Face::Ming, Face::Hei}) {
        const QString wanted = qk::assets::theme::familyOf(face);
        const QString got = QFontInfo(qk::assets::theme::font(face, 20)).family();
        if (got != wanted)
            std::fprintf(stderr, "qk_assetgen: font \"%s\" is missing, drawing with \"%s\"\n", qPrintable(wanted),
                         qPrintable(got));
    }
}

} // namespace

int main(int argc, char** argv)
{
    // The QGuiApplication is created first, since Qt needs one before fonts can be resolved or
    // text painted.
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The argument list includes the program name, so only OUTPUT_FOLDER alone or OUTPUT_FOLDER
    // --sheet FILE is accepted; anything else exits with 2.
    if (args.size() != 2 && !(args.size() == 4 && args.at(2) == QStringLiteral("--sheet"))) {
        std::fprintf(stderr, "usage: qk_assetgen OUTPUT_FOLDER [--sheet CONTACT_SHEET.png]\n");
        return 2;
    }
    const QString folder = args.at(1);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "qk_assetgen: cannot create %s\n", qPrintable(folder));
        return 1;
    }
    warnAboutMissingFonts();
    // Stops at the first asset that cannot be written and exits with 1, keeping the files already
    // written.
    for (const qk::assets::Asset& asset : qk::assets::catalogue()) {
        QString error;
        if (!qk::assets::writeAsset(asset, folder, &error)) {
            std::fprintf(stderr, "qk_assetgen: %s\n", qPrintable(error));
            return 1;
        }
    }
    // The sheet is built from the folder only after every asset has been written into it.
    if (args.size() == 4 && !qk::assets::contactSheet(folder).save(args.at(3))) {
        std::fprintf(stderr, "qk_assetgen: cannot write %s\n", qPrintable(args.at(3)));
        return 1;
    }
    return 0;
}
