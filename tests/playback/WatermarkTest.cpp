#include "ui/playback/PictureWatermark.h"
#include "ui/playback/WatermarkLook.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <gtest/gtest.h>

using namespace qk;

namespace {

const QString number = QStringLiteral("123456");

int pixels(const QFont& font)
{
    return QFontInfo(font).pixelSize();
}

// Whatever the name and the picture, the number is whole and the text stays inside the picture.
void expectNumberWholeInside(const ui::WatermarkLook& look, int pictureWidth)
{
    EXPECT_TRUE(look.text.startsWith(number + u',')) << look.text.left(20).toStdString();
    EXPECT_LE(look.size.width(), pictureWidth - 2 * ui::watermark::marginPx);
    EXPECT_EQ(look.size.width(), QFontMetrics(look.font).horizontalAdvance(look.text));
}

TEST(WatermarkLookTest, TheNumberIsAlwaysWholeTheNameGivesWayFirst)
{
    const int base = pixels(ui::watermark::baseFont());
    const QString longName = QString(45, QChar(u'明'));
    const QString endless = QString(3000, QChar(u'明'));
    struct Row {
        const char* what;
        QString name;
        int pictureWidth;
        bool fullText;
        bool smaller;
    };
    const Row rows[] = {
        {"a usual name in a maximised player", QStringLiteral(u"王小明"), 1366, true, false},
        {"a login reply without a name", QString(), 1366, true, false},
        {"a 45-character name shrinks before it is cut", longName, 1366, true, true},
        {"a 45-character name in a small window is cut", longName, 700, false, true},
        {"a 3000-character name", endless, 1366, false, true},
        {"a picture narrower than the number at the smallest size", endless, 90, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const ui::WatermarkLook look = ui::watermarkLookFor(number, row.name, row.pictureWidth);
        expectNumberWholeInside(look, row.pictureWidth);
        EXPECT_EQ(look.text == number + u',' + row.name, row.fullText);
        EXPECT_EQ(look.text.endsWith(QStringLiteral(u"…")), !row.fullText);
        EXPECT_EQ(pixels(look.font) < base, row.smaller);
        if (!row.smaller) {
            EXPECT_EQ(look.size.height(), ui::watermark::heightPx);
        }
        EXPECT_GE(look.size.height(), QFontMetrics(look.font).ascent());
    }
    // Cut, the name keeps the smallest legible size rather than shrinking away.
    EXPECT_EQ(pixels(ui::watermarkLookFor(number, endless, 1366).font), ui::watermark::smallestPixelSize);
    EXPECT_LT(pixels(ui::watermarkLookFor(number, endless, 90).font), ui::watermark::smallestPixelSize);
}

TEST(WatermarkLookTest, ANameFromTheServerStaysOnOneLine)
{
    const ui::WatermarkLook look = ui::watermarkLookFor(number, QStringLiteral("王\n小\t明\u2028"), 1366);
    EXPECT_EQ(look.text, QStringLiteral(u"123456,王 小 明 "));
}

TEST(WatermarkPlaceTest, WandersAsItAlwaysDidAndStaysInsideThePicture)
{
    struct Row {
        QSize picture, block;
        double r1, r2;
        QPoint expected;
    };
    const Row rows[] = {
        // 1000 twips (66 px) in from the left, 300 twips (20 px) down, plus up to 80 % of the room.
        {{1280, 720}, {500, 70}, 0, 0, {66, 20}},
        {{1280, 720}, {500, 70}, 0.5, 0.5, {378, 280}},
        {{1280, 720}, {500, 70}, 0.9999999, 0.9999999, {690, 539}},
        // Where the old rule would leave the picture, the block stops at its edges.
        {{400, 100}, {380, 70}, 0.9999999, 0.9999999, {20, 30}},
        {{300, 50}, {380, 70}, 0.5, 0.5, {0, 0}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(ui::watermarkPlace(row.picture, row.block, row.r1, row.r2), row.expected)
            << row.picture.width() << "x" << row.picture.height() << " r " << row.r1;
    }
}

TEST(WatermarkPlaceTest, KeepsToTheVideoBetweenItsBands)
{
    EXPECT_EQ(ui::videoArea({1906, 1053}, {640, 360}), QRect(17, 0, 1872, 1053));
    EXPECT_EQ(ui::videoArea({800, 800}, {640, 360}), QRect(0, 175, 800, 450));
    EXPECT_EQ(ui::videoArea({800, 600}, {}), QRect(0, 0, 800, 600)); // not known yet: the whole picture
}

TEST(PictureWatermarkTest, FollowsThePictureItIsDrawnIn)
{
    QWidget picture;
    picture.resize(1366, 700);
    picture.show();
    ui::PictureWatermark mark(picture);
    mark.setCaption(number, QString(45, QChar(u'明')));
    mark.moveTo(0.9999999, 0.9999999);
    const int wide = mark.width();

    // The student makes the window small: the text fits the smaller picture and stays inside it.
    picture.resize(500, 300);
    EXPECT_LT(mark.width(), wide);
    EXPECT_TRUE(picture.rect().contains(mark.geometry()));
    EXPECT_TRUE(mark.shownText().startsWith(number + u','));
    EXPECT_EQ(mark.pos(), ui::watermarkPlace(picture.size(), mark.size(), 0.9999999, 0.9999999));

    // Once the video's size is known, text and place keep to the video between its bands.
    mark.setVideoSize({640, 360});
    const QRect video(0, 9, 500, 281);
    EXPECT_EQ(mark.videoArea(), video);
    EXPECT_TRUE(video.contains(mark.geometry()));
}

} // namespace
