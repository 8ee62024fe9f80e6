#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTimeZone>

#include <memory>

namespace plenko {

// Dates in a locale's own form for a skeleton of date fields, through ICU's pattern generator: the skeleton
// "dMMM" reads "Feb 3" in en_US, "3 Feb" in en_GB, "3. Feb." in de_DE, "3 feb." in sv_SE and "2月3日" in
// ja_JP. The moment is taken in the formatter's time zone and no zone is written.
class LocalizedDateFormat {
public:
    // Day of month and abbreviated month name.
    static constexpr char16_t dayAndMonth[] = u"dMMM";
    // Day, abbreviated month and year ("Jan 10, 2027", "10 Jan 2027").
    static constexpr char16_t date[] = u"yMMMd";
    // The date as above with the time in hours and minutes, in the locale's 12- or 24-hour form
    // ("Jan 3, 2027, 4:15 PM", "3 Jan 2027, 16:15").
    static constexpr char16_t dateAndTime[] = u"yMMMdjmm";
    // The complete date without the time: weekday, day, month and year ("Tuesday, February 3, 2026").
    static constexpr char16_t longDate[] = u"yMMMMEEEEd";
    // The time of day with its seconds, in the locale's 12- or 24-hour form ("3:04:05 PM", "15:04:05").
    static constexpr char16_t timeOfDay[] = u"jms";

    LocalizedDateFormat(const QLocale& locale, const QString& skeleton, const QTimeZone& timeZone);
    ~LocalizedDateFormat();
    LocalizedDateFormat(const LocalizedDateFormat&) = delete;
    LocalizedDateFormat& operator=(const LocalizedDateFormat&) = delete;

    // The locale's pattern for the skeleton, in ICU's pattern syntax ("MMM d").
    const QString& pattern() const { return localPattern; }
    // The date of the moment in the time zone, written with the pattern; empty for an invalid moment.
    QString format(const QDateTime& moment) const;
    // The pattern as a display format of QDateTimeEdit, so that an editor writes what format() writes.
    QString editorFormat() const;
    // An ICU pattern in the syntax of Qt's date formats; fields Qt cannot show are left out.
    static QString qtFormat(const QString& icuPattern);

    // The locale identifier ICU knows the locale by ("de_DE", "zh_Hant_TW").
    static QByteArray icuLocale(const QLocale& locale);

private:
    struct Formatter;

    QLocale locale;
    QTimeZone timeZone;
    bool namesDay = true; // the skeleton asks for a date, not only a time
    bool namesTime = false; // the skeleton asks for a time of day
    QString localPattern;
    std::unique_ptr<Formatter> formatter; // none when ICU could not build one
};

} // namespace plenko
