#include "board/BoardModel.h"

#include "storage/Identifier.h"

#include <QPointer>

namespace plenko {

// Names and colours are stored as given: neither is trimmed nor checked here.

QCoro::Task<> BoardModel::createProject(QString name, QString color)
{
    Project project {newIdentifier(), std::move(name), std::move(color)};
    QCoro::Task<> write = plenkoServices.database->insertProject(std::move(project));
    co_await writeThenReload(std::move(write));
}

QCoro::Task<> BoardModel::updateProject(Project project)
{
    QCoro::Task<> write = plenkoServices.database->updateProject(std::move(project));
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
