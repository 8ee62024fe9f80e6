#pragma once

#include "board/PendingFileDrop.h"
#include "board/widgets/BoardViewServices.h"
#include "board/widgets/Confirmation.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class QVBoxLayout;

namespace plenko {

class BoardModel;
class ErrorBanner;
class FilterBar;
class ProjectsAndTagsSheet;

// The whole content of the board window: the filter bar, a divider, the error banner while there is an
// error to show, and the due-soon list, the swimlanes or one row of columns. It reloads the board when
// the application becomes active, presents the projects-and-tags sheet while the board asks for it, and
// asks what to do with files dropped on the board.
class BoardView final : public QWidget {
    Q_OBJECT

public:
    enum class MainArea { dueSoon, swimlanes, columns };

    static constexpr QSize minimumBoardSize {940, 500};

    explicit BoardView(BoardModel& model, BoardViewServices services = {}, QWidget* parent = nullptr);
    ~BoardView() override;

    BoardModel* model() const;
    MainArea mainArea() const { return area; }
    QWidget* mainWidget() const { return main; }
    FilterBar* filterBar() const { return bar; }
    ErrorBanner* errorBanner() const { return banner; }
    // Shown while the board asks for it.
    ProjectsAndTagsSheet* taxonomySheet() const;

    static Confirmation droppedFilesConfirmation(const QList<PendingFileDrop>& drops);

    // The application became active: reloads unless a load is running.
    void applicationBecameActive();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showMainArea();
    void showBanner();
    void followTaxonomy();
    void followPendingDrops();

    const QPointer<BoardModel> board;
    const BoardViewServices services;
    FilterBar* bar = nullptr;
    ErrorBanner* banner = nullptr;
    QVBoxLayout* mainLayout = nullptr;
    QWidget* main = nullptr;
    MainArea area = MainArea::columns;
    QPointer<ProjectsAndTagsSheet> sheet;
    bool askingAboutDrops = false;
};

} // namespace plenko
