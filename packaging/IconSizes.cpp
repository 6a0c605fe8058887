// Draws the program's icon at the sizes the freedesktop icon theme looks for:
// OUTPUT/hicolor/NxN/apps/quenlorkelvane.png. The icon is drawn at each size, not scaled from one.
#include "assets/generator/Pictures.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: qk_icon_sizes OUTPUT_FOLDER\n");
        return 2;
    }
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString folder = QStringLiteral("%1/hicolor/%2x%2/apps").arg(QString::fromLocal8Bit(argv[1])).arg(size);
        const QImage icon = qk::assets::pictures::programIcon(QSize(size, size));
        if (!QDir().mkpath(folder) || !icon.save(folder + QStringLiteral("/quenlorkelvane.png"))) {
            std::fprintf(stderr, "qk_icon_sizes: cannot write %s\n", qPrintable(folder));
            return 1;
        }
    }
    return 0;
}
