/*
 * Runs a modal folder dialog set up from the request and returns the chosen URLs, or an empty list
 * when the user cancels.
 */
#include "platform/widgets/QtOpenPanel.h"

#include <QAbstractItemView>
#include <QFileDialog>
#include <QListView>
#include <QTreeView>

namespace plenko {

QList<QUrl> QtOpenPanel::runModal(const Request& request)
{
    QFileDialog dialog;
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    // The desktop's own dialogs choose one folder at most; ours can take several.
    dialog.setOption(QFileDialog::DontUseNativeDialog, request.allowsMultipleSelection);
    dialog.setLabelText(QFileDialog::Accept, request.prompt);
    dialog.setWindowTitle(request.message);
    if (request.directoryURL)
        dialog.setDirectoryUrl(*request.directoryURL);
    if (request.allowsMultipleSelection) {
        // These views belong to Qt's own dialog, so the option that selects it has to be set
        // before they are looked up. The file mode alone allows one folder; the views' selection
        // mode lets the user mark several.
        for (auto* view : dialog.findChildren<QAbstractItemView*>()) {
            if (qobject_cast<QListView*>(view) || qobject_cast<QTreeView*>(view))
                view->setSelectionMode(QAbstractItemView::ExtendedSelection);
        }
    }
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedUrls();
}

} // namespace plenko
