// The Windows fonts the windows name are mapped to installed faces: Chinese must come from the
// mapped Chinese face, Latin letters and digits must be proportional as on Windows.
#include "ui/Fonts.h"

#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>
#include <gtest/gtest.h>

namespace qk::test {
namespace {

struct FaceCase {
    QString family;
    QString chineseFace;
};

// The family that draws each character of a one-line text.
QString faceOf(const QFont& font, const QString& text, QChar which)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const int at = int(text.indexOf(which));
    for (const QGlyphRun& run : layout.glyphRuns(at, 1))
        return run.rawFont().familyName();
    return {};
}

qreal advanceOf(const QFont& font, const QString& text)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    return line.naturalTextWidth();
}

TEST(FontSubstitution, ChineseFromTheMappedFaceLatinProportional)
{
    ui::installFontSubstitutions();
    const FaceCase cases[] = {
        {ui::mingFamily(), QStringLiteral("AR PL UMing TW")},
        {ui::jhengHeiFamily(), QStringLiteral("Noto Sans CJK TC")},
        {ui::kaiFamily(), QStringLiteral("AR PL UKai TW")},
    };
    for (const FaceCase& c : cases) {
        SCOPED_TRACE(c.family.toStdString());
        const QFont font = ui::windowsFont(c.family, 9);
        const QString text = QStringLiteral("版本: 1.1.0 客服");
        EXPECT_TRUE(faceOf(font, text, u'版').startsWith(c.chineseFace, Qt::CaseInsensitive))
            << faceOf(font, text, u'版').toStdString();
        EXPECT_TRUE(faceOf(font, text, u'客').startsWith(c.chineseFace, Qt::CaseInsensitive));
        if (c.family == ui::kaiFamily())
            continue; // the Windows Kai face has fixed-width Latin itself
        EXPECT_LT(advanceOf(font, QStringLiteral("iiii")), 0.7 * advanceOf(font, QStringLiteral("WWWW")))
            << faceOf(font, text, u'1').toStdString();
    }
}

} // namespace
} // namespace qk::test
