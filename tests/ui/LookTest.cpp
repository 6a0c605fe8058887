// How the main window and the help over it are drawn where the design leaves room to choose.
#include "MainWindowFixture.h"

#include "ui/help/FrmHelpWMP.h"

#include <QLabel>
#include <QtTest/QTest>

namespace qk::test {
namespace {

using LookTest = MainWindowFixture;

int distance(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

// The background picture ends above the client area's bottom; the band under it continues the
// picture's colour rather than the window's white.
TEST_F(LookTest, BandBelowTheBackgroundContinuesIt)
{
    for (const QString& custCode : {QStringLiteral("L059"), QStringLiteral("L028")}) {
        SCOPED_TRACE(custCode.toStdString());
        ui::FrmMain& main = makeWindow(custCode);
        main.resize(1280, 800);
        main.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
        const QPixmap picture = main.clientArea()->picture();
        ASSERT_LT(picture.height(), main.clientArea()->height());

        const QImage drawn = main.clientArea()->grab().toImage();
        const QImage pictureImage = picture.toImage();
        for (const int x : {5, 640, 1270}) {
            const QColor edge = pictureImage.pixelColor(x, picture.height() - 1);
            const QColor band = drawn.pixelColor(x, main.clientArea()->height() - 2);
            EXPECT_LT(distance(edge, band), 60) << x;
            EXPECT_NE(band, QColor(Qt::white)) << x;
        }
    }
}

// "然後打底下的客服電話" sends the student to a telephone number below it: over the main window the
// Media Player help shows the edition's contact line there, between that line and the note.
TEST_F(LookTest, MediaPlayerHelpShowsTheContactLineItPointsTo)
{
    ui::FrmMain& main = makeWindow();
    const Edition edition = sampleEdition();
    main.Form_Load(edition);
    ui::FrmHelpWMP help(&main, state.edition.contactLine);
    const auto* contact = help.findChild<QLabel*>(QStringLiteral("lblContact"));
    ASSERT_NE(contact, nullptr);
    EXPECT_EQ(contact->text(), edition.contactLine);
    const auto* above = help.findChild<QLabel*>(QStringLiteral("Label2"));
    const auto* below = help.findChild<QLabel*>(QStringLiteral("Label5"));
    EXPECT_EQ(contact->x(), above->x());
    EXPECT_GE(contact->y(), above->geometry().bottom());
    EXPECT_LT(contact->geometry().bottom(), below->y());
    EXPECT_LE(contact->geometry().right(), help.width());

    ui::FrmHelpWMP alone;
    EXPECT_EQ(alone.findChild<QLabel*>(QStringLiteral("lblContact")), nullptr);
}

} // namespace
} // namespace qk::test
