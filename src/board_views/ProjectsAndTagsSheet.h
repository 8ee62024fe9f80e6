#pragma once

#include <QDialog>
#include <QPointer>

#include <functional>

namespace plenko {

class BoardModel;

// The sheet in which projects and tags are managed. Every way of closing it (Done, Escape, the title
// bar) runs dismiss once.
class ProjectsAndTagsSheet final : public QDialog {
    Q_OBJECT

public:
    ProjectsAndTagsSheet(BoardModel& model, std::function<void()> dismiss, QWidget* parent = nullptr);

private:
    const QPointer<BoardModel> board;
};

} // namespace plenko
