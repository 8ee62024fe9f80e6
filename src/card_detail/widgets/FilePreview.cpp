#include "card_detail/widgets/FilePreview.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMimeDatabase>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plenko {

using namespace Qt::StringLiterals;

namespace {

// The kind of something that is not a regular file, named without opening it.
QString specialKind(const QMimeDatabase& mimes, mode_t mode)
{
    QString name = u"application/octet-stream"_s;
    if (S_ISDIR(mode))
        name = u"inode/directory"_s;
    else if (S_ISFIFO(mode))
        name = u"inode/fifo"_s;
    else if (S_ISCHR(mode))
        name = u"inode/chardevice"_s;
    else if (S_ISBLK(mode))
        name = u"inode/blockdevice"_s;
    else if (S_ISSOCK(mode))
        name = u"inode/socket"_s;
    return mimes.mimeTypeForName(name).comment();
}

// A picture the preview may decode: one Qt reads, and not a vector drawing, whose source may name other
// files to draw.
bool isPictureType(const QMimeType& type)
{
    static const QList<QByteArray> readable = QImageReader::supportedMimeTypes();
    if (type.name().startsWith(u"image/svg"_s))
        return false;
    for (const QByteArray& name : readable) {
        if (type.inherits(QString::fromLatin1(name)))
            return true;
    }
    return false;
}

// Text by its look when its name says nothing: no NUL byte and clean UTF-8 (an unfinished last character
// of a cut prefix is no error).
bool looksLikeText(const QByteArray& head)
{
    if (head.isEmpty() || head.contains('\0'))
        return false;
    QStringDecoder decoder(QStringConverter::Utf8);
    [[maybe_unused]] const QString text = decoder(head);
    return !decoder.hasError();
}

QString decodeText(const QByteArray& head)
{
    const std::optional<QStringConverter::Encoding> marked = QStringConverter::encodingForData(head);
    QStringDecoder decoder(marked.value_or(QStringConverter::Utf8));
    // Stateful: a character cut at the end of the prefix is left out, not replaced.
    return decoder(head);
}

qint64 pictureBytes(qint64 width, qint64 height)
{
    return width * height * 4;
}

// The size to ask a JPEG reader for so that what it decodes fits the limit: the decoder shrinks by a half,
// a quarter or an eighth as it reads, and Qt checks its own allocation limit against that decoded size,
// not against the size asked for. Asking for such a fraction, rounded down, makes the decoder produce at
// most that fraction rounded up. None when even an eighth is too large.
std::optional<QSize> shrunkWithin(QSize size, qint64 limit)
{
    for (int divisor = 2; divisor <= 8; divisor *= 2) {
        const qint64 decodedWidth = (size.width() + divisor - 1) / divisor;
        const qint64 decodedHeight = (size.height() + divisor - 1) / divisor;
        if (pictureBytes(decodedWidth, decodedHeight) <= limit)
            return QSize(std::max(1, size.width() / divisor), std::max(1, size.height() / divisor));
    }
    return std::nullopt;
}

std::optional<QImage> readPicture(QFile& file, qint64 limit)
{
    if (!file.seek(0))
        return std::nullopt;
    QImageReader reader(&file);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        return std::nullopt;
    // Past Qt's own limit the reader refuses the picture whatever ours allows.
    if (const int megabytes = QImageReader::allocationLimit(); megabytes > 0)
        limit = std::min(limit, qint64(megabytes) * 1024 * 1024);
    if (pictureBytes(size.width(), size.height()) > limit) {
        // Only JPEG decodes straight to a smaller size; every other reader would allocate the whole
        // picture first.
        const std::optional<QSize> scaled = reader.format() == "jpeg" ? shrunkWithin(size, limit) : std::nullopt;
        if (!scaled)
            return std::nullopt;
        reader.setScaledSize(*scaled);
    }
    QImage picture = reader.read();
    if (picture.isNull())
        return std::nullopt;
    return picture;
}

} // namespace

FilePreview FilePreview::load(const QString& path, const Limits& limits)
{
    FilePreview preview;
    preview.name = QFileInfo(path).fileName();
    const QMimeDatabase mimes;
    const QByteArray native = QFile::encodeName(path);

    struct stat seen { };
    if (::stat(native.constData(), &seen) != 0)
        return preview;
    if (!S_ISREG(seen.st_mode)) {
        preview.kindText = specialKind(mimes, seen.st_mode);
        return preview;
    }
    // Non-blocking, and checked again once open: the path may have been swapped for a pipe meanwhile.
    int descriptor = -1;
    do {
        descriptor = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    } while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0) {
        preview.kindText = mimes.mimeTypeForFile(preview.name, QMimeDatabase::MatchExtension).comment();
        preview.size = qint64(seen.st_size);
        return preview;
    }
    QFile file;
    if (!file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        return preview;
    }
    struct stat opened { };
    if (::fstat(descriptor, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        preview.kindText = specialKind(mimes, opened.st_mode);
        return preview;
    }
    preview.size = qint64(opened.st_size);

    const QByteArray head = file.read(limits.textBytes);
    const QMimeType type = mimes.mimeTypeForFileNameAndData(preview.name, head);
    preview.kindText = type.comment();

    if (isPictureType(type)) {
        if (std::optional<QImage> picture = readPicture(file, limits.pictureBytes)) {
            preview.kind = Kind::picture;
            preview.picture = std::move(*picture);
        }
        return preview;
    }
    if (type.inherits(u"text/plain"_s) || looksLikeText(head)) {
        preview.kind = Kind::text;
        preview.text = decodeText(head);
        preview.isTextCut = preview.size.value_or(0) > head.size();
    }
    return preview;
}

} // namespace plenko
