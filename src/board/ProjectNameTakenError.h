#pragma once

#include "core/Error.h"

namespace plenko {

// A project name that another project already has, compared exactly. The user reads what happened; the
// database's own text is kept for the log.
class ProjectNameTakenError final : public Error {
public:
    ProjectNameTakenError(QString name, QString databaseText)
        : name(std::move(name))
        , databaseText(std::move(databaseText))
    {
    }

    QString description() const override
    {
        return QStringLiteral("A project named “") + name + QStringLiteral("” already exists.");
    }
    QString technicalDetail() const override { return databaseText; }

    QString name;
    QString databaseText;
};

} // namespace plenko
