#pragma once

#include "desktop/DesktopNotifier.h"
#include "desktop/OpenPanel.h"
#include "desktop/Pasteboard.h"
#include "desktop/Workspace.h"

#include <QStringList>

#include <utility>

namespace plenko::test {

// Answers each panel with the next queued choice (cancelled once the queue is empty) and records requests.
class FakeOpenPanel final : public OpenPanel {
public:
    QList<QList<QUrl>> answers;
    QList<Request> requests;

    QList<QUrl> runModal(const Request& request) override
    {
        requests.append(request);
        // The check comes first because takeFirst() must not be called on an empty list.
        return answers.isEmpty() ? QList<QUrl>() : answers.takeFirst();
    }
};

class FakeWorkspace final : public Workspace {
public:
    QList<QList<QUrl>> revealed;
    QList<QUrl> opened;
    // The result open() reports; the URL is recorded even when this is false.
    bool opens = true;

    void activateFileViewerSelecting(const QList<QUrl>& urls) override { revealed.append(urls); }
    bool open(const QUrl& url) override
    {
        opened.append(url);
        return opens;
    }
};

class FakePasteboard final : public Pasteboard {
public:
    QString contents;
    // Counts calls to clearContents() only; setString() replaces the text without adding to it.
    int clears = 0;

    void clearContents() override
    {
        ++clears;
        contents.clear();
    }
    void setString(const QString& text) override { contents = text; }
};

// Records each message, and shows it or not, as told.
class FakeDesktopNotifier final : public DesktopNotifier {
public:
    QList<std::pair<QString, QString>> messages; // title, text
    bool shows = true;

    QCoro::Task<bool> notify(QString title, QString text) override
    {
        messages.append({title, text});
        co_return shows;
    }
};

} // namespace plenko::test
