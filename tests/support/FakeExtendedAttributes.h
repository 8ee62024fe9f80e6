#pragma once

#include "platform/ExtendedAttributes.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>
#include <utility>

namespace plenko::test {

// Extended attributes kept in memory, with failures staged per path.
class FakeExtendedAttributes final : public ExtendedAttributes {
public:
    QByteArray read(const QString& path, const QByteArray& name) const override;
    void write(const QString& path, const QByteArray& name, const QByteArray& value) override;

    // Stores or inspects a value directly, as another program would, without counting or failing.
    void setValue(const QString& path, const QByteArray& name, const QByteArray& value);
    std::optional<QByteArray> value(const QString& path, const QByteArray& name) const;

    // Every later read (or write) of the path fails with that kind until clearFailures(path). The error
    // number defaults to a typical one for the kind (EIO for other).
    void failReads(const QString& path, ExtendedAttributeError::Kind kind, std::optional<int> errorNumber = {});
    void failWrites(const QString& path, ExtendedAttributeError::Kind kind, std::optional<int> errorNumber = {});
    void clearFailures(const QString& path);

    // Calls made through the interface, failed ones included.
    int readCount() const { return reads; }
    int writeCount() const { return writes; }

    static int typicalErrorNumber(ExtendedAttributeError::Kind kind);

private:
    using Key = std::pair<QString, QByteArray>;

    QHash<Key, QByteArray> values;
    QHash<QString, ExtendedAttributeError> readFailures;
    QHash<QString, ExtendedAttributeError> writeFailures;
    mutable int reads = 0;
    int writes = 0;
};

} // namespace plenko::test
