#pragma once

#include "finder/QuickActionTarget.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <concepts>
#include <functional>
#include <optional>
#include <variant>

namespace plenko {

class DesktopApplication;

// Serves the "Add to Plenko Board" entry of the file manager. It refers to the application model without keeping it
// alive, and does nothing once the model is gone.
class QuickActionProvider final : public QObject {
    Q_OBJECT

public:
    // The application is a QObject too, whose going the provider notices. application is brought to the front for
    // a request it takes; it may be absent.
    template <typename App>
    requires std::derived_from<App, QObject> && std::derived_from<App, QuickActionTarget>
    explicit QuickActionProvider(App* app, DesktopApplication* application = nullptr, QObject* parent = nullptr)
        : QuickActionProvider(app, app, application, parent)
    {
    }
    ~QuickActionProvider() override;

    // None once the application is gone.
    QuickActionTarget* app() const;

    using Checked = std::variant<QList<QUrl>, QString>;

    // Handles the entry for the items a launch named, in order: a file: URL of this host or an absolute path names an
    // item to check; nothing else does. The folders among them (links to folders too) are added to the board by a
    // task, after start-up; the answer is given at once: nothing when they were handed on, whether or not the adding
    // succeeds later, else the text to show the caller.
    std::optional<QString> addToPlenkoBoard(const QList<QByteArray>& items, const QString& activationToken = {});
    // The same for items that foldersOf has checked already. handedOn, when given, is called once the folders are to
    // be added and before anything is done; false (the caller who asked has gone) leaves everything undone.
    std::optional<QString> addToPlenkoBoard(
        Checked checked, const QString& activationToken, const std::function<bool()>& handedOn = {});

    // The folders among the items, as URLs, or the error text when there are none; an item given again is passed over.
    // It touches only the file system, so it may run on any thread.
    static Checked foldersOf(const QList<QByteArray>& items);
    // The local path an item names: the path itself, or the decoded path of a file: URL of this host (no query or
    // fragment); nothing for anything else.
    static std::optional<QByteArray> localPath(const QByteArray& item);

    static QString foldersNotFilesText()
    {
        return QStringLiteral("Plenko tracks folders, not files. Select a folder instead.");
    }
    static QString unreadableSelectionText() { return QStringLiteral("Plenko could not read the selection."); }
    static QString notReadyText() { return QStringLiteral("Plenko is not ready yet."); }

private:
    QuickActionProvider(QObject* model, QuickActionTarget* target, DesktopApplication* application, QObject* parent);
    static QCoro::Task<> addWhenStarted(QPointer<QObject> model, QuickActionTarget* target, QList<QUrl> folders);

    QPointer<QObject> model;
    QuickActionTarget* target;
    QPointer<DesktopApplication> application;
};

} // namespace plenko
