#include "desktop/widgets/QtOpenPanel.h"

#include "platform/PreferenceSuite.h"

#include <QAbstractItemView>
#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QScrollBar>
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

// Qt's own dialog starts with a narrow side bar and narrow columns that cut names and dates short: the
// side bar is kept as wide as its widest place, and each column fits what it shows once a folder is read.
void fitToNames(QFileDialog& dialog)
{
    if (auto* sidebar = dialog.findChild<QListView*>(QStringLiteral("sidebar")); sidebar && sidebar->model()) {
        const auto fit = [sidebar] {
            const int widest = sidebar->sizeHintForColumn(0);
            if (widest > 0) {
                sidebar->setMinimumWidth(
                    widest + 2 * sidebar->frameWidth() + sidebar->verticalScrollBar()->sizeHint().width());
            }
        };
        fit();
        QObject::connect(sidebar->model(), &QAbstractItemModel::rowsInserted, sidebar, fit);
        QObject::connect(sidebar->model(), &QAbstractItemModel::dataChanged, sidebar, fit);
    }
    auto* tree = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    auto* files = dialog.findChild<QFileSystemModel*>();
    if (tree && files) {
        QObject::connect(files, &QFileSystemModel::directoryLoaded, tree, [tree] {
            for (int column = 0; column < tree->header()->count(); ++column)
                tree->resizeColumnToContents(column);
        });
    }
}

} // namespace

QtOpenPanel::QtOpenPanel(std::shared_ptr<PreferenceSuite> suite)
    : preferences(std::move(suite))
{
}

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
    fitToNames(dialog);
    if (request.directoryURL)
        dialog.setDirectoryUrl(*request.directoryURL);
    if (request.allowsMultipleSelection) {
        for (auto* view : dialog.findChildren<QAbstractItemView*>()) {
            if (qobject_cast<QListView*>(view) || qobject_cast<QTreeView*>(view))
                view->setSelectionMode(QAbstractItemView::ExtendedSelection);
        }
    }
}

QUrl QtOpenPanel::startingFolder(const Request& request) const
{
    if (request.directoryURL)
        return *request.directoryURL;
    // Never the program's working folder, which the user did not choose.
    const std::optional<QString> last = preferences ? preferences->textValue(lastFolderKey()) : std::nullopt;
    if (last && QDir::isAbsolutePath(*last) && QFileInfo(*last).isDir())
        return QUrl::fromLocalFile(*last);
    return QUrl::fromLocalFile(QDir::homePath());
}

QList<QUrl> QtOpenPanel::runModal(const Request& request)
{
    QFileDialog dialog;
    Request placed = request;
    placed.directoryURL = startingFolder(request);
    configure(dialog, placed);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    const QList<QUrl> chosen = dialog.selectedUrls();
    // The folder the choice was made in, which shows the chosen folder among its neighbours next time.
    if (preferences && !chosen.isEmpty() && chosen.first().isLocalFile()) {
        const QString parent = QFileInfo(chosen.first().toLocalFile()).absolutePath();
        if (QFileInfo(parent).isDir())
            preferences->setValue(lastFolderKey(), parent);
    }
    return chosen;
}

} // namespace plenko
