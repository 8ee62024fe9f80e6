/*
 * Lists the entries of a card's folder and puts a file on the checklist when its row is clicked.
 * refresh() picks one of three displays, unreadable, empty or listed, from the detail's folder URL
 * and the model's row count. A click goes to activate(), which marks the entry as being added,
 * starts the detail's asynchronous add and lifts the mark when that has ended.
 */
#include "card_detail/widgets/FolderBrowserSection.h"

#include "card_detail/CardDetailModel.h"
#include "card_detail/widgets/FolderEntryDelegate.h"
#include "card_detail/widgets/FolderEntryListModel.h"
#include "card_detail/widgets/SectionParts.h"
#include "widgets/ColouredLabel.h"
#include "widgets/StackListView.h"
#include "widgets/TextStyle.h"

#include <QLabel>
#include <QVBoxLayout>

#include <qcoro/qcorotask.h>

namespace plenko {

using namespace Qt::StringLiterals;

FolderBrowserSection::FolderBrowserSection(CardDetailModel& detailModel, QWidget* parent)
    : QWidget(parent)
    , detail(&detailModel)
{
    setObjectName(u"folderBrowserSection"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    column->addLayout(makeHeadingRow(tr("Folder"), nullptr, this));

    // Builds the section's faint texts alike. The section is their parent and so owns them; the
    // fields only point to them.
    const auto faint = [this](const QString& text, const QString& name, TextStyle style) {
        auto* label = new ColouredLabel(PlatformColor::tertiaryText, text, this);
        label->setObjectName(name);
        label->setWordWrap(true);
        label->setFont(textStyleFont(style));
        return label;
    };
    unreadable = faint(tr("This folder cannot be read right now."), u"folderUnreadable"_s, TextStyle::callout);
    empty = faint(tr("This folder is empty."), u"folderEmpty"_s, TextStyle::callout);
    column->addWidget(unreadable);
    column->addWidget(empty);

    list = new FolderEntryListModel(detailModel, this);
    rows = new StackListView(this);
    rows->setObjectName(u"folderEntries"_s);
    // The delegate draws its "Add" mark only on the row under the mouse, so the viewport needs
    // hover events to repaint rows as the mouse moves.
    rows->viewport()->setAttribute(Qt::WA_Hover);
    rows->setItemDelegate(new FolderEntryDelegate(rows));
    rows->setModel(list);
    column->addWidget(rows);

    note = faint(tr("Only the top level is shown, and nothing is added to the checklist until you add it."),
        u"folderNote"_s, TextStyle::caption);
    column->addWidget(note);

    connect(rows, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            activate(list->row(index.row()));
    });
    whenRowsChange(*list, this, [this] { refresh(); });
    // The folder's state is taken with its entries, once a load has ended.
    const auto settled = [this] {
        if (detail && !detail->isLoading())
            refresh();
    };
    // Row changes alone are not enough: a folder without entries may become unreadable while the
    // row count stays at zero. A URL change during a load is skipped, and the end of the load
    // brings it in.
    connect(&detailModel, &CardDetailModel::folderURLChanged, this, settled);
    connect(&detailModel, &CardDetailModel::isLoadingChanged, this, settled);
    refresh();
}

void FolderBrowserSection::activate(const FolderEntry& entry)
{
    if (!detail || !list->canAdd(entry))
        return;
    // Marked before the add starts, since an add that ended at once would otherwise be released
    // first and then stay marked. The callback keeps its own copy of the entry, as the reference
    // need not last as long as the task.
    list->setAdding(entry, true);
    // Once added, the row is released, unless the list has gone meanwhile.
    QCoro::connect(detail->addToChecklist(entry), list, [model = list, entry] { model->setAdding(entry, false); });
}

void FolderBrowserSection::refresh()
{
    // A missing URL outranks the rows: with five entries still in the model, only the unreadable
    // text is shown. With a URL and no rows, only the empty text is.
    const bool readable = detail && detail->folderURL();
    const bool hasEntries = list->rowCount() > 0;
    unreadable->setVisible(!readable);
    empty->setVisible(readable && !hasEntries);
    rows->setVisible(readable && hasEntries);
    note->setVisible(readable && hasEntries);
}

} // namespace plenko
