#pragma once

#include "board/BoardFilter.h"
#include "board/widgets/CardFaceValues.h"
#include "storage/CardStatus.h"
#include "widgets/KeyedListModel.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <optional>
#include <vector>

namespace plenko {

class BoardModel;
class TimerModel;

// The rows of one status column in one lane, as the column's list shows them: a drop target before the
// first card, each card followed by a drop target, and at the end either the empty-column hint or a
// last drop target in a taller space. A column of n cards has 2n + 2 rows:
//
//   row 0          drop target at position 0
//   row 2i + 1     card i
//   row 2i + 2     drop target at position i + 1
//   row 2n + 1     the hint (no cards) or the last drop target at position n
//
// It follows the board by card id: a change arrives as removals, moves, insertions and changed rows,
// never as a reset, and the several assignments of one board load arrive as one update once the load
// has ended. A changed card comes without roles, as a change that may change its height; the drop
// positions, the selection and the running clock come with their own role, and change no height.
// Main thread only.
class CardColumnModel final : public KeyedListModel<CardFaceValues> {
    Q_OBJECT

public:
    enum class RowKind { dropTarget, card, emptyHint, lastDropTarget };
    enum Role {
        kindRole = Qt::UserRole + 1, // RowKind as int
        positionRole, // drop targets and the hint: the position a drop there asks for
        cardIDRole, // cards
        selectedRole, // cards: whether the board's selected card
        elapsedRole, // cards: the running session's seconds, as the running card shows them
    };

    CardColumnModel(BoardModel& board, CardStatus status, ProjectFilter lane, QObject* parent = nullptr);
    ~CardColumnModel() override;

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    CardStatus status() const { return columnStatus; }
    const ProjectFilter& lane() const { return columnLane; }
    qsizetype cardCount() const { return rows().size(); }

    RowKind kind(int row) const;
    // Where a drop on the row goes: its position for a drop target, 0 for the hint, none for a card.
    std::optional<qint64> dropPosition(int row) const;
    // The index in the column of a card row; none for any other row.
    std::optional<qsizetype> cardIndex(int row) const;
    static int rowOfCard(qsizetype index) { return static_cast<int>(2 * index + 1); }
    // What the card at that index is drawn from, the timer's elapsed time included.
    CardFaceValues face(qsizetype index) const;
    // The same without the elapsed time, which only the running card shows.
    const CardFaceValues& storedFace(qsizetype index) const { return row(index); }
    const Card& card(qsizetype index) const { return row(index).card; }
    std::optional<qsizetype> indexOf(const QString& cardID) const;

Q_SIGNALS:
    void cardCountChanged();

private:
    // The keyed rows are the cards; their places are told as indexes in the column, not as rows.
    using KeyedListModel::row;
    using KeyedListModel::rowOf;
    using KeyedListModel::rows;

    static QString keyFor(const CardFaceValues& face) { return face.card.id; }
    // The faces of these cards; with anew off, the cards shown keep what they read besides their own values.
    QList<CardFaceValues> readFaces(const std::vector<const Card*>& cards, bool anew) const;
    // Whether the column shows these very cards, in this order.
    bool showsAlready(const std::vector<const Card*>& cards) const;
    CardFaceValues readFace(const Card& card) const;
    // A change of the cards, their data or the view choices: taken at once, or when the load under
    // way has ended.
    void boardChanged();
    void update();
    void emptinessTurning(bool toEmpty) override;
    void selectionChanged();
    void runningChanged();
    void elapsedChanged();

    const QPointer<BoardModel> board;
    const QPointer<TimerModel> timer;
    const CardStatus columnStatus;
    const ProjectFilter columnLane;
    // Whether the last row is the hint (the column has no cards) or the last drop target.
    bool hintShown = true;
    bool stale = false;
    // The projects, tags, checklists or resolutions changed since the last update.
    bool sidesChanged = false;
};

} // namespace plenko
