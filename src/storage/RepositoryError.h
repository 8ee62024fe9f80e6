#pragma once

#include "core/Error.h"

namespace plenko {

// A stored row that does not make a valid record, or a row to change that does not exist.
class RepositoryError : public Error {
public:
    enum class Kind { malformedRow, notFound };

    static RepositoryError malformedRow(QString table, QString id, QString detail)
    {
        return RepositoryError(Kind::malformedRow, std::move(table), std::move(id), std::move(detail));
    }
    static RepositoryError notFound(QString table, QString id)
    {
        return RepositoryError(Kind::notFound, std::move(table), std::move(id), QString());
    }

    QString description() const override
    {
        if (kind == Kind::malformedRow)
            return QStringLiteral("Row ") + id + QStringLiteral(" in ") + table + QStringLiteral(" could not be read: ")
                + detail;
        return QStringLiteral("No row ") + id + QStringLiteral(" in ") + table + u'.';
    }

    Kind kind;
    QString table;
    QString id;
    QString detail; // with malformedRow

private:
    RepositoryError(Kind kind, QString table, QString id, QString detail)
        : kind(kind)
        , table(std::move(table))
        , id(std::move(id))
        , detail(std::move(detail))
    {
    }
};

} // namespace plenko
