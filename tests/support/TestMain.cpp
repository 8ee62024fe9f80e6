#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// The application object of the layer under test: a QApplication for widgets, a QGuiApplication for
// the models, a QCoreApplication for the storage core.
#if PLENKO_TEST_APPLICATION == 2
#include <QApplication>
using TestApplication = QApplication;
#elif PLENKO_TEST_APPLICATION == 1
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

#include <gtest/gtest.h>

#include <cstdio>

// Every test process runs headless with its own home and XDG folders, so that nothing a test does can
// reach the user's real files or settings.
int main(int argc, char* argv[])
{
    QTemporaryDir sandbox;
    if (!sandbox.isValid()) {
        std::fprintf(stderr, "cannot create a temporary folder for the tests\n");
        return 2;
    }
    const QByteArray root = sandbox.path().toLocal8Bit();
    for (const char* name :
        {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME", "XDG_RUNTIME_DIR"}) {
        const QByteArray folder = root + '/' + name;
        QDir().mkpath(QString::fromLocal8Bit(folder));
        qputenv(name, folder);
    }
    QFile::setPermissions(QString::fromLocal8Bit(root + "/XDG_RUNTIME_DIR"),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qunsetenv("PLENKO_APP_GROUP");

    TestApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
