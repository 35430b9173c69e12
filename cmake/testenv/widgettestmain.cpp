// GoogleTest with a widget application, on the platform the environment names (offscreen unless the
// caller set one: the test environment linked into every test sets it before main, for listing too).
#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
