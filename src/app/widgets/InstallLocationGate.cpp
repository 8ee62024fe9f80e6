#include "app/widgets/InstallLocationGate.h"

#include "platform/desktop/DesktopApplication.h"
#include "platform/desktop/Workspace.h"

#include <QHBoxLayout>
#include <QLabel>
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
    auto* title = new QLabel(InstallLocation::title(verdict));
    title->setTextFormat(Qt::PlainText);
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPixelSize(17);
    title->setFont(bold);
    auto* text = new QLabel(InstallLocation::description(verdict));
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setMaximumWidth(520);
    text->setAlignment(Qt::AlignHCenter);

    auto* reveal = new QPushButton(QStringLiteral("Reveal in Finder"));
    reveal->setAutoDefault(false);
    connect(reveal, &QPushButton::clicked, this, [workspace] {
        if (workspace)
            workspace->activateFileViewerSelecting({QUrl::fromLocalFile(InstallLocation::revealPath())});
    });
    auto* quit = new QPushButton(QStringLiteral("Quit Plenko"));
    quit->setDefault(true);
    QPointer<DesktopApplication> target(&application);
    connect(quit, &QPushButton::clicked, this, [target] {
        if (target)
            target->terminate();
    });
    // The default button: Return quits wherever the focus is on the page.
    for (int key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* shortcut = new QShortcut(QKeySequence(key), this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, quit, &QPushButton::click);
    }

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(reveal);
    buttons->addWidget(quit);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addWidget(title, 0, Qt::AlignHCenter);
    layout->addWidget(text, 0, Qt::AlignHCenter);
    layout->addLayout(buttons);
    layout->addStretch();
}

} // namespace plenko
