#include <QApplication>
#include <QStandardPaths>
#include <cstring>
#include <gtest/gtest.h>

// Every test binary owns one QApplication, as the program does. Listing the tests needs no
// window system, so discovery always runs offscreen.
int main(int argc, char** argv)
{
    bool listing = false;
    for (int i = 1; i < argc; ++i)
        listing = listing || std::strcmp(argv[i], "--gtest_list_tests") == 0;
    if (listing || qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Whatever a test stores for the user (resume positions and the like) goes to Qt's test folders,
    // never into the developer's own application data.
    QStandardPaths::setTestModeEnabled(true);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
