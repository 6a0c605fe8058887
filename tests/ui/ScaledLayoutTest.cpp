// The main window on laptop and desktop screens at the system's text scaling: Qt's scale factor
// leaves the program a smaller screen in its own pixels, and the design must still be seen whole.
#include "MainWindowFixture.h"

#include "ui/main/FrmMainResize.h"

#include <QAbstractScrollArea>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <cmath>

namespace qk::test {
namespace {

struct ScreenCase {
    QSize screen; // device pixels
    double scaleFactor;
    QMargins frame; // around the client area of the maximised window
};

// The taskbar of a Windows laptop, in the program's own pixels (it scales with the system).
constexpr int kTaskbar = 40;
const QMargins kNoFrame;
const QMargins kWindowsTitle(0, 31, 0, 0);

std::vector<ScreenCase> screenCases()
{
    std::vector<ScreenCase> cases;
    for (QSize screen : {QSize(1366, 768), QSize(1920, 1080)})
        for (double factor : {1.25, 1.5, 1.75, 2.0})
            for (QMargins frame : {kNoFrame, kWindowsTitle})
                cases.push_back({screen, factor, frame});
    // A restored window dragged small on a screen at 100 %.
    cases.push_back({QSize(800, 640), 1.0, kNoFrame});
    return cases;
}

// The maximised window covers the free area, which Qt gives in the program's own pixels.
QRect outerFor(const ScreenCase& c)
{
    const QSize logical(static_cast<int>(std::floor(c.screen.width() / c.scaleFactor)),
                        static_cast<int>(std::floor(c.screen.height() / c.scaleFactor)) - kTaskbar);
    return {QPoint(0, 0), logical};
}

QRect inClient(const QWidget* widget, const ui::FrmMain& main)
{
    return QRect(widget->mapTo(main.clientArea(), QPoint(0, 0)), widget->size());
}

class ScaledLayoutTest : public MainWindowFixture, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(ScaledLayoutTest, EveryPanelIsWhollyInsideTheClientAreaAndClearOfTheButtons)
{
    const ScreenCase& c = GetParam();
    ui::FrmMain& main = makeWindow();
    main.CreateLessonRows();
    const QRect outer = outerFor(c);
    main.resizeStep(outer, c.frame);
    const QRect client(QPoint(0, 0), outer.size().shrunkBy(c.frame));

    const QRect logOut = main.lblLogOut()->geometry();
    const QRect previous = main.lblPrevious()->geometry();
    const QRect status = main.picStatus().geometry();
    EXPECT_FALSE(logOut.intersects(previous)) << "登出 " << logOut.bottom() << ", 回上一頁 " << previous.top();
    EXPECT_LT(previous.bottom(), status.top());
    EXPECT_GE(logOut.top(), 0);
    EXPECT_TRUE(client.contains(status)) << status.bottom() << " > " << client.bottom();

    for (const QWidget* panel :
         {static_cast<const QWidget*>(&main.picLogin()), static_cast<const QWidget*>(&main.picClass()),
          static_cast<const QWidget*>(&main.picDisk())}) {
        const QRect place = panel->geometry();
        SCOPED_TRACE(panel->objectName().toStdString());
        EXPECT_TRUE(client.contains(place)) << place.x() << "," << place.y() << " " << place.width() << "x"
                                            << place.height() << " in " << client.width() << "x" << client.height();
        EXPECT_LT(place.bottom(), status.top());
        EXPECT_FALSE(place.intersects(logOut));
        EXPECT_FALSE(place.intersects(previous));
    }
    // What the issue saw: the last rows' watch buttons under 登出, the page buttons off the screen.
    const ui::ClassPanel& classes = main.picClass();
    for (int row = 0; row < classes.rowCount(); ++row)
        EXPECT_FALSE(inClient(classes.lblGoSee(row), main).intersects(logOut)) << "row " << row;
    EXPECT_TRUE(client.contains(inClient(classes.cmdPrevious(), main)));
    EXPECT_TRUE(client.contains(inClient(classes.cmdNext(), main)));
}

INSTANTIATE_TEST_SUITE_P(ScreensAndScaleFactors, ScaledLayoutTest, ::testing::ValuesIn(screenCases()),
                         [](const ::testing::TestParamInfo<ScreenCase>& info) {
                             const ScreenCase& c = info.param;
                             return std::to_string(c.screen.width()) + "x" + std::to_string(c.screen.height()) +
                                    "_at_" + std::to_string(static_cast<int>(c.scaleFactor * 100)) +
                                    (c.frame.isNull() ? "_frameless" : "_titled");
                         });

using DesignScaleTest = MainWindowFixture;

// The widgets the design places; a drop-down's list and a field's editor are placed by their owners.
QList<QWidget*> designWidgets(const ui::FrmMain& main)
{
    const auto ownedByAControl = [&main](const QWidget* widget) {
        for (const QWidget* up = widget; up != main.clientArea(); up = up->parentWidget())
            if (up->isWindow() || qobject_cast<const QComboBox*>(up->parentWidget()) ||
                qobject_cast<const QAbstractScrollArea*>(up->parentWidget()) ||
                qobject_cast<const QLineEdit*>(up->parentWidget()))
                return true;
        return false;
    };
    QList<QWidget*> widgets;
    for (QWidget* widget : main.clientArea()->findChildren<QWidget*>())
        if (!ownedByAControl(widget))
            widgets.append(widget);
    return widgets;
}

TEST_F(DesignScaleTest, TheWholeDesignShrinksByOneFactorAndComesBackExactly)
{
    ui::FrmMain& main = makeWindow();
    main.CreateLessonRows();
    main.resizeStep(QRect(0, 0, 1920, 1080));
    const QList<QWidget*> widgets = designWidgets(main);
    QList<QRect> places;
    QList<double> points;
    for (const QWidget* widget : widgets) {
        places.append(widget->geometry());
        points.append(widget->font().pointSizeF());
    }
    const QSize classPanel = main.picClass().size();
    const QSize goSee = main.picClass().lblGoSee(4)->size();

    // 1366 x 768 at 200 %, several steps down and back, as a live resize goes.
    for (const QSize outer : {QSize(800, 500), QSize(683, 344), QSize(700, 400)})
        main.resizeStep(QRect(QPoint(0, 0), outer));
    const double scale = ui::designScaleFor(QSize(700, 400));
    ASSERT_LT(scale, 0.75);
    EXPECT_NEAR(main.picClass().width(), classPanel.width() * scale, 1.0);
    EXPECT_NEAR(main.picClass().height(), classPanel.height() * scale, 1.0);
    // Pictures and fonts shrink with the places.
    EXPECT_NEAR(main.picClass().lblGoSee(4)->width(), goSee.width() * scale, 1.0);
    EXPECT_NEAR(main.picClass().lblGoSee(4)->pixmap().deviceIndependentSize().width(), goSee.width() * scale, 1.0);
    EXPECT_NEAR(main.picDisk().lblDisk(0)->font().pointSizeF(), 20.25 * scale, 0.01);
    EXPECT_NEAR(main.picLogin().txtSN()->font().pointSizeF(), 20.25 * scale, 0.01);

    main.resizeStep(QRect(0, 0, 1920, 1080));
    for (int i = 0; i < widgets.size(); ++i) {
        const QString name = widgets[i]->objectName();
        if (name == u"picStatus" || name == u"picStatus1" || name == u"Picture2" || name == u"picPlayer")
            continue; // stretched with the window by the rules
        EXPECT_EQ(widgets[i]->geometry(), places[i]) << name.toStdString();
        EXPECT_EQ(widgets[i]->font().pointSizeF(), points[i]) << name.toStdString();
    }
}

TEST_F(DesignScaleTest, WhatIsSetWhileSmallIsKeptAtTheScaleItWasSetAt)
{
    ui::FrmMain& main = makeWindow();
    main.resizeStep(QRect(0, 0, 683, 344));
    const double scale = ui::designScaleFor(QSize(683, 344));
    // Rows made after the design shrank follow row 0 at the shrunk pitch (720 twips).
    main.CreateLessonRows();
    const ui::ClassPanel& classes = main.picClass();
    EXPECT_NEAR(classes.lblGoSee(4)->y() - classes.lblGoSee(0)->y(), 4 * 48 * scale, 1.0);

    // A pressed picture shows at the design's scale, and the released one too.
    ui::PictureButton* logOut = main.lblLogOut();
    QTest::mousePress(logOut, Qt::LeftButton, {}, QPoint(100, 40));
    EXPECT_NEAR(logOut->width(), 251 * scale, 1.0);
    QTest::mouseRelease(logOut, Qt::LeftButton, {}, QPoint(100, 40));
    EXPECT_NEAR(logOut->width(), 251 * scale, 1.0);

    // A caption given while small keeps its size when the design grows back.
    QLabel* week = classes.lblWeek(2);
    week->setText(QStringLiteral("第3週 指數律"));
    const QRect small = week->geometry();
    main.resizeStep(QRect(0, 0, 1920, 1080));
    EXPECT_NEAR(week->width(), small.width() / scale, 2.0);
    EXPECT_EQ(week->text(), QStringLiteral("第3週 指數律"));
}

TEST_F(DesignScaleTest, AWindowTooSmallEvenForHalfTheDesignIsCutNotShrunkFurther)
{
    ui::FrmMain& main = makeWindow();
    main.resizeStep(QRect(0, 0, 300, 200));
    EXPECT_EQ(ui::designScaleFor(QSize(300, 200)), 0.5);
    EXPECT_EQ(main.picClass().size(), QSize(422, 219));
    EXPECT_LT(main.picClass().x(), 0);
}

} // namespace
} // namespace qk::test
