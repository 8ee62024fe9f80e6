#include "platform/DesktopEntryText.h"

namespace plenko {

std::optional<QString> desktopExecArgument(const QString& argument)
{
    QString quoted;
    quoted.reserve(argument.size() + 2);
    quoted.append(QLatin1Char('"'));
    for (const QChar c : argument) {
        if (c.category() == QChar::Other_Control)
            return std::nullopt;
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted.append(QLatin1Char('\\'));
        else if (c == u'%')
            quoted.append(QLatin1Char('%')); // "%%" is a literal percent sign, not a field code
        quoted.append(c);
    }
    quoted.append(QLatin1Char('"'));
    // The value's own escapes are read before the quoting, so each backslash is written twice.
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    return quoted;
}

} // namespace plenko
