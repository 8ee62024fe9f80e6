#include "storage/FractionalIndex.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace plenko::FractionalIndex {

QString Failure::format(double value)
{
    std::array<char, 400> buffer {};
    // Plain digits between 1e-4 and 2^53, an exponent outside: the shortest form that reads back the same.
    const double magnitude = std::abs(value);
    const bool plain = magnitude == 0 || (magnitude >= 1e-4 && magnitude < 9007199254740992.0);
    const auto [end, error] = plain
        ? std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed)
        : std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    if (error != std::errc())
        return QString::number(value);
    QString text = QString::fromLatin1(buffer.data(), end - buffer.data());
    // Digits alone (no point, exponent, "inf" or "nan") are a whole number.
    bool whole = true;
    for (qsizetype i = text.startsWith(u'-') ? 1 : 0; i < text.size(); ++i) {
        if (!text[i].isDigit()) {
            whole = false;
            break;
        }
    }
    if (whole)
        text += QStringLiteral(".0");
    return text;
}

QString Failure::description() const
{
    if (kind == Kind::neighboursOutOfOrder)
        return QStringLiteral("sort orders are not ascending: ") + format(before) + QStringLiteral(" then ")
            + format(after);
    return QStringLiteral("no value fits between ") + format(before) + QStringLiteral(" and ") + format(after)
        + QStringLiteral("; the column needs renumbering");
}

namespace {

// A value one step beyond an end of the column. An infinite or NaN neighbour is out of order, and one so
// large that the step is lost leaves no room: either way the column needs renumbering, never an order
// that is not finite or that equals its neighbour.
double beyond(double neighbour, double step)
{
    if (!std::isfinite(neighbour))
        throw Failure(Failure::Kind::neighboursOutOfOrder, neighbour, neighbour);
    const double value = neighbour + step;
    if (value == neighbour)
        throw Failure(Failure::Kind::exhausted, neighbour, neighbour);
    return value;
}

} // namespace

double sortOrder(qint64 index, const QList<double>& orders)
{
    const qint64 count = orders.size();
    const qint64 placed = std::min(count, index);
    if (index < 0 || placed == 0)
        return orders.isEmpty() ? 0.0 : beyond(orders.first(), -1.0);
    const double before = orders[placed - 1];
    if (index >= count)
        return beyond(before, 1.0);
    const double after = orders[index];
    if (!std::isfinite(before) || !std::isfinite(after))
        throw Failure(Failure::Kind::neighboursOutOfOrder, before, after);
    if (before < after) {
        // Not (before + after) / 2: that sum can overflow where the difference does not.
        const double mid = before + (after - before) * 0.5;
        if (before < mid && mid < after)
            return mid;
        throw Failure(Failure::Kind::exhausted, before, after);
    }
    throw Failure(Failure::Kind::neighboursOutOfOrder, before, after);
}

QList<double> renumbered(qint64 count)
{
    QList<double> orders;
    if (count < 1)
        return orders;
    orders.reserve(count);
    for (qint64 i = 0; i < count; ++i)
        orders.append(static_cast<double>(i));
    return orders;
}

} // namespace plenko::FractionalIndex
