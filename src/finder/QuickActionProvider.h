#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <optional>
#include <variant>

namespace plenko {

class AppModel;
class DesktopApplication;

// Serves the "Add to Plenko Board" entry of the file manager. It refers to the application model without keeping it
// alive, and does nothing once the model is gone.
class QuickActionProvider final : public QObject {
    Q_OBJECT

public:
    // application is brought to the front for a request it takes; it may be absent.
    explicit QuickActionProvider(AppModel* app, DesktopApplication* application = nullptr, QObject* parent = nullptr);
    ~QuickActionProvider() override;

    AppModel* app() const;

    // Handles the entry for the items a launch named, in order: a file: URL of this host or an absolute path names an
    // item to check; nothing else does. The folders among them (links to folders too) are added to the board by a
    // task, after start-up; the answer is given at once: nothing when they were handed on, whether or not the adding
    // succeeds later, else the text to show the caller.
    std::optional<QString> addToPlenkoBoard(const QList<QByteArray>& items, const QString& activationToken = {});

    // The folders among the items, as URLs, or the error text when there are none.
    static std::variant<QList<QUrl>, QString> foldersOf(const QList<QByteArray>& items);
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
    static QCoro::Task<> addWhenStarted(QPointer<AppModel> app, QList<QUrl> folders);

    QPointer<AppModel> model;
    QPointer<DesktopApplication> application;
};

} // namespace plenko
