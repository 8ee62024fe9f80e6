/*
 * Appends the project choices to a menu the caller owns and wires each to a callback. The action
 * group and the connections hang on the menu and go with it.
 */
#include "card_detail/widgets/ProjectMenu.h"

#include "widgets/MenuText.h"

#include <QActionGroup>
#include <QCoreApplication>
#include <QMenu>

namespace plenko {

using namespace Qt::StringLiterals;

// An absent current matches the absent id of "None" and checks it; an id that is not in projects
// leaves every entry unchecked. Existing actions are not cleared.
void fillProjectMenu(QMenu& menu, const QList<Project>& projects, const std::optional<QString>& current,
    std::function<void(std::optional<QString>)> choose, std::function<void()> newProject)
{
    auto* group = new QActionGroup(&menu);
    group->setExclusive(true);
    const auto entry = [&](const QString& text, const std::optional<QString>& projectID) {
        QAction* action = menu.addAction(text);
        action->setCheckable(true);
        action->setChecked(projectID == current);
        group->addAction(action);
        // Captures copies, because the action fires after this function has returned and its
        // reference parameters may be gone.
        QObject::connect(action, &QAction::triggered, &menu, [choose, projectID] { choose(projectID); });
        return action;
    };
    // A free function has no tr() of its own, so the context is named; changing it would lose the
    // existing translations.
    entry(QCoreApplication::translate("plenko::CardPropertiesSection", "None"), std::nullopt)
        ->setObjectName(u"noProject"_s);
    for (const Project& project : projects)
        entry(menuText(project.name), project.id);
    menu.addSeparator();
    QAction* create = menu.addAction(QCoreApplication::translate("plenko::CardPropertiesSection", "New Project…"));
    create->setObjectName(u"newProject"_s);
    QObject::connect(create, &QAction::triggered, &menu, [newProject] { newProject(); });
}

} // namespace plenko
