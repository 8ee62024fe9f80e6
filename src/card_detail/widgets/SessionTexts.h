#pragma once

#include "storage/Timestamp.h"

#include <QCoreApplication>
#include <QLocale>
#include <QString>
#include <QTimeZone>

#include <memory>

namespace plenko {

class LocalizedDateFormat;
struct TimeSession;

// The translation context of the session row's texts.
struct SessionTexts {
    Q_DECLARE_TR_FUNCTIONS(SessionTexts)
};

// When a session started, as a session row shows it: the date with an abbreviated month and the time in
// hours and minutes, in the locale's own order and clock ("Mar 10, 2026, 4:45 PM", "10. März 2026, 16:45").
// A stored start that no date can show reads "Unknown date".
class SessionStartFormat {
public:
    explicit SessionStartFormat(const QTimeZone& zone, const QLocale& locale = QLocale());
    ~SessionStartFormat();

    const QTimeZone& timeZone() const { return zone; }
    QString format(Timestamp start) const;

private:
    const QTimeZone zone;
    const std::unique_ptr<LocalizedDateFormat> formatter;
};

// What a row shows for an ended session: its length, a stored end before its start counting as none.
QString sessionDurationText(const TimeSession& session);

} // namespace plenko
