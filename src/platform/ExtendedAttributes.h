#pragma once

#include "core/Error.h"

#include <QByteArray>
#include <QString>

#include <sys/types.h>

#include <functional>

namespace plenko {

// A failed extended-attribute call, sorted so that a caller can tell "no such attribute" from a failure.
class ExtendedAttributeError : public Error {
public:
    enum class Operation { read, write };
    enum class Kind {
        noSuchAttribute, // ENODATA: the item has no attribute of that name
        notSupported, // ENOTSUP: the file system keeps no (user) attributes
        permissionDenied, // EACCES or EPERM
        keptChanging, // the value changed between every size query and its read
        other, // any other error number
    };

    ExtendedAttributeError(Operation operation, Kind kind, int errorNumber)
        : operation(operation)
        , kind(kind)
        , errorNumber(errorNumber)
    {
    }
    // Sorts the error number of a failed call into its kind.
    static ExtendedAttributeError fromErrorNumber(Operation operation, int errorNumber);

    // "getxattr failed: <the system's message> (errno <n>)", or "setxattr failed: …" for a write.
    QString description() const override;

    Operation operation;
    Kind kind;
    int errorNumber;
};

// Reads and writes the extended attributes of file system items. Symbolic links are followed.
class ExtendedAttributes {
public:
    virtual ~ExtendedAttributes() = default;
    // The attribute's whole value (empty for a value of zero bytes). Throws ExtendedAttributeError.
    virtual QByteArray read(const QString& path, const QByteArray& name) const = 0;
    // Creates the attribute or replaces its value. Throws ExtendedAttributeError.
    virtual void write(const QString& path, const QByteArray& name, const QByteArray& value) = 0;
};

class LinuxExtendedAttributes final : public ExtendedAttributes {
public:
    // The system calls, replaceable so that tests can stage a value that changes under the reader.
    struct SystemCalls {
        std::function<ssize_t(const char* path, const char* name, void* value, size_t size)> get;
        std::function<int(const char* path, const char* name, const void* value, size_t size, int flags)> set;
    };
    // A value that is still changing after this many size queries is reported as keptChanging.
    static constexpr int maximumReadAttempts = 3;

    LinuxExtendedAttributes();
    explicit LinuxExtendedAttributes(SystemCalls calls);

    QByteArray read(const QString& path, const QByteArray& name) const override;
    void write(const QString& path, const QByteArray& name, const QByteArray& value) override;

private:
    SystemCalls calls;
};

} // namespace plenko
