#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThreadPool>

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

#include <chrono>
#include <cstdio>
#include <thread>

// Waits until the threads that the application and the pool stopped have been let go by the system. Qt's
// threads are detached, so one can still be unwinding after QThread::wait() returns; LeakSanitizer's exit
// scan reads every thread's stack and crashes its tracer on one that is being unmapped.
static void settleThreads()
{
#if defined(__SANITIZE_ADDRESS__)
    const auto threads
        = [] { return QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(); };
    qsizetype last = threads();
    for (int steady = 0, round = 0; steady < 3 && round < 200; ++round) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const qsizetype now = threads();
        steady = now == last ? steady + 1 : 0;
        last = now;
    }
#endif
}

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

    int result = 0;
    {
        TestApplication app(argc, argv);
        ::testing::InitGoogleTest(&argc, argv);
        result = RUN_ALL_TESTS();
        QThreadPool::globalInstance()->waitForDone();
    }
    settleThreads();
    return result;
}
