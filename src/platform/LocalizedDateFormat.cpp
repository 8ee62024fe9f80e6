/*
 * Writes moments as text with a pattern that ICU picks for the locale once, in the constructor,
 * and one formatter kept open for later calls. format() converts each moment to the configured
 * time zone itself and hands ICU the wall-clock reading as if it were UTC, so ICU's zone data
 * plays no part. When ICU fails during construction no formatter is kept, and format() falls back
 * to QLocale's own forms.
 */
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

// The field letters are matched case-sensitively: "dMMM" names a day, while "jms" does not, its
// "m" being minutes.
LocalizedDateFormat::LocalizedDateFormat(const QLocale& locale, const QString& skeleton, const QTimeZone& timeZone)
    : locale(locale)
    , timeZone(timeZone)
    , namesDay(skeleton.contains(QRegularExpression(QStringLiteral("[yMLdEc]"))))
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
    // The pattern is already set here, so pattern() can be filled while format() uses the
    // fallback.
    if (U_FAILURE(status)) {
        if (handle)
            udat_close(handle);
        return;
    }
    formatter.reset(new Formatter {handle});
}

// Defined where Formatter is complete, which unique_ptr needs to delete it.
LocalizedDateFormat::~LocalizedDateFormat() = default;

QString LocalizedDateFormat::format(const QDateTime& moment) const
{
    const QDateTime local = moment.toTimeZone(timeZone);
    // Without ICU the locale's own short forms still name the day or the time.
    if (!formatter) {
        return namesDay ? locale.toString(local.date(), QLocale::ShortFormat)
                        : locale.toString(local.time(), QLocale::LongFormat);
    }
    // For 14:04 UTC in a zone one hour ahead, local reads 15:04; relabelled as 15:04 UTC, it is
    // printed by the UTC formatter as 15:04.
    const QDateTime wallClock(local.date(), local.time(), Qt::UTC);
    const auto date = static_cast<UDate>(wallClock.toMSecsSinceEpoch());
    return icuString([&](UChar* buffer, int32_t capacity, UErrorCode* error) {
        return udat_format(formatter->handle, date, buffer, capacity, nullptr, error);
    });
}

} // namespace plenko
