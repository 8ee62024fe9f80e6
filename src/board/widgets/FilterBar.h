#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QAbstractButton;
class QHBoxLayout;
class QMenu;

namespace plenko {

class AddFolderButton;
class BoardModel;
class FilterChipButton;
class FilterMenuButton;
class FramedToggle;
class ModePicker;
class SearchField;

// The strip across the top of the board window: the mode, the search, the Filter menu, grouping into
// swimlanes and Add Folder; below them, while any filter besides the search is on or the columns are
// sorted by priority, a chip for each with "Clear all". It keeps no state: every control reads and
// writes the board.
class FilterBar final : public QWidget {
    Q_OBJECT

public:
    // One active filter, as the chips row shows it.
    struct Chip {
        QString id; // unique within the list
        QString label; // shown as it is
        std::optional<QString> colorHex; // a dot of that colour when present
        std::function<void()> clear; // removes this one filter from the board
    };

    explicit FilterBar(BoardModel& model, QWidget* parent = nullptr);
    ~FilterBar() override;

    BoardModel* model() const;

    // The active filters of the board, in the order the row shows them; the search text gives none.
    static QList<Chip> chips(BoardModel& board);
    // The filter the board starts with and no priority sorting; the mode and the grouping stay.
    static void clearAll(BoardModel& board);

    // The Filter menu, filled afresh each time it opens.
    QMenu* filterMenu() const { return menu; }
    void rebuildFilterMenu();

    // The chips now in the row, in order.
    QList<FilterChipButton*> chipButtons() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();
    void refreshChips(const QList<Chip>& current);
    void searchEdited(const QString& text);

    const QPointer<BoardModel> board;
    ModePicker* picker = nullptr;
    SearchField* search = nullptr;
    FilterMenuButton* filterButton = nullptr;
    QMenu* menu = nullptr;
    FramedToggle* groupToggle = nullptr;
    AddFolderButton* addFolder = nullptr;
    QWidget* chipsRow = nullptr;
    QHBoxLayout* chipsLayout = nullptr;
    QAbstractButton* clearAllButton = nullptr;
    QHash<QString, FilterChipButton*> chipsByID;
    QList<QString> chipOrder;
    // The clear action of each chip shown, by id.
    QHash<QString, std::function<void()>> clears;
};

} // namespace plenko
