#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>

namespace qk::assets {

// Qt reads GIF but cannot write it, so the pictures that must be GIF go through this encoder.
struct GifOptions {
    // GIF transparency is all or nothing: a pixel below the threshold becomes the transparent
    // colour, one above it is blended onto the matte (the colour the picture will sit on), so
    // soft edges do not leave a dark fringe.
    QColor matte = QColor(255, 255, 255);
    int alphaThreshold = 128;
};

// A single-frame GIF89a: at most 256 colours chosen by median cut (the exact colours when
// there are few enough), LZW with growing code size and clear codes, and a transparent index
// when any pixel is transparent. Returns an empty array for a null image.
QByteArray encodeGif(const QImage& image, const GifOptions& options = {});

} // namespace qk::assets
