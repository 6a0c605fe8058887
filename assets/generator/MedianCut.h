#pragma once

#include <QHash>
#include <QRgb>

#include <vector>

namespace qk::assets {

// At most maxColours colours representing the samples: the distinct colours themselves when
// there are few enough, otherwise the count-weighted means of boxes split at their median
// along their widest channel. The result depends only on the samples, never on hash order.
std::vector<QRgb> medianCutPalette(const std::vector<QRgb>& samples, int maxColours);

// Nearest palette entry by squared distance, remembered per colour.
class PaletteMapper final {
public:
    explicit PaletteMapper(std::vector<QRgb> palette);
    PaletteMapper(const PaletteMapper&) = delete;
    PaletteMapper& operator=(const PaletteMapper&) = delete;

    int indexOf(QRgb colour) const;

private:
    std::vector<QRgb> palette_;
    mutable QHash<QRgb, int> cache_;
};

} // namespace qk::assets
