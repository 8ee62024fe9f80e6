#pragma once

#include "storage/Project.h"
#include "storage/Tag.h"

#include <QDialog>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace plenko {

class BoardModel;
class ColorChoice;
class ConfirmationPresenter;
class ProjectRow;
class SubmitField;
class TagRow;

// The window-modal sheet in which projects are added, renamed, recoloured and deleted, and tags are
// recoloured, counted and deleted. It keeps only what the user is typing, the add row's colour and the
// item whose deletion is being confirmed; every edit is one board operation, started and left to run.
// Every way of closing it (Done, Escape, the title bar) runs dismiss once.
class ProjectsAndTagsSheet final : public QDialog {
    Q_OBJECT

public:
    ProjectsAndTagsSheet(BoardModel& model, std::function<void()> dismiss,
        std::shared_ptr<ConfirmationPresenter> confirmations, QWidget* parent = nullptr);
    ~ProjectsAndTagsSheet() override;

    // Counts over the board as it is now; the filter plays no part.
    static qsizetype cardCount(const BoardModel& board, const Project& project);
    static qsizetype cardCount(const BoardModel& board, const QString& tagID);
    static QSet<QString> unusedTagIDs(const BoardModel& board);

    const QString& newProjectColor() const { return addColor; }
    const std::optional<Project>& projectPendingDeletion() const { return pendingProject; }
    const std::optional<Tag>& tagPendingDeletion() const { return pendingTag; }

    // Adds the typed project, as "Add" and Return in the name field do.
    void addProject();

    ProjectRow* projectRow(const QString& projectID) const { return projectRows.value(projectID); }
    TagRow* tagRow(const QString& tagID) const { return tagRows.value(tagID); }
    // The rows in the order shown.
    QList<ProjectRow*> projectRowsInOrder() const;
    QList<TagRow*> tagRowsInOrder() const;

private:
    void refresh();
    void refreshProjects();
    void refreshTags();
    void followName();
    void confirmProjectDeletion(const Project& project);
    void confirmTagDeletion(const Tag& tag);

    const QPointer<BoardModel> board;
    const std::shared_ptr<ConfirmationPresenter> confirmations;

    QString addColor;
    std::optional<Project> pendingProject;
    std::optional<Tag> pendingTag;

    ColorChoice* addColorChoice = nullptr;
    SubmitField* nameField = nullptr;
    QPushButton* addButton = nullptr;
    QLabel* noProjects = nullptr;
    QVBoxLayout* projectList = nullptr;
    QLabel* unusedCount = nullptr;
    QLabel* noTags = nullptr;
    QVBoxLayout* tagList = nullptr;
    QHash<QString, ProjectRow*> projectRows;
    QHash<QString, TagRow*> tagRows;
};

} // namespace plenko
