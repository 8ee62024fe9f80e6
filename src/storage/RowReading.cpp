/*
 * Runs a one-parameter query in a short-lived statement and works out the value that follows its
 * result.
 */
#include "storage/RowReading.h"

namespace plenko {

double oneAfterLargest(SQLiteConnection& connection, const QString& sql, const SQLiteValue& key)
{
    SQLiteStatement statement(connection, sql);
    statement.bind({key});
    // max() over no rows still gives one row, holding NULL, so the null test catches an empty set;
    // a largest value of 2.5 gives 3.5.
    if (statement.step() && !statement.isNull(0))
        return statement.real(0) + 1.0;
    return 0.0;
}

} // namespace plenko
