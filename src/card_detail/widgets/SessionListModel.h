#pragma once

#include "card_detail/widgets/DetailListModel.h"
#include "storage/TimeSession.h"

#include <QTimeZone>

#include <functional>
#include <memory>

namespace plenko {

class SessionStartFormat;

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

    ~SessionListModel() override;

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    static QString keyFor(const TimeSession& session) { return session.id; }
    const std::function<QTimeZone()> zone;
    // Made again when the zone has changed.
    mutable std::unique_ptr<SessionStartFormat> startFormat;
};

} // namespace plenko
