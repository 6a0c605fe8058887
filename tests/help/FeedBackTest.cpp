/*
 * Widget tests for the feedback survey, run against test doubles for HTTP, message boxes,
 * randomness and the pointer. The fixture builds a shown survey whose end callback counts its
 * calls and notes whether the survey was still visible. Helpers click options by index, type into
 * Text1 and press Command1, and expectedUrl builds the one request a send should make. The last
 * test opens the survey from the main window's close under the real event loop, and checks that
 * the program keeps running until the answer is sent, then quits.
 */
#include "ModalWatcher.h"

#include "app/AppContext.h"
#include "app/WindowsVersion.h"
#include "net/UrlEncode.h"
#include "support/TestServices.h"
#include "ui/help/FrmFeedBack.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <utility>

namespace {

using namespace Qt::StringLiterals;
using qk::platform::BoxIcon;

// Md5Hex("A12345" + "12345678")
constexpr auto expectedKey = u"f899495638c4e64f95d88af8946b71fb";

struct FeedBackTest : ::testing::Test {
    FeedBackTest()
    {
        state.custCode = u"L001"_s;
        deployment.surveySalt = u"12345678"_s;
        // Pins the random draw so that every run builds the same request; expectedUrl fixes the
        // matching key2 at 250000.
        doubles.random.setFallback(0.25);
        // The end callback runs when the survey finishes, whether or not the send was delivered;
        // tests read ends and surveyVisibleAtEnd afterwards.
        survey = std::make_unique<qk::ui::FrmFeedBack>(context, u"media.invalid"_s, u"A12345"_s, [this] {
            ++ends;
            surveyVisibleAtEnd = survey->isVisible();
        });
        survey->show();
    }

    template <typename T> T* widget(const QString& name) const
    {
        // A missing child records a test failure naming it, and the null pointer is still returned
        // to the caller.
        T* found = survey->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    // Option buttons are named by index, not by their number on screen: index 7 carries the label
    // "2.找不到影片".
    void choose(int index) { QTest::mouseClick(widget<QRadioButton>(u"Option1_%1"_s.arg(index)), Qt::LeftButton); }
    // Chinese and emoji cannot go through keyClicks; a key event carrying the text types it as a user would.
    void type(const QString& text)
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
        QApplication::sendEvent(widget<QLineEdit>(u"Text1"_s), &press);
    }
    void send() { QTest::mouseClick(widget<QPushButton>(u"Command1"_s), Qt::LeftButton); }

    static QString expectedUrl(int option, const QString& moreText)
    {
        // Parameters come in the order the survey is expected to send them; moreText is passed
        // already percent-encoded, and WinVer is the encoded system name.
        return u"http://media.invalid/SaveFeedBack.aspx?StuSN=A12345&Option="_s + QString::number(option) +
               u"&MoreText="_s + moreText + u"&CustID=L001&key="_s + QString::fromUtf16(expectedKey) + u"&WinVer="_s +
               qk::net::UrlEncodeUtf8(qk::WindowsVersionName()) + u"&key2=250000"_s;
    }

    qk::test::TestServices doubles;
    qk::AppState state;
    qk::Deployment deployment;
    // context refers to state, deployment and the doubles, so those members must be declared above
    // it, which makes them built first.
    qk::AppContext context{state, deployment, doubles.services};
    std::unique_ptr<qk::ui::FrmFeedBack> survey;
    int ends = 0;
    bool surveyVisibleAtEnd = true;
};

TEST_F(FeedBackTest, SendsTheChosenOptionsIndexAndTheEncodedTextThenEnds)
{
    struct Row {
        const char* what;
        int click; // -1: nothing chosen
        QString text;
        int option;
        QString moreText;
    };
    // Each row gives the button index to click, the text to type, and the Option and MoreText the
    // request must carry. With nothing chosen the request still goes out, with Option=0. In the
    // last row the space becomes %20 and '&' becomes %26, so the text cannot end the MoreText
    // parameter early.
    const Row rows[] = {
        {"nothing chosen", -1, {}, 0, {}},
        {"first answer", 0, {}, 0, {}},
        {"2.找不到影片 is sent as 7", 7, {}, 7, {}},
        {"another answer with a text", 6, u"看不到"_s, 6, u"%E7%9C%8B%E4%B8%8D%E5%88%B0"_s},
        {"7.其他 with Chinese, & and emoji", 5, u"畫面卡 & 😀"_s, 5,
         u"%E7%95%AB%E9%9D%A2%E5%8D%A1%20%26%20%F0%9F%98%80"_s},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ends = 0;
        // Destroys the previous survey before building the next, so only one survey exists at a
        // time and each row starts with no choice and no text.
        survey.reset();
        survey = std::make_unique<qk::ui::FrmFeedBack>(context, u"media.invalid"_s, u"A12345"_s, [this] {
            ++ends;
            surveyVisibleAtEnd = survey->isVisible();
        });
        survey->show();
        // Requests are counted from before this row, so earlier rows don't count; the OK reply is
        // queued before the click that sends.
        const qsizetype before = doubles.http.requests().size();
        doubles.http.replyNext(u"OK"_s);

        if (row.click >= 0)
            choose(row.click);
        if (!row.text.isEmpty())
            type(row.text);
        send();

        // Exactly one request per send, compared as a whole URL, so both the parameter order and
        // the encoding matter.
        ASSERT_EQ(doubles.http.requests().size(), before + 1);
        EXPECT_EQ(doubles.http.requests().last().toStdString(), expectedUrl(row.option, row.moreText).toStdString());
        EXPECT_EQ(ends, 1);
        EXPECT_FALSE(surveyVisibleAtEnd);
    }
}

TEST_F(FeedBackTest, OtherWithoutExplanationAsksForOneAndSendsNothing)
{
    // Index 5 is "7.其他"; choosing it must move the focus to the explanation box.
    choose(5);
    EXPECT_EQ(survey->focusWidget(), widget<QLineEdit>(u"Text1"_s));
    // The information box is expected before sending: an empty explanation must stop the send,
    // keep the survey open and keep the choice.
    doubles.boxes.expect(u"請輸入說明"_s, BoxIcon::Information);

    send();

    EXPECT_TRUE(doubles.http.requests().isEmpty());
    EXPECT_EQ(ends, 0);
    EXPECT_TRUE(survey->isVisible());
    EXPECT_TRUE(widget<QRadioButton>(u"Option1_5"_s)->isChecked());
}

TEST_F(FeedBackTest, FailedSendStillClosesEveryWindowAndEndsTheProgram)
{
    // A plain widget named frmMain plays the main window; the end callback notes whether the
    // failed send closed it.
    QWidget mainWindow;
    mainWindow.setObjectName(u"frmMain"_s);
    mainWindow.show();
    bool mainOpenAtEnd = true;
    survey = std::make_unique<qk::ui::FrmFeedBack>(context, u"media.invalid"_s, u"A12345"_s, [&] {
        ++ends;
        mainOpenAtEnd = mainWindow.isVisible();
        surveyVisibleAtEnd = survey->isVisible();
    });
    survey->show();
    // The next request fails with this message and URL prefix, and the same message is expected in
    // an error box.
    doubles.http.failNext(u"無法連線到伺服器"_s, u"http://media.invalid/SaveFeedBack.aspx?"_s);
    doubles.boxes.expect(u"無法連線到伺服器"_s, BoxIcon::Error);

    choose(0);
    send();

    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(mainOpenAtEnd);
    EXPECT_FALSE(surveyVisibleAtEnd);
    EXPECT_EQ(doubles.pointer.current(), qk::platform::Pointer::Default);
}

TEST_F(FeedBackTest, LayoutHasNoTitleBarAndEveryWidgetInPlace)
{
    EXPECT_EQ(survey->objectName(), u"frmFeedBack"_s);
    EXPECT_TRUE(survey->windowTitle().isEmpty());
    const Qt::WindowFlags flags = survey->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowTitleHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::FramelessWindowHint)); // keeps its sizable border
    EXPECT_EQ(survey->size(), QSize(545, 474));
    // Centred to the pixel, give or take the rounding of an odd size.
    EXPECT_LE((survey->geometry().center() - survey->screen()->availableGeometry().center()).manhattanLength(), 4);
    EXPECT_EQ(survey->palette().color(QPalette::Window), QColor(255, 255, 192));

    struct Row {
        QString name;
        QRect geometry; // twips / 15
        QString text;
        bool visible;
    };
    // Option1_1 exists but is hidden and holds a single space; lblSN is hidden and shows the
    // student number given to the constructor.
    const Row rows[] = {
        {u"Option1_0"_s, {24, 64, 665, 41}, u"1.本次線上補課順利"_s, true},
        {u"Option1_7"_s, {24, 112, 665, 41}, u"2.找不到影片"_s, true},
        {u"Option1_6"_s, {24, 160, 665, 41}, u"3.黑畫面"_s, true},
        {u"Option1_2"_s, {24, 208, 665, 41}, u"4.課程影片中斷"_s, true},
        {u"Option1_3"_s, {24, 256, 665, 41}, u"5.課程影音停頓不順暢"_s, true},
        {u"Option1_4"_s, {24, 304, 665, 41}, u"6.影片畫質與音質不佳"_s, true},
        {u"Option1_5"_s, {24, 352, 101, 41}, u"7.其他"_s, true},
        {u"Option1_1"_s, {352, 8, 449, 41}, u" "_s, false},
        {u"Text1"_s, {128, 352, 401, 41}, {}, true},
        {u"Command1"_s, {24, 416, 169, 45}, u"送出問卷"_s, true},
        {u"lblSN"_s, {352, 424, 97, 17}, u"A12345"_s, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name.toStdString());
        const QWidget* w = widget<QWidget>(row.name);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->geometry(), row.geometry);
        EXPECT_EQ(w->isVisible(), row.visible);
        EXPECT_EQ(w->font().family(), u"新細明體"_s);
        EXPECT_DOUBLE_EQ(w->font().pointSizeF(), 20.25);
        EXPECT_EQ(w->property("text").toString(), row.text);
        if (const auto* option = qobject_cast<const QRadioButton*>(w)) {
            EXPECT_FALSE(option->isChecked());
        }
    }
    const auto* heading = widget<QLabel>(u"Label1"_s);
    EXPECT_EQ(heading->pos(), QPoint(16, 16));
    EXPECT_EQ(heading->text(), u"滿意度調查："_s);
    EXPECT_EQ(heading->palette().color(QPalette::WindowText), QColor(0, 0, 192));
}

// Offered as the program offers it, from the main window's unload step, with the real event loop
// running: closing the main window must not end the program under the student's eyes, and
// sending, delivered or not, must end it.
TEST(FeedBackOffered, AsTheLastWindowKeepsTheProgramRunningUntilSentThenEndsIt)
{
    // Both outcomes must end the program the same way; each pass builds its own doubles and
    // windows, so nothing carries over from the previous pass.
    for (const bool delivered : {true, false}) {
        SCOPED_TRACE(delivered ? "delivered" : "not delivered");
        qk::test::TestServices doubles;
        qk::AppState state;
        qk::Deployment deployment;
        qk::AppContext context{state, deployment, doubles.services};
        state.custCode = u"L001"_s;
        deployment.surveySalt = u"12345678"_s;
        if (delivered) {
            doubles.http.replyNext(u"OK"_s);
        } else {
            doubles.http.failNext(u"無法連線到伺服器"_s, u"http://media.invalid/SaveFeedBack.aspx?"_s);
            doubles.boxes.expect(u"無法連線到伺服器"_s, BoxIcon::Error);
        }

        QWidget mainWindow;
        mainWindow.setObjectName(u"frmMain"_s);
        QPointer<qk::ui::FrmFeedBack> survey;
        // Filters the main window's Close event to open the survey once. std::exchange clears
        // onClose before calling it, so a second close offers nothing, and returning false lets
        // the close go ahead.
        struct UnloadStep final : QObject {
            std::function<void()> onClose;
            bool eventFilter(QObject*, QEvent* event) override
            {
                if (event->type() == QEvent::Close && onClose)
                    std::exchange(onClose, nullptr)();
                return false;
            }
        } unloadStep;
        // The survey is held through a QPointer, which turns null when the survey is deleted, as
        // the end of the test checks.
        unloadStep.onClose = [&] { survey = qk::ui::FrmFeedBack::offer(context, u"media.invalid"_s, u"A12345"_s); };
        mainWindow.installEventFilter(&unloadStep);
        mainWindow.show();

        bool aloneAndOpen = false;
        // Queued, so the close happens inside exec once the loop is running.
        QTimer::singleShot(0, &mainWindow, [&] { mainWindow.close(); });
        qk::test::whenWindowShows(u"frmFeedBack"_s, [&](QWidget* window) {
            // One more turn of the loop, so a quit that closing the main window might have asked
            // for has arrived before the student answers.
            QTimer::singleShot(0, window, [&, window] {
                aloneAndOpen = window->isVisible() && !mainWindow.isVisible();
                QTest::mouseClick(window->findChild<QRadioButton*>(u"Option1_7"_s), Qt::LeftButton);
                QTest::mouseClick(window->findChild<QPushButton*>(u"Command1"_s), Qt::LeftButton);
            });
        });
        QTimer guard; // ends a loop that nothing else ends, with a code of its own
        guard.setSingleShot(true);
        // Exit code 99 tells a timeout apart from the survey's own end, which must give 0.
        QObject::connect(&guard, &QTimer::timeout, &guard, [] { QCoreApplication::exit(99); });
        guard.start(10000);

        const int exitCode = QCoreApplication::exec();

        // The real program stops here; the tests go on, so the quit the last closed window left
        // queued and the survey's deferred deletion are settled now.
        QCoreApplication::removePostedEvents(qApp, QEvent::Quit);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(exitCode, 0);
        EXPECT_TRUE(aloneAndOpen);
        ASSERT_EQ(doubles.http.requests().size(), 1);
        EXPECT_TRUE(doubles.http.requests()[0].contains(u"&Option=7&"_s)) << doubles.http.requests()[0].toStdString();
        // Null only if the survey was deleted, which needs the DeferredDelete events sent above.
        EXPECT_TRUE(survey.isNull());
        EXPECT_FALSE(mainWindow.isVisible());
    }
}

} // namespace
