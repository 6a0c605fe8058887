// Another program's windows for the X11 tests: one window per title given on the command line.
// Prints "ready" once they are shown and "closed N" when window N receives a close request.
// With --named-as-program first, the helper names itself to Qt exactly as the program does.
#include "platform/ui/ApplicationNames.h"

#include <QApplication>
#include <QWidget>

#include <cstdio>

namespace {

class ReportingWindow final : public QWidget {
public:
    explicit ReportingWindow(int index)
        : m_index(index)
    {
    }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        std::printf("closed %d\n", m_index);
        std::fflush(stdout);
        QWidget::closeEvent(event);
    }

private:
    int m_index;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    QStringList titles = app.arguments().mid(1);
    if (!titles.isEmpty() && titles.front() == QStringLiteral("--named-as-program")) {
        titles.removeFirst();
        qk::platform::nameApplication();
    }
    QList<ReportingWindow*> windows;
    for (int i = 0; i < titles.size(); ++i) {
        auto* window = new ReportingWindow(i);
        window->setWindowTitle(titles[i]);
        window->resize(240, 80);
        window->move(20 + 30 * i, 20 + 30 * i);
        window->show();
        windows.append(window);
    }
    std::printf("ready\n");
    std::fflush(stdout);
    const int status = app.exec();
    qDeleteAll(windows);
    return status;
}
