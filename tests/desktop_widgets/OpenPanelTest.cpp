#include "desktop/widgets/QtOpenPanel.h"
#include "platform/JsonPreferenceSuite.h"
#include "support/Printers.h"
#include "support/TempDir.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTreeView>
#include <QtCore/qtestsupport_core.h>

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

using namespace plenko;

namespace {

// The enabled controls through which the dialog would create, rename or delete a folder.
QStringList changingControls(const QFileDialog& dialog)
{
    QStringList found;
    for (const QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
        if (button->objectName() == QStringLiteral("newFolderButton") && button->isEnabled())
            found.append(button->objectName());
    }
    for (const QAction* action : dialog.findChildren<QAction*>()) {
        const QString name = action->objectName();
        if (action->isEnabled()
            && (name == QStringLiteral("qt_new_folder_action") || name == QStringLiteral("qt_rename_action")
                || name == QStringLiteral("qt_delete_action")))
            found.append(name);
    }
    return found;
}

// The panel as Plenko sets it up, for one folder (the desktop's own dialog where there is one) and for
// several (Qt's own): folders only, nothing it could create, rename or delete, the message inside.
TEST(OpenPanel, ChoosesFoldersOnlyReadOnlyWithTheMessageInside)
{
    test::TempDir dir;
    const QString writable = dir.makeFolder(QStringLiteral("Projects/Launch"));
    for (bool several : {false, true}) {
        SCOPED_TRACE(several ? "several" : "one");
        const OpenPanel::Request request {QStringLiteral("Add"), QStringLiteral("Choose folders to track."),
            QUrl::fromLocalFile(dir.filePath(QStringLiteral("Projects"))), several};
        QFileDialog dialog;
        QtOpenPanel::configure(dialog, request);

        EXPECT_EQ(dialog.fileMode(), QFileDialog::Directory);
        EXPECT_TRUE(dialog.testOption(QFileDialog::ShowDirsOnly));
        // What a desktop's own dialog is told too.
        EXPECT_TRUE(dialog.testOption(QFileDialog::ReadOnly));
        EXPECT_EQ(dialog.labelText(QFileDialog::Accept), QStringLiteral("Add"));
        EXPECT_EQ(dialog.directoryUrl(), *request.directoryURL);

        dialog.show();
        auto* message = dialog.findChild<QLabel*>(QStringLiteral("openPanelMessage"));
        ASSERT_TRUE(message);
        EXPECT_EQ(message->text(), request.message);
        EXPECT_TRUE(message->isVisible());
        EXPECT_EQ(message->textFormat(), Qt::PlainText);

        EXPECT_EQ(changingControls(dialog), QStringList());
        // Also once the dialog stands in a folder the user may write to.
        dialog.setDirectory(writable);
        auto* model = dialog.findChild<QFileSystemModel*>();
        ASSERT_TRUE(model);
        EXPECT_TRUE(model->isReadOnly());
        QTest::qWait(0);
        EXPECT_EQ(changingControls(dialog), QStringList());
        dialog.close();
    }
}

// Answers the panel that runModal is about to show, from within its modal loop: where it opened, and
// the folder chosen there (none: cancelled).
class PanelAnswer {
public:
    explicit PanelAnswer(std::function<std::optional<QString>(const QFileDialog&)> choose)
    {
        QMetaObject::invokeMethod(
            qApp,
            [this, choose = std::move(choose)] {
                auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                ASSERT_TRUE(dialog) << "no panel shown";
                openedIn = dialog->directory().absolutePath();
                const std::optional<QString> chosen = choose(*dialog);
                if (!chosen) {
                    dialog->reject();
                    return;
                }
                dialog->selectFile(*chosen);
                static_cast<QDialog*>(dialog)->accept();
            },
            Qt::QueuedConnection);
    }

    QString openedIn;
};

TEST(OpenPanel, OpensWhereTheUserLastChoseFromElseAtHomeNeverInTheWorkingFolder)
{
    test::TempDir dir;
    const QString projects = dir.makeFolder(QStringLiteral("Projects"));
    const QString launch = dir.makeFolder(QStringLiteral("Projects/Launch"));
    const QString elsewhere = dir.makeFolder(QStringLiteral("Elsewhere"));
    const QString working = dir.makeFolder(QStringLiteral("Working"));
    const QString previous = QDir::currentPath();
    const auto restore = qScopeGuard([&] { QDir::setCurrent(previous); });
    QDir::setCurrent(working);
    const QString home = QDir(QDir::homePath()).absolutePath();
    ASSERT_NE(home, working);

    const auto preferences = std::make_shared<JsonPreferenceSuite>(dir.filePath(QStringLiteral("prefs.json")));
    QtOpenPanel panel(preferences);
    const OpenPanel::Request add {QStringLiteral("Add"), QStringLiteral("Choose folders."), std::nullopt, true};

    // Nothing chosen yet: the home folder. Cancelling keeps nothing.
    PanelAnswer cancelled([](const QFileDialog&) { return std::nullopt; });
    EXPECT_TRUE(panel.runModal(add).isEmpty());
    EXPECT_EQ(cancelled.openedIn, home);
    EXPECT_EQ(preferences->textValue(QtOpenPanel::lastFolderKey()), std::nullopt);

    // A choice keeps the folder it was made in, where the next panel opens.
    PanelAnswer first([&](const QFileDialog&) { return launch; });
    EXPECT_EQ(panel.runModal(add), QList<QUrl> {QUrl::fromLocalFile(launch)});
    EXPECT_EQ(preferences->textValue(QtOpenPanel::lastFolderKey()), projects);
    PanelAnswer second([](const QFileDialog&) { return std::nullopt; });
    panel.runModal(add);
    EXPECT_EQ(second.openedIn, projects);
    PanelAnswer laterRun([](const QFileDialog&) { return std::nullopt; });
    QtOpenPanel(std::make_shared<JsonPreferenceSuite>(preferences->filePath())).runModal(add);
    EXPECT_EQ(laterRun.openedIn, projects) << "a panel of a later run reads it too";

    // A request's own folder comes first, and a choice there is remembered as well.
    OpenPanel::Request locate = add;
    locate.directoryURL = QUrl::fromLocalFile(elsewhere);
    PanelAnswer located([&](const QFileDialog&) { return elsewhere; });
    panel.runModal(locate);
    EXPECT_EQ(located.openedIn, elsewhere);
    EXPECT_EQ(preferences->textValue(QtOpenPanel::lastFolderKey()), dir.path());

    // A remembered folder that has gone, and no preferences at all: the home folder.
    QDir(dir.path()).rename(QStringLiteral("Elsewhere"), QStringLiteral("Moved"));
    preferences->setValue(QtOpenPanel::lastFolderKey(), elsewhere);
    PanelAnswer gone([](const QFileDialog&) { return std::nullopt; });
    panel.runModal(add);
    EXPECT_EQ(gone.openedIn, home);
    QtOpenPanel forgetful;
    PanelAnswer none([](const QFileDialog&) { return std::nullopt; });
    forgetful.runModal(add);
    EXPECT_EQ(none.openedIn, home);
}

// Nothing in the side bar or the columns is cut short: each is at least as wide as what it shows.
TEST(OpenPanel, TheSideBarAndTheColumnsAreWideEnoughForTheirNames)
{
    test::TempDir dir;
    const QString place = dir.makeFolder(QStringLiteral("A place in the side bar with a long name"));
    dir.makeFolder(QStringLiteral("Projects/A folder whose name is longer than the column it starts in"));
    dir.makeFolder(QStringLiteral("Projects/Short"));
    const OpenPanel::Request request {QStringLiteral("Add"), QStringLiteral("Choose folders to track."),
        QUrl::fromLocalFile(dir.filePath(QStringLiteral("Projects"))), true};
    QFileDialog dialog;
    QtOpenPanel::configure(dialog, request);
    dialog.setSidebarUrls({QUrl::fromLocalFile(QDir::rootPath()), QUrl::fromLocalFile(place)});
    dialog.setViewMode(QFileDialog::Detail);
    auto* files = dialog.findChild<QFileSystemModel*>();
    ASSERT_TRUE(files);
    QSignalSpy loaded(files, &QFileSystemModel::directoryLoaded);
    dialog.show();
    ASSERT_TRUE(loaded.count() > 0 || loaded.wait(10000));
    QTest::qWait(0);

    auto* sidebar = dialog.findChild<QListView*>(QStringLiteral("sidebar"));
    ASSERT_TRUE(sidebar);
    EXPECT_GE(sidebar->viewport()->width(), sidebar->sizeHintForColumn(0));
    auto* tree = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_TRUE(tree);
    ASSERT_EQ(files->rowCount(tree->rootIndex()), 2);
    const QModelIndex root = tree->rootIndex();
    for (int column = 0; column < tree->header()->count(); ++column) {
        SCOPED_TRACE(column);
        // The name column also holds each entry's icon.
        int widest = column == 0 ? tree->iconSize().width() : 0;
        for (int row = 0; row < files->rowCount(root); ++row) {
            const QString shown = files->data(files->index(row, column, root)).toString();
            widest = std::max(
                widest, (column == 0 ? tree->iconSize().width() : 0) + tree->fontMetrics().horizontalAdvance(shown));
        }
        EXPECT_GT(tree->columnWidth(column), widest);
        EXPECT_GE(tree->columnWidth(column), tree->header()->sectionSizeHint(column));
    }
    dialog.close();
}

} // namespace
