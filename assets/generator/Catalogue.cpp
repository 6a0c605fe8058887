/*
 * Lists every picture the generator makes, each with a file name, a pixel size, a file kind, a
 * matte colour and a drawing function, and writes a single asset to disk. catalogue() builds the
 * list on its first call through a function-local static and hands back that same vector after
 * that. writeAsset draws the asset at its listed size and refuses a drawing of any other size. It
 * then encodes GIFs with encodeGif and other kinds through QImageWriter, after flattening JPEG and
 * BMP onto the matte. Output goes through a QSaveFile, so the target file is replaced only when
 * commit succeeds.
 */
#include "assets/generator/Catalogue.h"

#include "assets/generator/GifWriter.h"
#include "assets/generator/Pictures.h"
#include "assets/generator/Theme.h"

#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QSaveFile>

namespace qk::assets {

namespace {

using namespace qk::assets::pictures;
// This is the default matte for GIFs, the colour their soft edges are blended onto.
const QColor panel = theme::paper;
using theme::white;

// The big buttons at the right edge sit on the window background, not on a panel.
const QColor windowMatte(222, 238, 242);

// The matte defaults to the panel colour. Pictures that sit on the window background or on white
// pass their own matte.
Asset gif(const char* name, int w, int h, std::function<QImage(QSize)> draw, QColor matte = panel)
{
    return {QString::fromLatin1(name), QSize(w, h), Kind::Gif, matte, std::move(draw)};
}

// Non-GIF assets always get a white matte, which writeAsset uses when it flattens a JPEG or
// bitmap.
Asset other(const char* name, int w, int h, Kind kind, std::function<QImage(QSize)> draw)
{
    return {QString::fromLatin1(name), QSize(w, h), kind, white, std::move(draw)};
}

// The text is copied into the closure because the lambda is kept in the static catalogue long
// after the argument is gone.
auto captionOf(const QString& text)
{
    return [text](QSize s) { return caption(s, text); };
}

// Each size here is the only place that picture's size is set. writeAsset compares the drawing
// against it, and the list order is also the order of the contact sheet.
std::vector<Asset> build()
{
    return {
        // Main window widgets
        gif("imgLoginHelp.gif", 310, 70, loginHelp),
        gif("imgLoginSN.gif", 65, 33, captionOf(QStringLiteral("學號"))),
        gif("imgLoginPass.gif", 65, 33, captionOf(QStringLiteral("密碼"))),
        other("loginFieldFrame.bmp", 252, 46, Kind::Bmp, [](QSize s) { return fieldFrame(s, panel); }),
        gif("fraError.gif", 330, 91, errorBanner),
        gif("cmdOK.gif", 225, 76, loginButton),
        gif("imgGroupName.gif", 124, 33, captionOf(QStringLiteral("班級"))),
        gif("imgWeekName.gif", 124, 33, captionOf(QStringLiteral("課程"))),
        gif("imgGoBig.gif", 124, 33, captionOf(QStringLiteral("補課"))),
        gif("line.gif", 825, 5, rule),
        gif("lblCannot.gif", 108, 26, [](QSize s) { return statusMark(s, Mark::Cannot); }),
        gif("lblNotLack.gif", 108, 26, [](QSize s) { return statusMark(s, Mark::NotLack); }),
        gif("lblNotUpload.gif", 108, 26, [](QSize s) { return statusMark(s, Mark::NotUpload); }),
        gif("cmdPrevious.gif", 155, 57, [](QSize s) { return pageButton(s, QStringLiteral("上一頁"), false); }),
        gif("cmdNext.gif", 155, 57, [](QSize s) { return pageButton(s, QStringLiteral("下一頁"), true); }),
        gif("imgShowOK.gif", 250, 30, checkCaption),
        gif("imgDisk.gif", 131, 41, diskButton),
        gif("lblMain.gif", 251, 93, anchorCard, windowMatte),
        gif("cmdSMSClose.gif", 28, 28, closeButton, white),
        // Picture store
        other("PicL001.jpg", 1262, 717, Kind::Jpeg, [](QSize s) { return background(s, Edition::L001); }),
        other("PicL028.jpg", 1912, 1075, Kind::Jpeg, [](QSize s) { return background(s, Edition::L028); }),
        other("PicL033.jpg", 1975, 926, Kind::Jpeg, [](QSize s) { return background(s, Edition::L033); }),
        other("PicCommon.jpg", 1262, 717, Kind::Jpeg, [](QSize s) { return background(s, Edition::Common); }),
        other("PicBoxCommon.jpg", 1336, 1020, Kind::Jpeg, cardStock),
        other("imgLoginBoxCommon.bmp", 310, 79, Kind::Bmp, [](QSize s) { return fieldFrame(s, theme::paper); }),
        other("imgLoginBoxWhite.jpg", 362, 97, Kind::Jpeg, [](QSize s) { return fieldFrame(s, white); }),
        gif("imgGoUp.gif", 108, 26, [](QSize s) { return watchButton(s, watchLook(), false); }),
        gif("imgGoDown.gif", 107, 28, [](QSize s) { return watchButton(s, watchLook(), true); }),
        gif(
            "imgGoUp_L028.gif", 108, 26, [](QSize s) { return watchButton(s, watchLookL028(), false); }, white),
        gif(
            "imgGoDown_L028.gif", 108, 26, [](QSize s) { return watchButton(s, watchLookL028(), true); }, white),
        other("imgBigL028.jpg", 133, 36, Kind::Jpeg, bigCaptionL028),
        gif(
            "imgLogoutUp.gif", 251, 92, [](QSize s) { return logoutButton(s, false); }, windowMatte),
        gif(
            "imgLogoutDown.gif", 251, 92, [](QSize s) { return logoutButton(s, true); }, windowMatte),
        gif(
            "imgPreviousUp.gif", 265, 117, [](QSize s) { return backButton(s, false); }, windowMatte),
        gif(
            "imgPreviousDown.gif", 265, 117, [](QSize s) { return backButton(s, true); }, windowMatte),
        gif("imgClearUp.gif", 76, 81, [](QSize s) { return clearButton(s, false); }),
        gif("imgClearDown.gif", 76, 77, [](QSize s) { return clearButton(s, true); }),
        // Icon and pointer
        other("QuenlorKelvane.png", 32, 32, Kind::Png, programIcon),
        other("QuenlorKelvane.ico", 32, 32, Kind::Ico, programIcon),
        other("linkCursor.png", 32, 32, Kind::Png, linkCursor),
    };
}

// Gif leaves the switch and falls to the final return, as does any value outside the enum.
// writeAsset never asks for Gif here, because GIFs go through encodeGif instead.
const char* formatOf(Kind kind)
{
    switch (kind) {
    case Kind::Jpeg:
        return "jpeg";
    case Kind::Bmp:
        return "bmp";
    case Kind::Png:
        return "png";
    case Kind::Ico:
        return "ico";
    case Kind::Gif:
        break;
    }
    return "gif";
}

} // namespace

const std::vector<Asset>& catalogue()
{
    // The list is built once, on the first call, and every later call gets the same object.
    static const std::vector<Asset> assets = build();
    return assets;
}

bool writeAsset(const Asset& asset, const QString& folder, QString* error)
{
    // The picture is drawn again on every write, since nothing is cached.
    QImage image = asset.draw(asset.size);
    if (image.size() != asset.size) {
        *error = QStringLiteral("%1 was drawn at the wrong size").arg(asset.name);
        return false;
    }
    // Until commit, the data goes to a temporary file, and an early return leaves any existing
    // file untouched.
    QSaveFile file(QDir(folder).filePath(asset.name));
    if (!file.open(QIODevice::WriteOnly)) {
        *error = QStringLiteral("%1: %2").arg(file.fileName(), file.errorString());
        return false;
    }
    if (asset.kind == Kind::Gif) {
        GifOptions options;
        options.matte = asset.matte;
        file.write(encodeGif(image, options));
    } else {
        // JPEG and bitmap have no transparency: flatten onto the matte first.
        if (asset.kind == Kind::Jpeg || asset.kind == Kind::Bmp) {
            // With the painter's default composition, half-transparent pixels blend onto the
            // matte. The temporary painter ends at the end of the statement, so painting is
            // finished before the copy on the next line.
            QImage flat(image.size(), QImage::Format_RGB32);
            flat.fill(asset.matte);
            QPainter(&flat).drawImage(0, 0, image);
            image = flat;
        }
        QImageWriter writer(&file, formatOf(asset.kind));
        if (asset.kind == Kind::Jpeg)
            writer.setQuality(90);
        if (!writer.write(image)) {
            *error = QStringLiteral("%1: %2").arg(asset.name, writer.errorString());
            // Cancelling the save file stops the later commit from replacing the target with a
            // partial file.
            file.cancelWriting();
            return false;
        }
    }
    // commit also fails if any earlier write to the file failed, so a failed GIF write is reported
    // here.
    if (!file.commit()) {
        *error = QStringLiteral("%1: %2").arg(file.fileName(), file.errorString());
        return false;
    }
    return true;
}

} // namespace qk::assets
