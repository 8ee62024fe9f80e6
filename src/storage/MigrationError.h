/*
 * Carries a reason why a schema migration cannot go ahead, with the two version numbers that show
 * it. Errors are made through the named factories, which fix the order of the numbers that the
 * description relies on.
 */
#pragma once

#include "core/Error.h"

namespace plenko {

class MigrationError : public Error {
public:
    enum class Kind { databaseIsNewerThanApp, migrationsOutOfOrder };

    static MigrationError databaseIsNewerThanApp(qint64 databaseVersion, qint64 app)
    {
        return MigrationError(Kind::databaseIsNewerThanApp, databaseVersion, app);
    }
    static MigrationError migrationsOutOfOrder(qint64 previous, qint64 next)
    {
        return MigrationError(Kind::migrationsOutOfOrder, previous, next);
    }

    QString description() const override
    {
        // Each arg fills the lowest-numbered marker left, so first must come before second:
        // databaseIsNewerThanApp(9, 7) reads as version 9 in the database and 7 in this build.
        if (kind == Kind::databaseIsNewerThanApp) {
            return QStringLiteral("This database is at schema version %1 but this build only understands version %2. "
                                  "It was written by a newer version of Plenko.")
                .arg(first)
                .arg(second);
        }
        return QStringLiteral("Schema.migrations is not strictly increasing: %1 then %2").arg(first).arg(second);
    }

    Kind kind;
    qint64 first; // the database's version, or the previous step's
    qint64 second; // the application's version, or the next step's

private:
    MigrationError(Kind kind, qint64 first, qint64 second)
        : kind(kind)
        , first(first)
        , second(second)
    {
    }
};

} // namespace plenko
