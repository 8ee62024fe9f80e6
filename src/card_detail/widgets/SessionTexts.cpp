/*
 * Turns a session's start and length into the texts its row shows. A SessionStartFormat is fixed
 * to one zone and locale, so another zone needs a new object.
 */
#include "card_detail/widgets/SessionTexts.h"

#include "core/SaturatingArithmetic.h"
#include "platform/LocalizedDateFormat.h"
#include "storage/TimeSession.h"
#include "time/DurationText.h"

#include <algorithm>

namespace plenko {

using namespace Qt::StringLiterals;

SessionStartFormat::SessionStartFormat(const QTimeZone& timeZone, const QLocale& locale)
    : zone(timeZone)
    , formatter(
          std::make_unique<LocalizedDateFormat>(locale, QString::fromUtf16(LocalizedDateFormat::dateAndTime), timeZone))
{
}

SessionStartFormat::~SessionStartFormat() = default;

QString SessionStartFormat::format(Timestamp start) const
{
    if (!start.isShowable())
        return SessionTexts::tr("Unknown date");
    return formatter->format(start.toDateTime());
}

QString sessionDurationText(const TimeSession& session)
{
    if (!session.endedAt)
        return QString();
    const qint64 seconds = saturatingSubtract(session.endedAt->secsSinceEpoch(), session.startedAt.secsSinceEpoch());
    // An end before the start is raised to zero: a start at 100 and an end at 40 give -60, shown
    // as 0 seconds.
    return formatDuration(double(std::max<qint64>(seconds, 0)));
}

} // namespace plenko
