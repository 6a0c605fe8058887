#pragma once

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>

#include <functional>
#include <vector>

namespace qk::assets {

enum class Kind { Gif, Jpeg, Bmp, Png, Ico };

struct Asset {
    QString name; // file name, also the resource name under ":/assets/"
    QSize size;
    Kind kind;
    QColor matte; // what the picture sits on; soft edges of a GIF are blended onto it
    std::function<QImage(QSize)> draw;
};

// Every picture of the program, with its kind and pixel size.
const std::vector<Asset>& catalogue();

// Draws the asset and writes it into folder; false with a reason on failure.
bool writeAsset(const Asset& asset, const QString& folder, QString* error);

} // namespace qk::assets
