#include "widgets/MenuText.h"
#include "widgets/MnemonicText.h"

#include <gtest/gtest.h>

namespace plenko {
namespace {

using namespace Qt::StringLiterals;

TEST(MenuTextTest, AmpersandsAreDoubledAndOnlyMenuTextsAreFoldedOntoOneLine)
{
    struct Case {
        QString text;
        QString escaped;
        QString menu;
    };
    const Case cases[] = {
        {u"Report & slides"_s, u"Report && slides"_s, u"Report && slides"_s},
        {u"&&"_s, u"&&&&"_s, u"&&&&"_s},
        {u"two\nlines\tand\r\u2028more"_s, u"two\nlines\tand\r\u2028more"_s, u"two lines and  more"_s},
        {u""_s, u""_s, u""_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(escapedMnemonics(c.text), c.escaped);
        EXPECT_EQ(menuText(c.text), c.menu);
    }
}

} // namespace
} // namespace plenko
