#include "platform/LocalizedDateFormat.h"

#include <unicode/udat.h>
#include <unicode/udatpg.h>
#include <unicode/uloc.h>

#include <QRegularExpression>

#include <array>

namespace plenko {

namespace {

// Both types are 16-bit UTF-16 units, so nothing is copied; the pointer holds only while the
// string lives unchanged.
const UChar* icuText(const QString& text)
{
    return reinterpret_cast<const UChar*>(text.constData());
}

// Calls an ICU function that writes UTF-16 into a buffer, with a larger buffer when the first is short.
template <typename Call>
QString icuString(Call call)
{
    std::array<UChar, 128> buffer {};
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = call(buffer.data(), static_cast<int32_t>(buffer.size()), &status);
    // ICU reports the full length even on overflow: a 200-unit text fails at 128 and is then
    // written into exactly 200. The status is reset first, since ICU functions do nothing when it
    // already holds a failure. The missing terminator is only a warning, which U_SUCCESS accepts.
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        QString result(length, Qt::Uninitialized);
        status = U_ZERO_ERROR;
        call(reinterpret_cast<UChar*>(result.data()), length, &status);
        return U_SUCCESS(status) ? result : QString();
    }
    if (U_FAILURE(status))
        return QString();
    return QString(reinterpret_cast<const QChar*>(buffer.data()), length);
}

// A run of one ICU pattern letter as the Qt format field of the same meaning; empty for a field Qt has no
// form of (era, time zone, quarter, week number and the like).
QString qtField(QChar letter, qsizetype count)
{
    // A number with or without its leading zero.
    const auto number = [count](char16_t qtLetter) { return QString(count == 1 ? 1 : 2, QChar(qtLetter)); };
    // A weekday's name, abbreviated or in full.
    const auto weekday = [count] { return count == 4 ? QStringLiteral("dddd") : QStringLiteral("ddd"); };
    switch (letter.unicode()) {
    case u'y':
    case u'Y':
    case u'u':
    case u'r':
        return count == 2 ? QStringLiteral("yy") : QStringLiteral("yyyy");
    case u'M':
    case u'L':
        // The narrow name (five letters) Qt does not have: the abbreviated one stands in.
        return count >= 3 ? QString(count == 4 ? 4 : 3, QChar(u'M')) : number(u'M');
    case u'd':
        return number(u'd');
    case u'E':
        return weekday();
    case u'c':
    case u'e':
        // One or two letters are the weekday's number, which Qt does not write.
        return count < 3 ? QString() : weekday();
    case u'h':
    case u'K':
        return number(u'h');
    case u'H':
    case u'k':
        return number(u'H');
    case u'm':
        return number(u'm');
    case u's':
        return number(u's');
    case u'S':
        return count == 1 ? QStringLiteral("z") : QStringLiteral("zzz");
    case u'a':
    case u'b':
    case u'B':
        // The locale's own morning and afternoon texts, in their own letter case.
        return QStringLiteral("Ap");
    default:
        return QString();
    }
}

struct PatternGeneratorCloser {
    void operator()(UDateTimePatternGenerator* generator) const { udatpg_close(generator); }
};

} // namespace

// Owns the handle and closes it unconditionally, so it is made only around one that opened
// successfully.
struct LocalizedDateFormat::Formatter {
    UDateFormat* handle;
    ~Formatter() { udat_close(handle); }
};

QByteArray LocalizedDateFormat::icuLocale(const QLocale& locale)
{
    if (locale.language() == QLocale::C)
        return QByteArrayLiteral("en_US_POSIX");
    // Qt's tag names the script only where the language has more than one ("zh-Hant-TW", "sr-Latn").
    const QByteArray tag = locale.bcp47Name().toLatin1();
    std::array<char, ULOC_FULLNAME_CAPACITY> identifier {};
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = uloc_forLanguageTag(tag.constData(), identifier.data(), identifier.size(), nullptr, &status);
    if (U_FAILURE(status) || length <= 0)
        return locale.name().toLatin1();
    return QByteArray(identifier.data(), length);
}

LocalizedDateFormat::LocalizedDateFormat(const QLocale& locale, const QString& skeleton, const QTimeZone& timeZone)
    : locale(locale)
    , timeZone(timeZone)
    , namesDay(skeleton.contains(QRegularExpression(QStringLiteral("[yMLdEc]"))))
    , namesTime(skeleton.contains(QRegularExpression(QStringLiteral("[hHjJkKms]"))))
{
    const QByteArray identifier = icuLocale(locale);
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<UDateTimePatternGenerator, PatternGeneratorCloser> generator(
        udatpg_open(identifier.constData(), &status));
    if (U_FAILURE(status))
        return;
    localPattern = icuString([&](UChar* buffer, int32_t capacity, UErrorCode* error) {
        return udatpg_getBestPattern(
            generator.get(), icuText(skeleton), static_cast<int32_t>(skeleton.size()), buffer, capacity, error);
    });
    if (localPattern.isEmpty())
        return;
    // The formatter writes wall-clock dates that format() has already taken in the time zone.
    static const QString utc = QStringLiteral("UTC");
    status = U_ZERO_ERROR;
    UDateFormat* handle = udat_open(UDAT_PATTERN, UDAT_PATTERN, identifier.constData(), icuText(utc),
        static_cast<int32_t>(utc.size()), icuText(localPattern), static_cast<int32_t>(localPattern.size()), &status);
    if (U_FAILURE(status)) {
        if (handle)
            udat_close(handle);
        return;
    }
    formatter.reset(new Formatter {handle});
}

// Defined where Formatter is complete, which unique_ptr needs to delete it.
LocalizedDateFormat::~LocalizedDateFormat() = default;

QString LocalizedDateFormat::qtFormat(const QString& icuPattern)
{
    QString result;
    QString literal;
    // Literal text goes out quoted, so that Qt reads none of its letters as a field.
    const auto flushLiteral = [&] {
        if (literal.isEmpty())
            return;
        result += u'\'' + QString(literal).replace(u'\'', QStringLiteral("''")) + u'\'';
        literal.clear();
    };
    const qsizetype length = icuPattern.size();
    for (qsizetype i = 0; i < length;) {
        const QChar c = icuPattern.at(i);
        if (c == u'\'') {
            if (i + 1 < length && icuPattern.at(i + 1) == u'\'') {
                literal += u'\'';
                i += 2;
                continue;
            }
            // Quoted text up to the closing quote, in which two quotes stand for one.
            for (++i; i < length; ++i) {
                if (icuPattern.at(i) != u'\'')
                    literal += icuPattern.at(i);
                else if (i + 1 < length && icuPattern.at(i + 1) == u'\'')
                    literal += icuPattern.at(++i);
                else
                    break;
            }
            ++i;
            continue;
        }
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')) {
            qsizetype end = i;
            while (end < length && icuPattern.at(end) == c)
                ++end;
            const QString field = qtField(c, end - i);
            if (!field.isEmpty()) {
                flushLiteral();
                result += field;
            }
            i = end;
            continue;
        }
        literal += c;
        ++i;
    }
    flushLiteral();
    return result;
}

QString LocalizedDateFormat::editorFormat() const
{
    if (!localPattern.isEmpty())
        return qtFormat(localPattern);
    // Without ICU the locale's own short forms.
    if (namesDay && namesTime)
        return locale.dateTimeFormat(QLocale::ShortFormat);
    return namesDay ? locale.dateFormat(QLocale::ShortFormat) : locale.timeFormat(QLocale::ShortFormat);
}

QString LocalizedDateFormat::format(const QDateTime& moment) const
{
    if (!moment.isValid())
        return QString(); // rather than the date of its 0, in 1970
    const QDateTime local = moment.toTimeZone(timeZone);
    // Without ICU the locale's own short forms still name the day or the time.
    if (!formatter) {
        return namesDay ? locale.toString(local.date(), QLocale::ShortFormat)
                        : locale.toString(local.time(), QLocale::LongFormat);
    }
    const QDateTime wallClock(local.date(), local.time(), Qt::UTC);
    const auto date = static_cast<UDate>(wallClock.toMSecsSinceEpoch());
    return icuString([&](UChar* buffer, int32_t capacity, UErrorCode* error) {
        return udat_format(formatter->handle, date, buffer, capacity, nullptr, error);
    });
}

} // namespace plenko
