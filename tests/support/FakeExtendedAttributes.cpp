/*
 * Serves attribute values from a hash keyed by path and name, once a per-path table of staged
 * errors has been checked. Reads and writes through the interface go through both steps. The
 * direct accessors touch the same values and skip the error tables, so a test can seed or inspect
 * a path whose interface calls are failing.
 */
#include "support/FakeExtendedAttributes.h"

#include <cerrno>

namespace plenko::test {

QByteArray FakeExtendedAttributes::read(const QString& path, const QByteArray& name) const
{
    ++reads;
    if (const auto failure = readFailures.constFind(path); failure != readFailures.constEnd())
        throw *failure;
    const auto found = values.constFind(Key(path, name));
    // Absence is an error with ENODATA here, while value() reports the same absence as nullopt. A
    // stored empty value counts as found and is returned.
    if (found == values.constEnd())
        throw ExtendedAttributeError::fromErrorNumber(ExtendedAttributeError::Operation::read, ENODATA);
    return *found;
}

void FakeExtendedAttributes::write(const QString& path, const QByteArray& name, const QByteArray& value)
{
    ++writes;
    // Checked before the insert, so a refused write leaves the earlier value in place.
    if (const auto failure = writeFailures.constFind(path); failure != writeFailures.constEnd())
        throw *failure;
    values.insert(Key(path, name), value);
}

void FakeExtendedAttributes::setValue(const QString& path, const QByteArray& name, const QByteArray& value)
{
    values.insert(Key(path, name), value);
}

std::optional<QByteArray> FakeExtendedAttributes::value(const QString& path, const QByteArray& name) const
{
    const auto found = values.constFind(Key(path, name));
    if (found == values.constEnd())
        return std::nullopt;
    return *found;
}

void FakeExtendedAttributes::failReads(
    const QString& path, ExtendedAttributeError::Kind kind, std::optional<int> errorNumber)
{
    // Replaces an error already staged for the path. The given number changes the errno but not
    // the kind: permissionDenied alone stages EACCES, and with EPERM it stages EPERM under the
    // same kind.
    readFailures.insert(path,
        ExtendedAttributeError(
            ExtendedAttributeError::Operation::read, kind, errorNumber.value_or(typicalErrorNumber(kind))));
}

void FakeExtendedAttributes::failWrites(
    const QString& path, ExtendedAttributeError::Kind kind, std::optional<int> errorNumber)
{
    writeFailures.insert(path,
        ExtendedAttributeError(
            ExtendedAttributeError::Operation::write, kind, errorNumber.value_or(typicalErrorNumber(kind))));
}

void FakeExtendedAttributes::clearFailures(const QString& path)
{
    readFailures.remove(path);
    writeFailures.remove(path);
}

int FakeExtendedAttributes::typicalErrorNumber(ExtendedAttributeError::Kind kind)
{
    switch (kind) {
    case ExtendedAttributeError::Kind::noSuchAttribute:
        return ENODATA;
    case ExtendedAttributeError::Kind::notSupported:
        return ENOTSUP;
    case ExtendedAttributeError::Kind::permissionDenied:
        return EACCES;
    case ExtendedAttributeError::Kind::keptChanging:
        return ERANGE;
    case ExtendedAttributeError::Kind::other:
        break;
    }
    return EIO;
}

} // namespace plenko::test
