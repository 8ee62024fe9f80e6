#pragma once

#include <QList>
#include <QUrl>

#include <qcoro/qcorotask.h>

namespace plenko {

// What the "Add to Plenko Board" entry reaches of the application: its start-up, and the board's adding.
class QuickActionTarget {
public:
    virtual ~QuickActionTarget();
    // Returns at once once the application has started; never throws.
    virtual QCoro::Task<> start() = 0;
    // Hands the folders to the board; nothing when there is no board (the start failed).
    virtual QCoro::Task<> addFoldersToBoard(QList<QUrl> folders) = 0;
};

} // namespace plenko
