#pragma once

#include "card_detail/widgets/DetailListModel.h"
#include "storage/TimeSession.h"

#include <QTimeZone>

#include <functional>

namespace plenko {

// The detail's sessions, newest start first, kept by session id.
class SessionListModel final : public DetailListModel<TimeSession> {
    Q_OBJECT

public:
    enum Role {
        startTextRole = Qt::UserRole + 1, // QString
        isRunningRole, // bool
        durationTextRole, // QString, empty while running
    };

    SessionListModel(CardDetailModel& detail, std::function<QTimeZone()> zone, QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

protected:
    QString keyOf(const TimeSession& session) const override { return session.id; }

private:
    const std::function<QTimeZone()> zone;
};

} // namespace plenko
