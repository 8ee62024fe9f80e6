#include "core/IsolatedText.h"

#include <gtest/gtest.h>

namespace plenko {
namespace {

using namespace Qt::StringLiterals;

TEST(IsolatedText, TextThatCanReorderIsWrappedAndBalancedAndPlainTextStaysAsItIs)
{
    const struct {
        QString text;
        QString shown;
    } cases[] = {
        {u"Site"_s, u"Site"_s},
        {u"Report 2026 (final)! — ünïcödé 😀"_s, u"Report 2026 (final)! — ünïcödé 😀"_s},
        {QString(), QString()},
        {u"rtl\u202Eevil"_s, u"\u2068rtl\u202Eevil\u2069"_s},
        {u"\u202Egpj.exe"_s, u"\u2068\u202Egpj.exe\u2069"_s},
        {u"\u202Dembedded\u202C"_s, u"\u2068\u202Dembedded\u202C\u2069"_s},
        {u"مشروع 2"_s, u"\u2068مشروع 2\u2069"_s},
        {u"שלום"_s, u"\u2068שלום\u2069"_s},
        // A close without its opening would end the run early: it goes.
        {u"a\u2069\u202Eb"_s, u"\u2068a\u202Eb\u2069"_s},
        // An opening without its close is closed before the run is.
        {u"\u2066x"_s, u"\u2068\u2066x\u2069\u2069"_s},
        {u"\u2067x\u2069y\u2069"_s, u"\u2068\u2067x\u2069y\u2069"_s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isolated(c.text), c.shown) << c.text.toStdString();
}

} // namespace
} // namespace plenko
