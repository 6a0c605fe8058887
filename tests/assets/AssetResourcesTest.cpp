/*
 * Checks the pictures that are compiled into the resources. Each listed asset must load from
 * ":/assets/" in its stated format and at its stated pixel size. Further tests compare how the
 * pictures look: pressed buttons against their raised forms, the cursor's opaque tip, how far
 * apart the edition backgrounds are, and the error banner's opaque, cream-coloured box.
 */
#include <QImage>
#include <QImageReader>
#include <QString>

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

// The pictures reach the program through the UI library's resources; this binary links that
// library like the program does, so a resource missing here is missing there too.

namespace {

// The format is the name QImageReader reports, such as "jpeg" for .jpg files.
struct Listed {
    const char* name;
    const char* format;
    int width;
    int height;
};

// The agreed list: names, kinds and pixel sizes the windows rely on.
const Listed listedAssets[] = {
    {"imgLoginHelp.gif", "gif", 310, 70},      {"imgLoginSN.gif", "gif", 65, 33},
    {"imgLoginPass.gif", "gif", 65, 33},       {"loginFieldFrame.bmp", "bmp", 252, 46},
    {"fraError.gif", "gif", 330, 91},          {"cmdOK.gif", "gif", 225, 76},
    {"imgGroupName.gif", "gif", 124, 33},      {"imgWeekName.gif", "gif", 124, 33},
    {"imgGoBig.gif", "gif", 124, 33},          {"line.gif", "gif", 825, 5},
    {"lblCannot.gif", "gif", 108, 26},         {"lblNotLack.gif", "gif", 108, 26},
    {"lblNotUpload.gif", "gif", 108, 26},      {"cmdPrevious.gif", "gif", 155, 57},
    {"cmdNext.gif", "gif", 155, 57},           {"imgShowOK.gif", "gif", 250, 30},
    {"imgDisk.gif", "gif", 131, 41},           {"lblMain.gif", "gif", 251, 93},
    {"cmdSMSClose.gif", "gif", 28, 28},        {"PicL001.jpg", "jpeg", 1262, 717},
    {"PicL028.jpg", "jpeg", 1912, 1075},       {"PicL033.jpg", "jpeg", 1975, 926},
    {"PicCommon.jpg", "jpeg", 1262, 717},      {"PicBoxCommon.jpg", "jpeg", 1336, 1020},
    {"imgLoginBoxCommon.bmp", "bmp", 310, 79}, {"imgLoginBoxWhite.jpg", "jpeg", 362, 97},
    {"imgGoUp.gif", "gif", 108, 26},           {"imgGoDown.gif", "gif", 107, 28},
    {"imgGoUp_L028.gif", "gif", 108, 26},      {"imgGoDown_L028.gif", "gif", 108, 26},
    {"imgBigL028.jpg", "jpeg", 133, 36},       {"imgLogoutUp.gif", "gif", 251, 92},
    {"imgLogoutDown.gif", "gif", 251, 92},     {"imgPreviousUp.gif", "gif", 265, 117},
    {"imgPreviousDown.gif", "gif", 265, 117},  {"imgClearUp.gif", "gif", 76, 81},
    {"imgClearDown.gif", "gif", 76, 77},       {"QuenlorKelvane.png", "png", 32, 32},
    {"QuenlorKelvane.ico", "ico", 32, 32},     {"linkCursor.png", "png", 32, 32},
};

QString resourcePath(const char* name)
{
    return QStringLiteral(":/assets/") + QString::fromLatin1(name);
}

// Converting to ARGB32 lets gif, bmp, jpeg and png pictures be read the same way through pixel()
// and qAlpha().
QImage load(const char* name)
{
    return QImage(resourcePath(name)).convertToFormat(QImage::Format_ARGB32);
}

// Mean lightness of the pixels that are not transparent.
double meanLightness(const QImage& image)
{
    // Pixels are weighted by qGray, and fully transparent ones are skipped so that a transparent
    // surround does not shift the mean. An image with no visible pixel gives 0 rather than
    // dividing by zero.
    double sum = 0;
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qAlpha(p) == 0)
                continue;
            sum += qGray(p);
            ++count;
        }
    return count == 0 ? 0 : sum / count;
}

// Google Test uses this to show a failing parameter by its file name instead of by its bytes.
void PrintTo(const Listed& asset, std::ostream* out)
{
    *out << asset.name;
}

class AssetResource : public ::testing::TestWithParam<Listed> {};

} // namespace

TEST_P(AssetResource, LoadsInItsKindAtItsSize)
{
    const Listed& asset = GetParam();
    // A QImageReader, unlike a bare QImage, can report the detected format and an error text.
    QImageReader reader(resourcePath(asset.name));
    // Asserting here stops the test before a read is attempted on a resource that cannot be read.
    ASSERT_TRUE(reader.canRead()) << asset.name << ": " << qPrintable(reader.errorString());
    EXPECT_EQ(reader.format(), QByteArray(asset.format)) << asset.name;
    const QImage image = reader.read();
    ASSERT_FALSE(image.isNull()) << asset.name << ": " << qPrintable(reader.errorString());
    EXPECT_EQ(image.size(), QSize(asset.width, asset.height)) << asset.name;
}

// Test names may hold only letters, digits and underscores, so other characters become '_'. For
// example, "imgGoUp_L028.gif" becomes "imgGoUp_L028_gif".
INSTANTIATE_TEST_SUITE_P(Listed, AssetResource, ::testing::ValuesIn(listedAssets),
                         [](const ::testing::TestParamInfo<Listed>& info) {
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

// Each pressed picture must be, on average, more than 3 grey levels darker than its raised
// picture.
TEST(AssetLook, PressedPicturesAreDarkerThanTheirUpPictures)
{
    const std::pair<const char*, const char*> pairs[] = {
        {"imgGoUp.gif", "imgGoDown.gif"},         {"imgGoUp_L028.gif", "imgGoDown_L028.gif"},
        {"imgLogoutUp.gif", "imgLogoutDown.gif"}, {"imgPreviousUp.gif", "imgPreviousDown.gif"},
        {"imgClearUp.gif", "imgClearDown.gif"},
    };
    for (const auto& [up, down] : pairs)
        EXPECT_LT(meanLightness(load(down)), meanLightness(load(up)) - 3.0) << down;
}

TEST(AssetLook, LinkCursorPointsWithItsFingertipAtTheHotSpot)
{
    // The main window creates the cursor with its hot spot at (10, 2).
    const QImage cursor = load("linkCursor.png");
    // The pixel at the hot spot must be visible, while the two top corners and the pixel two rows
    // above the hot spot must be fully transparent.
    EXPECT_GT(qAlpha(cursor.pixel(10, 2)), 0);
    EXPECT_EQ(qAlpha(cursor.pixel(10, 0)), 0);
    EXPECT_EQ(qAlpha(cursor.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(cursor.pixel(31, 0)), 0);
}

TEST(AssetLook, EditionBackgroundsDiffer)
{
    // Each school edition must be recognisable by its background alone.
    const char* names[] = {"PicCommon.jpg", "PicL001.jpg", "PicL028.jpg", "PicL033.jpg"};
    std::vector<QImage> small;
    for (const char* name : names)
        small.push_back(load(name).scaled(64, 36, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    // Each unordered pair is compared once, so four backgrounds give six comparisons.
    for (std::size_t a = 0; a < small.size(); ++a)
        for (std::size_t b = a + 1; b < small.size(); ++b) {
            double difference = 0;
            for (int y = 0; y < 36; ++y)
                for (int x = 0; x < 64; ++x) {
                    const QRgb p = small[a].pixel(x, y);
                    const QRgb q = small[b].pixel(x, y);
                    difference +=
                        std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
                }
            // Dividing by 64 × 36 × 3 = 6912 gives the mean difference per colour channel, which
            // must exceed 6 on the 0–255 scale.
            EXPECT_GT(difference / (64 * 36 * 3), 6.0) << names[a] << " and " << names[b];
        }
}

TEST(AssetLook, ErrorBannerCoversItsWholeBoxWithTheLoginPanelColour)
{
    // The box under the banner paints white where the picture is transparent; a transparent pixel
    // shows as a white corner on the cream login panel.
    const QImage banner = load("fraError.gif");
    // ASSERT stops at the first pixel that is not fully opaque and reports where it is.
    for (int y = 0; y < banner.height(); ++y)
        for (int x = 0; x < banner.width(); ++x)
            ASSERT_EQ(qAlpha(banner.pixel(x, y)), 255) << x << "," << y;
    for (const QPoint corner : {QPoint(0, 0), QPoint(banner.width() - 1, 0), QPoint(0, banner.height() - 1),
                                QPoint(banner.width() - 1, banner.height() - 1)}) {
        const QColor c = banner.pixelColor(corner);
        // A lightness above 200 with red above blue rules out both white and neutral grey corners.
        EXPECT_GT(c.lightness(), 200) << corner.x() << "," << corner.y();
        EXPECT_GT(c.red(), c.blue()) << "cream, not white or grey at " << corner.x() << "," << corner.y();
    }
}
