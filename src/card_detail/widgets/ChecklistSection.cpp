/*
 * Shows a card's checklist as a heading with a done count, a hint for the empty state, and the
 * list of rows. Changes to the list model's rows lead to refresh(), which recounts and switches
 * between hint and list. User input runs the other way: clicks, space and menu entries call the
 * detail model, and the section edits no row itself. The detail is held weakly, so the handlers
 * that call it test it first.
 */
#include "card_detail/widgets/ChecklistSection.h"

#include "card_detail/CardDetailModel.h"
#include "card_detail/widgets/ChecklistListModel.h"
#include "card_detail/widgets/ChecklistListView.h"
#include "card_detail/widgets/ChecklistRowDelegate.h"
#include "card_detail/widgets/SectionParts.h"
#include "widgets/ColouredLabel.h"
#include "widgets/DigitsLabel.h"
#include "widgets/TextStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

#include <algorithm>

namespace plenko {

using namespace Qt::StringLiterals;

ChecklistSection::ChecklistSection(CardDetailModel& detailModel, QWidget* parent)
    : QWidget(parent)
    , detail(&detailModel)
{
    setObjectName(u"checklistSection"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    count = new DigitsLabel(this);
    count->setObjectName(u"checklistCount"_s);
    count->setFont(textStyleFont(TextStyle::callout));
    column->addLayout(makeHeadingRow(tr("Checklist"), count, this));

    empty = new ColouredLabel(
        PlatformColor::tertiaryText, tr("Promote files from the folder below to build a checklist."), this);
    empty->setObjectName(u"emptyChecklist"_s);
    empty->setWordWrap(true);
    empty->setFont(textStyleFont(TextStyle::callout));
    column->addWidget(empty);

    list = new ChecklistListModel(detailModel, this);
    rows = new ChecklistListView(this);
    rows->setObjectName(u"checklist"_s);
    rows->setItemDelegate(new ChecklistRowDelegate(rows));
    rows->setModel(list);
    column->addWidget(rows);

    rows->onSpace = [this] {
        // Space previews the selected item; with none it is left to the views around.
        if (!detail || !detail->selectedItemID())
            return false;
        detail->previewSelectedItem();
        return true;
    };
    // The index serves only for its row number, which is looked up in the list at the moment of
    // the click.
    connect(rows, &ChecklistListView::toggleRequested, this, [this](const QModelIndex& index) {
        if (detail)
            detail->toggleDone(list->row(index.row()));
    });
    // The selection is handed over as the item's id, not as a row number, so it does not depend on
    // the row's position in the list.
    connect(rows, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (!detail || !index.isValid())
            return;
        detail->setSelectedItemID(list->row(index.row()).id);
        rows->setFocus(Qt::MouseFocusReason);
    });
    connect(rows, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (detail && index.isValid())
            detail->open(list->row(index.row()));
    });
    giveRowsMenus(*rows, this, [this](QMenu& menu, int row) { fillRowMenu(menu, list->row(row)); });
    // Rows the model took before this connection raise no further change, so the first refresh()
    // is called by hand.
    whenRowsChange(*list, this, [this] { refresh(); });
    refresh();
}

// Each handler captures its own copy of the item. The reference passed in may belong to a list
// that changes while the menu is open, and an entry must still act on the item the menu was opened
// for. With this section as their context, the connections end when it is destroyed.
void ChecklistSection::fillRowMenu(QMenu& menu, const ChecklistItem& item)
{
    // Every entry acts on this row's item, selected or not, missing or not.
    QAction* open = menu.addAction(tr("Open"));
    open->setObjectName(u"openItem"_s);
    connect(open, &QAction::triggered, this, [this, item] {
        if (detail)
            detail->open(item);
    });
    QAction* preview = menu.addAction(tr("Preview"));
    preview->setObjectName(u"previewItem"_s);
    connect(preview, &QAction::triggered, this, [this, item] {
        if (detail)
            detail->preview(item);
    });
    QAction* reveal = menu.addAction(tr("Reveal in File Manager"));
    reveal->setObjectName(u"revealItem"_s);
    connect(reveal, &QAction::triggered, this, [this, item] {
        if (detail)
            detail->revealInFinder(item);
    });
    menu.addSeparator();
    QAction* remove = menu.addAction(tr("Remove from Checklist"));
    remove->setObjectName(u"removeItem"_s);
    connect(remove, &QAction::triggered, this, [this, item] {
        if (detail)
            detail->removeFromChecklist(item);
    });
}

void ChecklistSection::refresh()
{
    // The count is taken afresh from the rows each time, so there is no running total to keep in
    // step with toggles and removals. Five items with two done read "2/5".
    const QList<ChecklistItem>& items = list->rows();
    const auto done
        = std::count_if(items.cbegin(), items.cend(), [](const ChecklistItem& item) { return item.isDone; });
    count->setText(QString::number(done) + u'/' + QString::number(items.size()));
    // The three visibilities hang on the same test, so the hint and the list are not shown
    // together, and "0/0" does not appear.
    count->setVisible(!items.isEmpty());
    empty->setVisible(items.isEmpty());
    rows->setVisible(!items.isEmpty());
}

} // namespace plenko
