#include <QCoreApplication>
#ifdef PLENKO_BENCH_WIDGETS
#include <QApplication>
#endif

#include <benchmark/benchmark.h>

// Database requests resume through the event loop, so every benchmark runs with an application object; a
// benchmark of views with a widget application.
int main(int argc, char** argv)
{
#ifdef PLENKO_BENCH_WIDGETS
    // Views are measured headless.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
#else
    QCoreApplication app(argc, argv);
#endif
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
