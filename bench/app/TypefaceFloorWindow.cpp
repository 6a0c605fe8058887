// Second reference of the start-up benchmark: the bare window plus one line in each of the two
// Chinese typefaces the login panel shows at start. Whatever shows the login panel pays at least
// this much: the system font database and two large font collections are opened before the window
// can be laid out. The fonts are asked for by their installed names, so no substitution is involved.
#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("typefaces"));
    auto* kai = new QLabel(QStringLiteral(u"學號 密碼"), &window);
    kai->setFont(QFont(QStringLiteral("AR PL UKai TW"), 20));
    kai->move(100, 100);
    auto* ming = new QLabel(QStringLiteral(u"版本: 1.1.6"), &window);
    ming->setFont(QFont(QStringLiteral("AR PL UMing TW"), 9));
    ming->move(100, 200);
    window.showMaximized();
    return app.exec();
}
