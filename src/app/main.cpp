#include "storage/AppGroupContainer.h"
#include "storage/Error.h"
#include "storage/SQLiteConnection.h"
#include "storage/Schema.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

// Until the application shell exists: the storage road of start-up alone.
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    try {
        const auto container = plenko::AppGroupContainer::resolve(plenko::AppGroupPlatform::system());
        container.ensureDirectory();
        const QString path = QDir(container.path()).filePath(QStringLiteral("Plenko.sqlite"));
        auto connection = plenko::SQLiteConnection::open(path, plenko::SQLiteConnection::Access::readWrite);
        connection->configure();
        plenko::Schema::migrate(*connection);
    } catch (...) {
        std::fprintf(stderr, "%s\n", plenko::describe(std::current_exception()).toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
