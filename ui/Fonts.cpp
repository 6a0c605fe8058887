#include "ui/Fonts.h"

namespace qk::ui {

void installFontSubstitutions()
{
    QFont::insertSubstitution(kaiFamily(), QStringLiteral("AR PL UKai TW"));
    QFont::insertSubstitution(mingFamily(), QStringLiteral("AR PL UMing TW"));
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
