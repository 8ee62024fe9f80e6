#pragma once

#include "core/Error.h"

namespace plenko {

// A failed SQLite call: its result code, the library's (or our) message and what we were doing.
class SQLiteError : public Error {
public:
    SQLiteError(int code, QString message, QString context)
        : code(code)
        , message(std::move(message))
        , context(std::move(context))
    {
    }

    QString description() const override
    {
        return QStringLiteral("SQLite error %1 (%2) while %3").arg(QString::number(code), message, context);
    }

    // Whether the call broke the UNIQUE constraint of one column, named as SQLite names it ("projects.name").
    bool violatesUnique(const QString& column) const
    {
        constexpr int constraint = 19; // SQLITE_CONSTRAINT, also under an extended code
        return (code & 0xff) == constraint && message == QStringLiteral("UNIQUE constraint failed: ") + column;
    }

    int code;
    QString message;
    QString context;
};

} // namespace plenko
