#include "desktop/widgets/QtOpenPanel.h"

#include <QAbstractItemView>
#include <QAction>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QListView>
#include <QTreeView>

namespace plenko {

namespace {

// Qt's own dialog has no place for a message: it goes in a row of its own above the dialog's rows.
void showMessage(QFileDialog& dialog, const QString& message)
{
    auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
    if (!grid || message.isEmpty())
        return;
    struct Placed {
        QLayoutItem* item;
        int row, column, rowSpan, columnSpan;
    };
    QList<Placed> placed;
    while (grid->count() > 0) {
        Placed p {nullptr, 0, 0, 0, 0};
        grid->getItemPosition(0, &p.row, &p.column, &p.rowSpan, &p.columnSpan);
        p.item = grid->takeAt(0);
        placed.append(p);
    }
    auto* label = new QLabel(message, &dialog);
    label->setObjectName(QStringLiteral("openPanelMessage"));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    grid->addWidget(label, 0, 0, 1, std::max(1, grid->columnCount()));
    for (const Placed& p : placed)
        grid->addItem(p.item, p.row + 1, p.column, p.rowSpan, p.columnSpan);
}

} // namespace

void QtOpenPanel::configure(QFileDialog& dialog, const Request& request)
{
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    // The desktop's own dialogs choose one folder at most; ours can take several.
    dialog.setOption(QFileDialog::DontUseNativeDialog, request.allowsMultipleSelection);
    // Plenko never creates, renames or deletes the user's folders, nor lets the panel do it for it.
    dialog.setOption(QFileDialog::ReadOnly, true);
    // Qt's own dialog disables its button but leaves the context menu's action enabled until the menu is
    // first shown; no control may offer a new folder at any time.
    if (auto* newFolder = dialog.findChild<QAction*>(QStringLiteral("qt_new_folder_action")))
        newFolder->setEnabled(false);
    dialog.setLabelText(QFileDialog::Accept, request.prompt);
    dialog.setWindowTitle(request.message);
    showMessage(dialog, request.message);
    if (request.directoryURL)
        dialog.setDirectoryUrl(*request.directoryURL);
    if (request.allowsMultipleSelection) {
        for (auto* view : dialog.findChildren<QAbstractItemView*>()) {
            if (qobject_cast<QListView*>(view) || qobject_cast<QTreeView*>(view))
                view->setSelectionMode(QAbstractItemView::ExtendedSelection);
        }
    }
}

QList<QUrl> QtOpenPanel::runModal(const Request& request)
{
    QFileDialog dialog;
    configure(dialog, request);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedUrls();
}

} // namespace plenko
