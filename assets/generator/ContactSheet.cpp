#include "assets/generator/ContactSheet.h"

#include "assets/generator/Catalogue.h"
#include "assets/generator/Drawing.h"
#include "assets/generator/Theme.h"

#include <QDir>
#include <QImageReader>

namespace qk::assets {

QImage contactSheet(const QString& folder)
{
    constexpr int sheetWidth = 1400;
    constexpr int gap = 12;
    constexpr int label = 16;
    constexpr int maxThumb = 440; // the big backgrounds are shown scaled down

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
        QImageReader reader(QDir(folder).filePath(asset.name));
        QImage image = reader.read();
        const QString caption = QStringLiteral("%1 %2x%3 %4")
                                    .arg(asset.name)
                                    .arg(image.width())
                                    .arg(image.height())
                                    .arg(QString::fromLatin1(reader.format()));
        if (image.width() > maxThumb)
            image = image.scaledToWidth(maxThumb, Qt::SmoothTransformation);
        const int w = qMax(image.width(), 150);
        if (x + w > sheetWidth - gap) {
            x = gap;
            y += rowHeight + gap;
            rowHeight = 0;
        }
        placed.push_back({image, caption, QPoint(x, y)});
        x += w + gap;
        rowHeight = qMax(rowHeight, image.height() + label);
    }
    QImage sheet = canvas(QSize(sheetWidth, y + rowHeight + gap), QColor(200, 200, 200));
    QPainter p(&sheet);
    // A paper-coloured strip behind each picture shows how transparent edges sit on a panel.
    for (const Placed& item : placed) {
        p.fillRect(QRect(item.at + QPoint(0, label), item.image.size()), theme::paper);
        p.drawImage(item.at + QPoint(0, label), item.image);
        p.setPen(Qt::black);
        p.setFont(QFont(QStringLiteral("DejaVu Sans"), 7));
        p.drawText(QRect(item.at, QSize(300, label)), Qt::AlignLeft | Qt::AlignVCenter, item.caption);
    }
    return sheet;
}

} // namespace qk::assets
