#pragma once

#include <QAction>
#include <QMenu>
#include <QStringList>

#include <gtest/gtest.h>

namespace plenko::test {

// A menu as its texts: "-" for a separator, "Name >" for a submenu.
inline QStringList menuTexts(const QMenu& menu)
{
    QStringList shown;
    for (QAction* action : menu.actions()) {
        if (action->isSeparator())
            shown.append(QStringLiteral("-"));
        else if (action->menu())
            shown.append(action->text() + QStringLiteral(" >"));
        else
            shown.append(action->text());
    }
    return shown;
}

// The menu's item of that text; a test failure when there is none.
inline QAction* menuItem(const QMenu& menu, const QString& text)
{
    for (QAction* action : menu.actions()) {
        if (action->text() == text)
            return action;
    }
    ADD_FAILURE() << "no item " << text.toStdString();
    return nullptr;
}

} // namespace plenko::test
