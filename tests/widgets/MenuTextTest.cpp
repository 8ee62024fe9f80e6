#include "widgets/MenuText.h"
#include "widgets/MnemonicText.h"

#include <QApplication>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <algorithm>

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
        // A name that may reorder what follows it is one isolated run.
        {u"rtl\u202Eevil"_s, u"rtl\u202Eevil"_s, u"\u2068rtl\u202Eevil\u2069"_s},
        {u"\u202ER&D\nnotes"_s, u"\u202ER&&D\nnotes"_s, u"\u2068\u202ER&&D notes\u2069"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(escapedMnemonics(c.text), c.escaped);
        EXPECT_EQ(menuText(c.text), c.menu);
    }
}

// Where each of the characters from `from` on stands on a line laid out left to right.
QList<qreal> positions(const QString& text, qsizetype from)
{
    QTextLayout layout(text, QApplication::font());
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(10000);
    layout.endLayout();
    QList<qreal> xs;
    for (qsizetype i = from; i < text.size(); ++i)
        xs.append(line.cursorToX(int(i)));
    return xs;
}

// A name may hold a direction override; shown beside other text, it reorders only itself.
TEST(MenuTextTest, ANameOnOneLineReordersNothingAfterIt)
{
    for (const QString& name : {u"rtl\u202Eevil"_s, u"\u202Egpj.exe"_s, u"\u202Dx\u2069\u202Ey"_s, u"Plain"_s}) {
        const QString shown = u"Remove “"_s + oneLine(name) + u"” from the board?"_s;
        const QList<qreal> after = positions(shown, shown.indexOf(u"” from"_s));
        EXPECT_TRUE(std::is_sorted(after.begin(), after.end())) << name.toStdString();
    }
}

} // namespace
} // namespace plenko
