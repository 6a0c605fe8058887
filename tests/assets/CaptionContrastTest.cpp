// Every caption drawn into a picture, measured against what lies behind it at each of its pixels:
// a gloss, a gradient or a light edge behind a letter is where a caption stops being legible.
#include "assets/generator/Catalogue.h"
#include "assets/generator/Drawing.h"
#include "support/Contrast.h"

#include <QPainter>
#include <cstdio>
#include <gtest/gtest.h>
#include <limits>

namespace qk::test {
namespace {

// Drawn in a colour no picture uses, the caption's covered pixels are exactly this colour.
const QColor kKey(255, 0, 255);

// The picture as it is stored: soft and transparent parts blended onto the colour it sits on.
QImage drawnOnMatte(const assets::Asset& asset, assets::CaptionTrace& trace)
{
    assets::traceCaptions(&trace);
    const QImage drawn = asset.draw(asset.size);
    assets::traceCaptions(nullptr);
    QImage flat(drawn.size(), QImage::Format_RGB32);
    flat.fill(asset.matte);
    QPainter(&flat).drawImage(0, 0, drawn);
    return flat;
}

struct Measure {
    int pixels = 0;
    double worst = std::numeric_limits<double>::infinity();
};

// The caption's colour against the background at every pixel the caption covers fully.
Measure measureCaption(const assets::Asset& asset, int caption, const QColor& colour)
{
    assets::CaptionTrace keyed;
    keyed.only = caption;
    keyed.key = kKey;
    const QImage covered = drawnOnMatte(asset, keyed);
    assets::CaptionTrace none;
    none.only = std::numeric_limits<int>::max();
    const QImage behind = drawnOnMatte(asset, none);

    Measure measure;
    for (int y = 0; y < covered.height(); ++y)
        for (int x = 0; x < covered.width(); ++x) {
            if (covered.pixelColor(x, y) != kKey)
                continue;
            ++measure.pixels;
            measure.worst = std::min(measure.worst, contrastRatio(colour, behind.pixelColor(x, y)));
        }
    return measure;
}

TEST(CaptionContrastTest, EveryCaptionInAPictureMeetsAaAgainstWhatLiesBehindIt)
{
    int captions = 0;
    for (const assets::Asset& asset : assets::catalogue()) {
        assets::CaptionTrace all;
        drawnOnMatte(asset, all);
        for (int i = 0; i < static_cast<int>(all.seen.size()); ++i) {
            const auto& seen = all.seen[static_cast<std::size_t>(i)];
            const double needed = requiredTextContrast(seen.font.pixelSize(), seen.font.bold());
            const Measure measure = measureCaption(asset, i, seen.colour);
            ++captions;
            std::printf("%-22s caption %d  %5.2f:1 (needs %.1f, %d px)\n", qPrintable(asset.name), i, measure.worst,
                        needed, measure.pixels);
            ASSERT_GT(measure.pixels, 10) << qPrintable(asset.name) << " caption " << i << " covers almost nothing";
            EXPECT_GE(measure.worst, needed) << qPrintable(asset.name) << " caption " << i;
        }
    }
    // The login, page, logout, back, watch and clear buttons, the captions, banner and marks.
    EXPECT_GE(captions, 20);
}

} // namespace
} // namespace qk::test
