/*
 * Reads and writes extended attributes through getxattr and setxattr, held as replaceable
 * functions, and turns failures into ExtendedAttributeError. Both operations first encode the
 * path, then make the call, then pass errno to fromErrorNumber, which picks the kind a caller can
 * branch on. Reading a value that is not empty takes two calls, one for the size and one for the
 * bytes, and starts over when the value outgrows the buffer or vanishes between them.
 */
#include "platform/ExtendedAttributes.h"

#include <QFile>

#include <sys/xattr.h>

#include <cerrno>
#include <system_error>

namespace plenko {

namespace {

// The path as the system calls take it; a NUL inside would silently name another item.
QByteArray nativePath(const QString& path, ExtendedAttributeError::Operation operation)
{
    QByteArray encoded = QFile::encodeName(path);
    // Refused before any system call, with EINVAL standing in for the errno that no call has set.
    if (encoded.contains('\0'))
        throw ExtendedAttributeError(operation, ExtendedAttributeError::Kind::other, EINVAL);
    return encoded;
}

} // namespace

ExtendedAttributeError ExtendedAttributeError::fromErrorNumber(Operation operation, int errorNumber)
{
    Kind kind = Kind::other;
    switch (errorNumber) {
    case ENODATA:
        kind = Kind::noSuchAttribute;
        break;
    case ENOTSUP: // EOPNOTSUPP has the same value on Linux
        kind = Kind::notSupported;
        break;
    case EACCES:
    case EPERM:
        kind = Kind::permissionDenied;
        break;
    default:
        break;
    }
    return ExtendedAttributeError(operation, kind, errorNumber);
}

QString ExtendedAttributeError::description() const
{
    const QString call = operation == Operation::read ? QStringLiteral("getxattr") : QStringLiteral("setxattr");
    // The number stored with keptChanging is ERANGE, whose system text would not tell that several
    // attempts were made.
    const QString message = kind == Kind::keptChanging
        ? QStringLiteral("the value kept changing while it was read")
        : QString::fromStdString(std::generic_category().message(errorNumber));
    return QStringLiteral("%1 failed: %2 (errno %3)").arg(call, message, QString::number(errorNumber));
}

LinuxExtendedAttributes::LinuxExtendedAttributes()
    : LinuxExtendedAttributes(SystemCalls {::getxattr, ::setxattr})
{
}

LinuxExtendedAttributes::LinuxExtendedAttributes(SystemCalls calls)
    : calls(std::move(calls))
{
}

QByteArray LinuxExtendedAttributes::read(const QString& path, const QByteArray& name) const
{
    using Operation = ExtendedAttributeError::Operation;
    const QByteArray native = nativePath(path, Operation::read);
    for (int attempt = 0; attempt < maximumReadAttempts; ++attempt) {
        const ssize_t size = calls.get(native.constData(), name.constData(), nullptr, 0);
        if (size < 0)
            throw ExtendedAttributeError::fromErrorNumber(Operation::read, errno);
        // A second call with a size of 0 would only ask for the size again, so an empty value is
        // returned here.
        if (size == 0)
            return {};
        QByteArray value(size, '\0');
        // If a value of 10 bytes grows to 20 after the size query, this call fails with ERANGE and
        // the next attempt allocates 20. A value removed in between gives ENODATA here, and the
        // next size query, if attempts remain, reports noSuchAttribute.
        const ssize_t length = calls.get(native.constData(), name.constData(), value.data(), value.size());
        if (length >= 0) {
            // A shorter result is the whole of a value that shrank since the size query.
            value.truncate(length);
            return value;
        }
        // The value grew, or was removed, after the size query: ask again.
        if (errno != ERANGE && errno != ENODATA)
            throw ExtendedAttributeError::fromErrorNumber(Operation::read, errno);
    }
    throw ExtendedAttributeError(Operation::read, ExtendedAttributeError::Kind::keptChanging, ERANGE);
}

void LinuxExtendedAttributes::write(const QString& path, const QByteArray& name, const QByteArray& value)
{
    using Operation = ExtendedAttributeError::Operation;
    const QByteArray native = nativePath(path, Operation::write);
    if (calls.set(native.constData(), name.constData(), value.constData(), value.size(), 0) != 0)
        throw ExtendedAttributeError::fromErrorNumber(Operation::write, errno);
}

} // namespace plenko
