/*
 * Maps each Face to a font family name and builds a QFont of that family at a pixel size, unhinted
 * and preferring antialiasing.
 */
#include "assets/generator/Theme.h"

namespace qk::assets::theme {

QString familyOf(Face face)
{
    switch (face) {
    case Face::Kai:
        return QStringLiteral("AR PL UKai TW");
    case Face::Ming:
        return QStringLiteral("AR PL UMing TW");
    case Face::Hei:
        return QStringLiteral("Noto Sans CJK TC");
    }
    // Reached only for a value outside the three listed faces.
    return {};
}

QFont font(Face face, int pixelSize, bool bold)
{
    QFont f(familyOf(face));
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

} // namespace qk::assets::theme
