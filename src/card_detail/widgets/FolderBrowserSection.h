#pragma once

#include "storage/FolderEntry.h"

#include <QPointer>
#include <QWidget>

class QLabel;

namespace plenko {

class CardDetailModel;
class FolderEntryListModel;
class StackListView;

// "Folder": the top level of the card's folder. A click on a file that is not on the checklist adds it;
// folders and files already there ignore clicks, and so does a file whose add is still under way, so
// that a double click adds it once.
class FolderBrowserSection final : public QWidget {
    Q_OBJECT

public:
    explicit FolderBrowserSection(CardDetailModel& detail, QWidget* parent = nullptr);

    // What a click on the entry does.
    void activate(const FolderEntry& entry);

    FolderEntryListModel& listModel() const { return *list; }
    StackListView& listView() const { return *rows; }

private:
    void refresh();

    const QPointer<CardDetailModel> detail;
    FolderEntryListModel* list = nullptr;
    StackListView* rows = nullptr;
    QLabel* unreadable = nullptr;
    QLabel* empty = nullptr;
    QLabel* note = nullptr;
};

} // namespace plenko
