#include "card_detail/widgets/SessionTexts.h"

#include "storage/TimeSession.h"
#include "time/DurationText.h"

#include <QRegularExpression>

#include <algorithm>

namespace plenko {

using namespace Qt::StringLiterals;

namespace {

// The locale's long date form without its weekday and with the month abbreviated: Qt offers no
// medium form, and this keeps the locale's own order and punctuation.
QString abbreviatedDateFormat(const QLocale& locale)
{
    QString format = locale.dateFormat(QLocale::LongFormat);
    static const QRegularExpression weekday(u"d{4}[,.،]?\\s*|\\s*,?\\s*d{4}"_s);
    format.remove(weekday);
    format.replace(u"MMMM"_s, u"MMM"_s);
    return format.trimmed();
}

} // namespace

QString sessionStartText(const QDateTime& start, const QTimeZone& zone, const QLocale& locale)
{
    const QDateTime local = start.toTimeZone(zone);
    return locale.toString(local.date(), abbreviatedDateFormat(locale)) + u", "_s
        + locale.toString(local.time(), QLocale::ShortFormat);
}

QString sessionDurationText(const TimeSession& session)
{
    if (!session.endedAt)
        return QString();
    const qint64 seconds = session.endedAt->secsSinceEpoch() - session.startedAt.secsSinceEpoch();
    return formatDuration(double(std::max<qint64>(seconds, 0)));
}

} // namespace plenko
