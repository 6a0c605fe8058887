#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

namespace qk::ui {

// The windows name the Windows Traditional Chinese fonts; on other systems Qt substitutes the
// installed CJK families for them, so the names in the code stay those of the target system.
void installFontSubstitutions();

// What stands in for 新細明體, in the order Qt tries them for each character.
QStringList mingSubstitutes();

// A font by its Windows family name and point size.
QFont windowsFont(const QString& family, double pointSize, bool bold = false, bool underline = false);

inline QString kaiFamily()
{
    return QStringLiteral("標楷體");
}
inline QString mingFamily()
{
    return QStringLiteral("新細明體");
}
inline QString jhengHeiFamily()
{
    return QStringLiteral("微軟正黑體");
}

} // namespace qk::ui
