/*
 * Builds a review sheet from files already written to a folder. Each catalogue asset is read back
 * from disk, scaled for viewing and placed in rows under a caption giving its name, the size read
 * back and the format the reader detected. Below the rows come two 1100x620 mock-ups of the
 * window, with the login panel and then the class panel, put together from the same files.
 * contactSheet lays out in two passes: it first works out every position and the total height,
 * then makes the sheet and paints the scenes and thumbnails onto it.
 */
#include "assets/generator/ContactSheet.h"

#include "assets/generator/Catalogue.h"
#include "assets/generator/Drawing.h"
#include "assets/generator/Theme.h"

#include <QDir>
#include <QImageReader>

namespace qk::assets {

namespace {

QImage read(const QString& folder, const char* name)
{
    // A missing or unreadable file gives a null QImage rather than an error.
    return QImage(QDir(folder).filePath(QString::fromLatin1(name)));
}

// The common skin's window with one panel, placed by the main window's design positions
// (pixels) and resize rules, to judge the pictures together rather than one by one.
QImage scene(const QString& folder, bool classPanel)
{
    const QSize window(1100, 620);
    // The background is stretched to exactly 1100x620, whatever its shape. That height matches the
    // 620 that contactSheet reserves for each scene.
    QImage image = read(folder, "PicCommon.jpg").scaled(window, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QPainter p(&image);
    const QImage card = read(folder, "PicBoxCommon.jpg");
    // Offsets given to at are relative to the panel's top-left corner o.
    const auto at = [&p](QPoint origin, int x, int y, const QImage& picture) {
        p.drawImage(origin + QPoint(x, y), picture);
    };
    if (!classPanel) {
        // The 337x305 login panel is centred, which puts o at (381, 157) with integer division.
        // Only that top-left part of the card stock is drawn.
        const QPoint o((window.width() - 337) / 2, (window.height() - 305) / 2);
        p.drawImage(o, card, QRect(0, 0, 337, 305));
        at(o, 3, 0, read(folder, "imgLoginHelp.gif"));
        at(o, 3, 89, read(folder, "imgLoginSN.gif"));
        // The 310x79 box picture is cropped to its top-left 265x57 for each field.
        at(o, 63, 80, read(folder, "imgLoginBoxCommon.bmp").copy(0, 0, 265, 57));
        at(o, 3, 151, read(folder, "imgLoginPass.gif"));
        at(o, 63, 140, read(folder, "imgLoginBoxCommon.bmp").copy(0, 0, 265, 57));
        at(o, 3, 216, read(folder, "cmdOK.gif"));
        at(o, 251, 208, read(folder, "imgClearUp.gif"));
        p.setFont(QFont(QStringLiteral("AR PL UKai TW"), 20, QFont::Bold));
        p.setPen(QColor(0, 0, 192));
        // A sample entry is drawn inside the first field, 16 px in and 30 px down, to judge text
        // over the frame.
        p.drawText(o + QPoint(63 + 16, 80 + 30), QStringLiteral("A123456"));
    } else {
        // The 844x438 panel is moved 100 px left of centre, and a height of 458 is used for
        // centring, so o is (28, 81).
        const QPoint o((window.width() - 844) / 2 - 100, (window.height() - 438 - 20) / 2);
        p.drawImage(o, card, QRect(0, 0, 844, 438));
        at(o, 48, 19, read(folder, "imgGroupName.gif"));
        at(o, 0, 64, read(folder, "line.gif"));
        at(o, 48, 77, read(folder, "imgWeekName.gif"));
        at(o, 656, 76, read(folder, "imgGoBig.gif"));
        at(o, 0, 112, read(folder, "line.gif"));
        // Each of the five rows shows a different state picture, in this order.
        const char* states[] = {"imgGoUp.gif", "lblNotLack.gif", "imgGoDown.gif", "lblCannot.gif", "lblNotUpload.gif"};
        p.setFont(QFont(QStringLiteral("AR PL UKai TW"), 20));
        // Rows are 48 px apart. Row r has its text baseline at 148 + 48r, its state picture at 123
        // + 48r and its divider at 160 + 48r, so the last divider sits at 352, just above the page
        // buttons at 368.
        for (int row = 0; row < 5; ++row) {
            p.setPen(QColor(255, 0, 0));
            p.drawText(o + QPoint(56, 148 + row * 48), QStringLiteral("第%1週 複習課").arg(row + 1));
            at(o, 663, 123 + row * 48, read(folder, states[row]));
            at(o, 0, 160 + row * 48, read(folder, "line.gif"));
        }
        at(o, 32, 368, read(folder, "cmdPrevious.gif"));
        at(o, 208, 368, read(folder, "cmdNext.gif"));
        at(o, 605, 380, read(folder, "imgShowOK.gif"));
    }
    // anchorLeft is 889, so the logout button lands at (912, 384) and the back button at (922,
    // 458).
    const int anchorLeft = window.width() - 251 + 40;
    p.drawImage(anchorLeft + 23, int(window.height() * 0.62), read(folder, "imgLogoutUp.gif"));
    p.drawImage(anchorLeft + 33, int(window.height() * 0.74), read(folder, "imgPreviousUp.gif"));
    return image;
}

} // namespace

QImage contactSheet(const QString& folder)
{
    constexpr int sheetWidth = 1400;
    constexpr int gap = 12;
    constexpr int label = 16;
    constexpr int maxThumb = 440;  // the big backgrounds are shown scaled down
    constexpr int maxZoomed = 340; // and the small pictures enlarged

    struct Placed {
        QImage image;
        QString caption;
        QPoint at;
    };
    std::vector<Placed> placed;
    int x = gap;
    int y = gap;
    int rowHeight = 0;
    for (const Asset& asset : catalogue()) {
        // A QImageReader is used rather than a QImage constructor so that the detected format name
        // can go into the caption.
        QImageReader reader(QDir(folder).filePath(asset.name));
        QImage image = reader.read();
        // The caption records the size as read from disk, before any scaling for the sheet.
        const QString caption = QStringLiteral("%1 %2x%3 %4")
                                    .arg(asset.name)
                                    .arg(image.width())
                                    .arg(image.height())
                                    .arg(QString::fromLatin1(reader.format()));
        // Pictures wider than 440 px are scaled down to 440, and those at most 340 px wide are
        // doubled, for example 310 to 620. Widths from 341 to 440 stay as they are.
        if (image.width() > maxThumb)
            image = image.scaledToWidth(maxThumb, Qt::SmoothTransformation);
        else if (image.width() <= maxZoomed)
            image = image.scaled(image.size() * 2); // small pictures doubled, pixel for pixel
        // Each slot is at least 150 px wide, so a doubled 28 px button still leaves room for its
        // caption.
        const int w = qMax(image.width(), 150);
        // A new row starts when the slot would pass x 1388. The row's height is its tallest
        // picture plus the 16 px label strip.
        if (x + w > sheetWidth - gap) {
            x = gap;
            y += rowHeight + gap;
            rowHeight = 0;
        }
        placed.push_back({image, caption, QPoint(x, y)});
        x += w + gap;
        rowHeight = qMax(rowHeight, image.height() + label);
    }
    const int scenesTop = y + rowHeight + gap;
    // Space is reserved for both scenes, each 620 px tall, with a 12 px gap after each.
    QImage sheet = canvas(QSize(sheetWidth, scenesTop + 2 * (620 + gap)), QColor(200, 200, 200));
    QPainter p(&sheet);
    p.drawImage(gap, scenesTop, scene(folder, false));
    p.drawImage(gap, scenesTop + 620 + gap, scene(folder, true));
    // A paper-coloured strip behind each picture shows how transparent edges sit on a panel.
    for (const Placed& item : placed) {
        // The fill uses the scaled picture's size, so the paper shows through exactly where the
        // picture is transparent.
        p.fillRect(QRect(item.at + QPoint(0, label), item.image.size()), theme::paper);
        p.drawImage(item.at + QPoint(0, label), item.image);
        p.setPen(Qt::black);
        p.setFont(QFont(QStringLiteral("DejaVu Sans"), 7));
        // The caption sits in the 16 px strip above its picture.
        p.drawText(QRect(item.at, QSize(300, label)), Qt::AlignLeft | Qt::AlignVCenter, item.caption);
    }
    return sheet;
}

} // namespace qk::assets
