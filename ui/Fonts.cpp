#include "ui/Fonts.h"

namespace qk::ui {

QStringList mingSubstitutes()
{
    // UMing's own Latin letters and digits are fixed-width, unlike those of the Windows face it
    // stands in for. A proportional serif goes first: it has no Chinese glyphs, so Qt takes every
    // Chinese character from UMing and only the Latin text from the serif.
    return {QStringLiteral("Nimbus Roman"), QStringLiteral("DejaVu Serif"), QStringLiteral("AR PL UMing TW")};
}

void installFontSubstitutions()
{
    QFont::insertSubstitution(kaiFamily(), QStringLiteral("AR PL UKai TW"));
    QFont::insertSubstitutions(mingFamily(), mingSubstitutes());
    QFont::insertSubstitution(jhengHeiFamily(), QStringLiteral("Noto Sans CJK TC"));
}

QFont windowsFont(const QString& family, double pointSize, bool bold, bool underline)
{
    QFont font(family);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    font.setUnderline(underline);
    return font;
}

} // namespace qk::ui
