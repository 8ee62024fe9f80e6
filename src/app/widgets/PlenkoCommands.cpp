#include "app/widgets/PlenkoCommands.h"

#include "app/AppModel.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

namespace plenko {

void PlenkoCommands::build(QMenuBar& menuBar, AppModel& app, QAction& quit)
{
    QMenu* file = menuBar.addMenu(QMenu::tr("&File"));
    file->setObjectName(QStringLiteral("fileMenu"));
    QAction* add = file->addAction(QMenu::tr("Add Folder…"));
    add->setObjectName(QStringLiteral("addFolder"));
    add->setShortcut(QKeySequence(QStringLiteral("Ctrl+O")));
    const QPointer<AppModel> model(&app);
    const auto follow = [add, model] { add->setEnabled(model && model->board()); };
    follow();
    QObject::connect(&app, &AppModel::boardChanged, add, follow);
    QObject::connect(add, &QAction::triggered, add, [model] {
        if (model && model->board())
            model->board()->chooseFoldersToAdd();
    });
    file->addSeparator();
    file->addAction(&quit);
}

} // namespace plenko
