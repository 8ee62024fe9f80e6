#pragma once

#include "storage/Card.h"
#include "storage/Project.h"
#include "widgets/KeyedListModel.h"

#include <QPointer>
#include <QString>

#include <optional>

namespace plenko {

class BoardModel;

// One row of the due-soon list.
struct DueSoonRow {
    Card card;
    std::optional<Project> project;
    bool isSelected = false;

    bool operator==(const DueSoonRow&) const = default;
};

// The cards due within seven days or overdue, earliest deadline first, as the board's dueSoonCards gives
// them at the board's current time. It follows the board by card id: removals, moves, insertions and
// changed rows, never a reset, and the several changes of one board load arrive as one update once the
// load has ended. Which cards are listed is decided when the board changes; nothing refreshes it as
// the clock runs. Main thread only.
class DueSoonListModel final : public KeyedListModel<DueSoonRow> {
    Q_OBJECT

public:
    enum Role {
        cardIDRole = Qt::UserRole + 1,
    };

    explicit DueSoonListModel(BoardModel& board, QObject* parent = nullptr);
    ~DueSoonListModel() override;

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    static QString keyFor(const DueSoonRow& row) { return row.card.id; }
    QList<DueSoonRow> readRows() const;
    void boardChanged();
    void update();
    void selectionChanged();

    const QPointer<BoardModel> board;
    bool stale = false;
};

} // namespace plenko
