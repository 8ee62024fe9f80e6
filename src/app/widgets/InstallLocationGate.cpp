/*
 * Shows one message page with two buttons and does its work in their click handlers. The handlers
 * run long after the constructor, so they hold what they need themselves: the workspace by shared
 * ownership, the application by a pointer that turns null when it goes. Return and Enter are
 * routed to the quit button's click, so keyboard and mouse take one path.
 */
#include "app/widgets/InstallLocationGate.h"

#include "desktop/DesktopApplication.h"
#include "desktop/Workspace.h"
#include "widgets/ContentUnavailableView.h"

#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QUrl>
#include <QVBoxLayout>

namespace plenko {

InstallLocationGate::InstallLocationGate(InstallLocation::Verdict verdict, std::shared_ptr<Workspace> workspace,
    DesktopApplication& application, QWidget* parent)
    : QWidget(parent)
    , shown(verdict)
{
    setMinimumSize(900, 460);
    auto* page = new ContentUnavailableView(
        QStringLiteral("arrow.down.app"), InstallLocation::title(verdict), InstallLocation::description(verdict));

    QPushButton* reveal = page->addButton(tr("Reveal in File Manager"));
    reveal->setObjectName(QStringLiteral("reveal"));
    reveal->setAutoDefault(false);
    // Without a workspace the button does nothing.
    connect(reveal, &QPushButton::clicked, this, [workspace] {
        if (workspace)
            workspace->activateFileViewerSelecting({QUrl::fromLocalFile(InstallLocation::revealPath())});
    });
    QPushButton* quit = page->addButton(tr("Quit Plenko"));
    quit->setObjectName(QStringLiteral("quit"));
    quit->setDefault(true);
    QPointer<DesktopApplication> target(&application);
    connect(quit, &QPushButton::clicked, this, [target] {
        if (target)
            target->terminate();
    });
    // The default button: Return quits wherever the focus is on the page.
    for (int key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* shortcut = new QShortcut(QKeySequence(key), this);
        // Works only while the focus is on the page or a widget inside it, so other windows keep
        // their Return key.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, quit, &QPushButton::click);
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
}

} // namespace plenko
