/*
 * Answers a session row's roles with its start text, running flag and duration text, from the rows
 * the base list model holds. The start formatter is kept between calls.
 */
#include "card_detail/widgets/SessionListModel.h"

#include "card_detail/CardDetailModel.h"
#include "card_detail/widgets/SessionTexts.h"

namespace plenko {

SessionListModel::SessionListModel(CardDetailModel& detailModel, std::function<QTimeZone()> zoneSource, QObject* parent)
    : DetailListModel(
        detailModel, &SessionListModel::keyFor, &CardDetailModel::sessions, &CardDetailModel::sessionsChanged, parent)
    , zone(std::move(zoneSource))
{
}

// Defined here because the header only declares SessionStartFormat, and deleting it needs the full
// type.
SessionListModel::~SessionListModel() = default;

QVariant SessionListModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const TimeSession& session = row(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
    case startTextRole: {
        // The zone is asked for on each read, so a changed zone shows at the next one, while an
        // unchanged zone reuses the formatter.
        const QTimeZone now = zone();
        if (!startFormat || startFormat->timeZone() != now)
            startFormat = std::make_unique<SessionStartFormat>(now);
        return startFormat->format(session.startedAt);
    }
    case isRunningRole:
        return session.isRunning();
    case durationTextRole:
        return sessionDurationText(session);
    default:
        return {};
    }
}

} // namespace plenko
