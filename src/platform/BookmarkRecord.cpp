#include "platform/BookmarkRecord.h"

#include "platform/StrictUtf8.h"

#include "platform/FileSystem.h"
#include "platform/PlatformError.h"

#include <QtEndian>

namespace plenko {

namespace {

PlatformError damaged()
{
    return PlatformError(0, QStringLiteral("The bookmark data is damaged."));
}

class Writer {
public:
    void field(const QByteArray& bytes)
    {
        appendNumber(static_cast<quint32>(bytes.size()));
        out += bytes;
    }
    // A fixed length of 8 comes first, so the value 1 takes twelve bytes: 00 00 00 08, then 00 00
    // 00 00 00 00 00 01.
    void field(quint64 value)
    {
        appendNumber(quint32(8));
        appendNumber(value);
    }
    void field(std::optional<qint64> value)
    {
        // An absent value is a length of 0 with no bytes after it, which keeps it apart from a
        // present 0, written as length 8 and eight zero bytes.
        if (value)
            field(static_cast<quint64>(*value));
        else
            appendNumber(quint32(0));
    }
    void field(bool flag) { field(QByteArray(1, flag ? '\1' : '\0')); }
    QByteArray out;

private:
    template <typename T>
    void appendNumber(T value)
    {
        char buffer[sizeof(T)];
        qToBigEndian(value, buffer);
        out.append(buffer, sizeof(T));
    }
};

class Reader {
public:
    // Keeps a reference, not a copy, so the bytes must outlive the reader. The offset must not lie
    // past their end, as the length checks subtract it from the size.
    Reader(const QByteArray& bytes, qsizetype offset)
        : bytes(bytes)
        , offset(offset)
    {
    }

    // A view into the bytes being read.
    QByteArrayView field()
    {
        const quint32 length = number<quint32>(4);
        if (length > static_cast<quint64>(bytes.size() - offset))
            throw damaged();
        const QByteArrayView value(bytes.constData() + offset, length);
        offset += length;
        return value;
    }
    quint64 integerField()
    {
        if (number<quint32>(4) != 8)
            throw damaged();
        return number<quint64>(8);
    }
    std::optional<qint64> optionalIntegerField()
    {
        const quint32 length = number<quint32>(4);
        if (length == 0)
            return std::nullopt;
        if (length != 8)
            throw damaged();
        return static_cast<qint64>(number<quint64>(8));
    }
    bool flagField()
    {
        const QByteArrayView raw = field();
        if (raw.size() != 1 || (raw[0] != '\0' && raw[0] != '\1'))
            throw damaged();
        return raw[0] == '\1';
    }
    // Its bytes, which decode as text only if they hold no zero byte.
    QByteArrayView textField()
    {
        const QByteArrayView raw = field();
        if (raw.contains('\0'))
            throw damaged();
        return raw;
    }
    bool atEnd() const { return offset == bytes.size(); }

private:
    template <typename T>
    T number(qsizetype size)
    {
        if (bytes.size() - offset < size)
            throw damaged();
        const T value = qFromBigEndian<T>(bytes.constData() + offset);
        offset += size;
        return value;
    }

    const QByteArray& bytes;
    qsizetype offset;
};

bool isSameItem(
    const FileStatus& status, quint64 device, quint64 inode, const std::optional<qint64>& birthTime, bool isDirectory)
{
    return status.device == device && status.inode == inode && (status.type == FileType::directory) == isDirectory
        && (!status.birthTime || !birthTime || *status.birthTime == *birthTime);
}

} // namespace

bool BookmarkRecord::isSameItem(const FileStatus& status) const
{
    return plenko::isSameItem(status, device, inode, birthTime, isDirectory);
}

bool BookmarkRecord::Layout::isSameItem(const FileStatus& status) const
{
    return plenko::isSameItem(status, device, inode, birthTime, isDirectory);
}

QByteArray BookmarkRecord::encode() const
{
    Writer writer;
    writer.out.append(magic, magicSize);
    writer.out.append(static_cast<char>(currentVersion));
    writer.field(path.toUtf8());
    writer.field(device);
    writer.field(inode);
    writer.field(birthTime);
    writer.field(isDirectory);
    writer.field(mountPoint.toUtf8());
    return writer.out;
}

BookmarkRecord BookmarkRecord::decode(const QByteArray& bytes)
{
    const Layout fields = layout(bytes);
    return BookmarkRecord {
        text(fields.path), fields.device, fields.inode, fields.birthTime, fields.isDirectory, text(fields.mountPoint)};
}

QString BookmarkRecord::text(QByteArrayView field)
{
    std::optional<QString> text = decodeStrictUtf8(field);
    if (!text)
        throw damaged();
    return *text;
}

void BookmarkRecord::checkText(QByteArrayView field)
{
    if (!isStrictUtf8(field))
        throw damaged();
}

BookmarkRecord::Layout BookmarkRecord::layout(const QByteArray& bytes)
{
    if (!bytes.startsWith(QByteArrayView(magic, magicSize)))
        throw PlatformError(0, QStringLiteral("The data is not a Plenko bookmark."));
    if (bytes.size() == magicSize)
        throw damaged();
    const auto version = static_cast<quint8>(bytes[magicSize]);
    if (version != currentVersion) {
        throw PlatformError(0,
            QStringLiteral("The bookmark is in format version %1, which this version of Plenko cannot read.")
                .arg(version));
    }
    Reader reader(bytes, magicSize + 1);
    Layout fields;
    fields.path = reader.textField();
    fields.device = reader.integerField();
    fields.inode = reader.integerField();
    fields.birthTime = reader.optionalIntegerField();
    fields.isDirectory = reader.flagField();
    fields.mountPoint = reader.textField();
    if (!reader.atEnd() || !fields.path.startsWith('/')
        || (!fields.mountPoint.isEmpty() && !fields.mountPoint.startsWith('/')))
        throw damaged();
    return fields;
}

} // namespace plenko
