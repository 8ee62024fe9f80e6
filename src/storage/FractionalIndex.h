#pragma once

#include "core/Error.h"

#include <QList>
#include <QtGlobal>

namespace plenko {

// The arithmetic of fractional sort orders: a moved card takes a value between its new neighbours, so
// that no other row is written. Pure functions, safe on any thread.
namespace FractionalIndex {

// No sort order could be computed between the two neighbours examined.
class Failure : public Error {
public:
    enum class Kind {
        neighboursOutOfOrder, // not strictly ascending, or not finite numbers
        exhausted, // ascending, but no representable value lies strictly between them
    };

    Failure(Kind kind, double before, double after)
        : kind(kind)
        , before(before)
        , after(after)
    {
    }

    QString description() const override;

    // The shortest decimal text that reads back as the same value, with ".0" after a whole number.
    static QString format(double value);

    Kind kind;
    double before;
    double after;
};

// The sort order for an item placed at index among the other items' orders (ascending): 0 places it
// before the first, orders.size() (or more) after the last. Always finite. Throws Failure, also at the
// front or the end when that neighbour is not finite or too large to step past.
double sortOrder(qint64 index, const QList<double>& orders);

// 0.0, 1.0, 2.0, … : count fresh orders, to be assigned in the column's current order.
QList<double> renumbered(qint64 count);

} // namespace FractionalIndex

} // namespace plenko
