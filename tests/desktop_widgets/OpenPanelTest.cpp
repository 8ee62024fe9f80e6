#include "desktop/widgets/QtOpenPanel.h"
#include "support/TempDir.h"

#include <QAbstractButton>
#include <QAction>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QListView>
#include <QtCore/qtestsupport_core.h>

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

} // namespace
