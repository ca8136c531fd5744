// Test main for suites that need a QApplication. Widget tests run offscreen unless the
// environment names another platform (test discovery runs the binary without the tests'
// environment, so the default is set here).
#include "test_settings.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    KeepSettingsInATestFolder();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
