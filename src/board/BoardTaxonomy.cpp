#include "board/BoardModel.h"

#include "board/ProjectNameTakenError.h"
#include "storage/Identifier.h"
#include "storage/SQLiteError.h"

#include <QPointer>

namespace plenko {

namespace {

// The database refuses a name another project has; the user is told that, not which constraint failed.
QCoro::Task<> namingProject(QCoro::Task<> write, QString name)
{
    try {
        co_await std::move(write);
    } catch (const SQLiteError& error) {
        if (!error.violatesUnique(QStringLiteral("projects.name")))
            throw;
        throw ProjectNameTakenError(name, error.description());
    }
}

} // namespace

// Names and colours are stored as given: neither is trimmed nor checked here.

QCoro::Task<bool> BoardModel::createProject(QString name, QString color)
{
    Project project {newIdentifier(), name, std::move(color)};
    QCoro::Task<> write = namingProject(plenkoServices.database->insertProject(std::move(project)), std::move(name));
    co_return co_await writeThenReload(std::move(write));
}

QCoro::Task<> BoardModel::updateProject(Project project)
{
    QString name = project.name;
    QCoro::Task<> write = namingProject(plenkoServices.database->updateProject(std::move(project)), std::move(name));
    co_await writeThenReload(std::move(write));
}

QCoro::Task<> BoardModel::deleteProject(QString id)
{
    QPointer<BoardModel> self(this);
    QCoro::Task<> write = plenkoServices.database->deleteProject(id);
    co_await writeThenReload(std::move(write));
    if (!self)
        co_return;
    // Also after a failure; and only once the reload has run with the old filter.
    if (fields.filter.project == ProjectFilter::project(id))
        editFilter([](BoardFilter& filter) { filter.project = ProjectFilter::any(); });
}

QCoro::Task<> BoardModel::setTagColor(QString color, QString tagID)
{
    QCoro::Task<> write = plenkoServices.database->setTagColor(std::move(color), std::move(tagID));
    co_await writeThenReload(std::move(write));
}

QCoro::Task<> BoardModel::deleteTag(QString id)
{
    QPointer<BoardModel> self(this);
    QCoro::Task<> write = plenkoServices.database->deleteTag(id);
    co_await writeThenReload(std::move(write));
    if (!self)
        co_return;
    // Notifies whether or not the filter held the tag.
    editFilter([&id](BoardFilter& filter) { filter.tagIDs.remove(id); });
}

} // namespace plenko
