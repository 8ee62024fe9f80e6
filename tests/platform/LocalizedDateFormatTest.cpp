#include "platform/LocalizedDateFormat.h"
#include "support/Printers.h"

#include <QDateTime>
#include <QLocale>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace plenko;
using namespace Qt::StringLiterals;

namespace {

TEST(LocalizedDateFormat, AnIcuPatternBecomesTheQtFormatOfTheSameFields)
{
    struct Case {
        QString icu;
        QString qt;
    };
    const Case cases[] = {
        {u"MMM d, y, h:mm\u202fa"_s, u"MMM' 'd', 'yyyy', 'h':'mm'\u202f'Ap"_s},
        {u"d MMM y, HH:mm"_s, u"d' 'MMM' 'yyyy', 'HH':'mm"_s},
        {u"dd.MM.yy"_s, u"dd'.'MM'.'yy"_s},
        {u"y年M月d日 H:mm"_s, u"yyyy'年'M'月'd'日 'H':'mm"_s},
        {u"y. M. d. a h:mm"_s, u"yyyy'. 'M'. 'd'. 'Ap' 'h':'mm"_s},
        {u"EEEE, d MMMM y"_s, u"dddd', 'd' 'MMMM' 'yyyy"_s},
        {u"EEE LLL d"_s, u"ddd' 'MMM' 'd"_s},
        // Quoted letters stay text, and a doubled quote is one quote, in quotes or not.
        {u"d 'de' MMMM 'de' y"_s, u"d' de 'MMMM' de 'yyyy"_s},
        {u"h 'o''clock' a"_s, u"h' o''clock 'Ap"_s},
        {u"HH''mm"_s, u"HH''''mm"_s},
        {u"K:mm B"_s, u"h':'mm' 'Ap"_s},
        {u"k:mm:ss.SSS"_s, u"H':'mm':'ss'.'zzz"_s},
        // A field Qt cannot write is left out; its neighbouring text stays.
        {u"HH:mm zzzz"_s, u"HH':'mm' '"_s},
        {u"G y"_s, u"' 'yyyy"_s},
        {QString(), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.icu.toStdString());
        EXPECT_EQ(LocalizedDateFormat::qtFormat(c.icu), c.qt);
    }
}

// What an editor shows with the derived format is what the same skeleton's text reads, where Qt's and
// ICU's names agree (their data versions differ: Dutch month abbreviations end in a full stop in Qt's).
TEST(LocalizedDateFormat, AnEditorsFormatWritesWhatTheLocalesPatternWrites)
{
    const QDateTime moment(QDate(2027, 1, 3), QTime(16, 15), QTimeZone::utc());
    const QTimeZone zone = QTimeZone::utc();
    for (const char* name : {"en_US", "en_GB", "de_DE", "fr_FR", "sv_SE", "ja_JP", "ko_KR", "es_ES", "pl_PL"}) {
        const QLocale locale(QString::fromLatin1(name));
        for (const char16_t* skeleton : {LocalizedDateFormat::date, LocalizedDateFormat::dateAndTime}) {
            const LocalizedDateFormat format(locale, QString::fromUtf16(skeleton), zone);
            SCOPED_TRACE(std::string(name) + " " + format.pattern().toStdString());
            ASSERT_FALSE(format.pattern().isEmpty());
            EXPECT_EQ(locale.toString(moment, format.editorFormat()), format.format(moment));
        }
    }
    EXPECT_EQ(
        LocalizedDateFormat(QLocale(u"en_US"_s), QString::fromUtf16(LocalizedDateFormat::date), zone).format(moment),
        u"Jan 3, 2027"_s);
    EXPECT_EQ(LocalizedDateFormat(QLocale(u"en_GB"_s), QString::fromUtf16(LocalizedDateFormat::dateAndTime), zone)
                  .format(moment),
        u"3 Jan 2027, 16:15"_s);
}

} // namespace
