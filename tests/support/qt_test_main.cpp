// GoogleTest main for tests that need Qt's event loop: io and end-to-end tests get
// a QCoreApplication, window tests a QApplication (offscreen unless told otherwise).

#include <gtest/gtest.h>

#ifdef TESSARIL_TEST_WIDGETS
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleTest(&argc, argv);
    TestApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
