/*
 * Round-trips pictures through encodeGif and Qt's own gif reader. Each parameter builds a picture
 * and sets how far decoded colours may drift, and the test compares the result pixel by pixel.
 * Alpha below 128 must come back fully transparent and anything higher fully opaque. Separate
 * tests check that half-transparent pixels are blended onto the matte colour, and that a null
 * image encodes to nothing.
 */
#include "assets/generator/GifWriter.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>

using qk::assets::encodeGif;
using qk::assets::GifOptions;

namespace {

// The encoded bytes are read from memory with the gif format forced. A failed decode is reported
// here, but the null image is still returned, so the caller's size check fails next.
QImage decode(const QByteArray& gif)
{
    QBuffer buffer;
    buffer.setData(gif);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "gif");
    const QImage image = reader.read();
    EXPECT_FALSE(image.isNull()) << qPrintable(reader.errorString());
    return image.convertToFormat(QImage::Format_ARGB32);
}

// A fixed scramble, so the "random" pictures are the same on every run.
quint32 scramble(quint32 x)
{
    // A fixed bit mix of the input, so the same index always gives the same value and the noise is
    // identical on every run.
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return x;
}

// The callback is called once per pixel, row by row, and its value is written at that pixel.
QImage filled(int w, int h, const std::function<QRgb(int, int)>& pixel)
{
    QImage image(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, pixel(x, y));
    return image;
}

struct RoundTrip {
    std::string name;
    std::function<QImage()> make;
    int maxError;     // largest channel difference allowed for one pixel
    double meanError; // mean channel difference allowed over the opaque pixels
};

void PrintTo(const RoundTrip& roundTrip, std::ostream* out)
{
    *out << roundTrip.name;
}

class GifRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

} // namespace

TEST_P(GifRoundTrip, QtReadsBackTheImage)
{
    // The original is brought into the same ARGB32 format that decode returns, so pixels compare
    // directly.
    const QImage original = GetParam().make().convertToFormat(QImage::Format_ARGB32);
    const QImage back = decode(encodeGif(original));
    ASSERT_EQ(back.size(), original.size());
    int worst = 0;
    double total = 0;
    int opaque = 0;
    for (int y = 0; y < original.height(); ++y)
        for (int x = 0; x < original.width(); ++x) {
            const QRgb a = original.pixel(x, y);
            const QRgb b = back.pixel(x, y);
            // Transparency is one bit: below 128 in the original must decode as alpha 0, and the
            // rest as alpha 255.
            if (qAlpha(a) < 128) {
                ASSERT_EQ(qAlpha(b), 0) << "at " << x << "," << y;
                continue;
            }
            ASSERT_EQ(qAlpha(b), 255) << "at " << x << "," << y;
            for (int d : {qRed(a) - qRed(b), qGreen(a) - qGreen(b), qBlue(a) - qBlue(b)}) {
                worst = std::max(worst, std::abs(d));
                total += std::abs(d);
            }
            ++opaque;
        }
    EXPECT_LE(worst, GetParam().maxError);
    // With no opaque pixel, as in AllTransparent, there is no mean to check and no division is
    // done.
    if (opaque > 0) {
        EXPECT_LE(total / (3.0 * opaque), GetParam().meanError);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, GifRoundTrip,
    ::testing::Values(
        RoundTrip{"OnePixel", [] { return filled(1, 1, [](int, int) { return qRgb(10, 200, 30); }); }, 0, 0},
        RoundTrip{"TwoColourChecks",
                  [] {
                      return filled(17, 9,
                                    [](int x, int y) { return (x + y) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0); });
                  },
                  0, 0},
        // 256 colours in noise: exact, and long enough to fill the code table many times over.
        RoundTrip{"ExactlyTwoHundredFiftySixColoursInNoise",
                  [] {
                      return filled(300, 200, [](int x, int y) {
                          // The low 8 bits give i from 0 to 255, and red equals i, so there are at
                          // most 256 distinct colours. A full palette can therefore hold them
                          // without loss.
                          const quint32 i = scramble(quint32(y * 300 + x)) & 0xff;
                          return qRgb(int(i), int(255 - i), int((i * 7) & 0xff));
                      });
                  },
                  0, 0},
        RoundTrip{"SmoothGradientOfManyColours",
                  [] {
                      return filled(320, 200, [](int x, int y) {
                          // Red runs 0–255 across x from 0 to 319, green across y from 0 to 199,
                          // and blue across x + y up to 518. That gives far more than 256 colours,
                          // so some loss is allowed.
                          return qRgb(x * 255 / 319, y * 255 / 199, (x + y) * 255 / 518);
                      });
                  },
                  24, 4.0},
        RoundTrip{"TransparentAroundManyColours",
                  [] {
                      return filled(120, 80, [](int x, int y) {
                          // Pixels left of x = 30, or outside the circle of radius 40 (40² = 1600)
                          // centred at (75, 40), are transparent.
                          if (x < 30 || (x - 75) * (x - 75) + (y - 40) * (y - 40) > 1600)
                              return qRgba(0, 0, 0, 0);
                          return qRgb(x * 2, y * 3, 255 - x);
                      });
                  },
                  24, 4.0},
        RoundTrip{"AllTransparent", [] { return filled(9, 4, [](int, int) { return qRgba(1, 2, 3, 0); }); }, 0, 0}),
    [](const ::testing::TestParamInfo<RoundTrip>& info) { return info.param.name; });

// With the matte (200, 100, 50), alpha 127 falls below the 128 threshold and decodes as
// transparent. Black at alpha 128 keeps 127/255 of the matte: 200 → 100, 100 → 50 and 50 → 25.
TEST(GifWriter, BlendsSoftEdgesOntoTheMatte)
{
    // Half-transparent pixels become solid, mixed with what the picture will sit on.
    QImage image(4, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgba(0, 0, 0, 0));
    image.setPixel(1, 0, qRgba(0, 0, 0, 127));
    image.setPixel(2, 0, qRgba(0, 0, 0, 128));
    image.setPixel(3, 0, qRgba(0, 0, 0, 255));
    GifOptions options;
    options.matte = QColor(200, 100, 50);
    const QImage back = decode(encodeGif(image, options));
    EXPECT_EQ(qAlpha(back.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(back.pixel(1, 0)), 0);
    EXPECT_EQ(back.pixel(2, 0), qRgb(100, 50, 25));
    EXPECT_EQ(back.pixel(3, 0), qRgb(0, 0, 0));
}

TEST(GifWriter, NullImageGivesNothing)
{
    // A null image encodes to an empty byte array.
    EXPECT_TRUE(encodeGif(QImage()).isEmpty());
}
