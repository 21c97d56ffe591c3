// Shared main() of the widget tests: one QApplication on the offscreen platform.
#include "platform/enter_clicks_button.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    // gtest_discover_tests runs the binary at build time, possibly with no display.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    // The same keyboard rules as the program: Enter on a focused command button clicks it.
    InstallEnterClicksButton(app);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
