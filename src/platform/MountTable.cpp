/*
 * Reads a mountinfo-format mount table and answers which mount points exist and which one holds a
 * path. ProcMountTable reads the file afresh on each call and has parse or parseEntries take the
 * text apart, both passing paths through unescape. MountSnapshot sits on top: its queries go
 * through points(), which asks the table once and keeps the result as a set. A table that cannot
 * be read travels up as nullopt, distinct from an empty list.
 */
#include "platform/MountTable.h"

#include <QFile>

namespace plenko {

namespace {

bool isOctal(char c)
{
    return c >= '0' && c <= '7';
}

// Turns each backslash followed by three octal digits into one byte: in "/mnt/My\040Disk", 0, 4
// and 0 give 0 + 32 + 0 = 32, a space. A backslash without three such digits after it is copied as
// it stands. The file name is decoded only once all bytes are together, since one character may
// span several of them.
QString unescape(const QByteArray& field)
{
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() && isOctal(field[i + 1]) && isOctal(field[i + 2])
            && isOctal(field[i + 3])) {
            out.append(
                static_cast<char>(((field[i + 1] - '0') << 6) | ((field[i + 2] - '0') << 3) | (field[i + 3] - '0')));
            i += 3;
        } else {
            out.append(field[i]);
        }
    }
    return QFile::decodeName(out);
}

} // namespace

ProcMountTable::ProcMountTable(QString path)
    : path(std::move(path))
{
}

std::optional<QByteArray> ProcMountTable::read() const
{
    // Files under /proc report no size: read until the end.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray text;
    for (;;) {
        const QByteArray chunk = file.read(1 << 16);
        if (chunk.isEmpty())
            break;
        text += chunk;
    }
    return text;
}

std::optional<QStringList> ProcMountTable::mountPoints() const
{
    const auto text = read();
    return text ? std::optional<QStringList>(parse(*text)) : std::nullopt;
}

std::optional<QList<MountEntry>> ProcMountTable::entries() const
{
    const auto text = read();
    return text ? std::optional<QList<MountEntry>>(parseEntries(*text)) : std::nullopt;
}

QStringList ProcMountTable::parse(const QByteArray& text)
{
    // The fifth field of each line, as parseEntries finds it, without taking the other fields apart: a board's
    // resolution reads the table each time.
    QStringList points;
    const QByteArrayView all(text);
    // A last line without a newline ends at the text's end; start then lies past it and the loop
    // stops.
    for (qsizetype start = 0; start < all.size();) {
        const qsizetype newline = all.indexOf('\n', start);
        const qsizetype stop = newline < 0 ? all.size() : newline;
        const QByteArrayView line = all.sliced(start, stop - start);
        start = stop + 1;
        qsizetype begin = 0;
        // Each pass steps over one field. In "36 35 98:0 /mnt1 /mnt2 rw" begin goes 3, 6, 11, 17,
        // where "/mnt2" starts. A line with fewer than four spaces leaves begin at -1 and is
        // skipped.
        for (int field = 0; field < 4 && begin >= 0; ++field) {
            const qsizetype space = line.indexOf(' ', begin);
            begin = space < 0 ? -1 : space + 1;
        }
        if (begin < 0)
            continue;
        const qsizetype space = line.indexOf(' ', begin);
        const QByteArrayView point = line.sliced(begin, (space < 0 ? line.size() : space) - begin);
        if (point.startsWith('/'))
            points.append(unescape(point.toByteArray()));
    }
    return points;
}

QList<MountEntry> ProcMountTable::parseEntries(const QByteArray& text)
{
    // "36 35 98:0 /mnt1 /mnt2 rw,noatime master:1 - ext3 /dev/root rw": the fifth field is the mount point,
    // the sixth its options; after the optional fields and "-" come the type, the source and the
    // file system's own options.
    QList<MountEntry> entries;
    for (const QByteArray& line : text.split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() < 5 || !fields[4].startsWith('/'))
            continue;
        MountEntry entry;
        entry.mountPoint = unescape(fields[4]);
        if (fields.size() > 5)
            entry.mountOptions = QString::fromLatin1(fields[5]).split(u',', Qt::SkipEmptyParts);
        // The optional fields vary in number, so the "-" has to be searched for. Starting at index
        // 6 keeps a "-" in the six fixed fields from being taken for it. In the example above it
        // is at 7, so the type is field 8, the source 9 and the options 10.
        const qsizetype separator = fields.indexOf("-", 6);
        if (separator >= 0) {
            const auto field = [&](qsizetype i) { return i < fields.size() ? unescape(fields[i]) : QString(); };
            entry.fileSystemType = field(separator + 1);
            entry.source = field(separator + 2);
            entry.superOptions = field(separator + 3).split(u',', Qt::SkipEmptyParts);
        }
        entries.append(entry);
    }
    return entries;
}

MountSnapshot::MountSnapshot(std::shared_ptr<const MountTable> table)
    : table(std::move(table))
{
}

const std::optional<QSet<QString>>& MountSnapshot::points()
{
    // The flag is set before the outcome is known, so a failed reading is remembered too and not
    // tried again. A null table counts as unreadable.
    if (!loaded) {
        loaded = true;
        if (const auto list = table ? table->mountPoints() : std::nullopt)
            cached = QSet<QString>(list->begin(), list->end());
    }
    return cached;
}

bool MountSnapshot::isMounted(const QString& mountPoint)
{
    const auto& set = points();
    return !set || set->contains(mountPoint);
}

bool MountSnapshot::isMounted(QByteArrayView mountPoint)
{
    // A null lastAsked means nothing was asked yet; without that test an empty mountPoint would
    // compare equal to it and get an answer never looked up.
    if (lastAsked.isNull() || lastAsked != mountPoint) {
        lastMounted = isMounted(QString::fromUtf8(mountPoint));
        lastAsked = mountPoint.toByteArray();
    }
    return lastMounted;
}

QString MountSnapshot::mountPointOf(const QString& path)
{
    const auto& set = points();
    if (!set)
        return {};
    QString best;
    for (const QString& point : *set) {
        // The added slash keeps "/mnt/a" from holding "/mnt/ab/x"; "/" needs its own test, as "//"
        // would match no ordinary path. Two different points of equal length cannot both hold one
        // path, so the set's order does not matter.
        const bool holds = point == QStringLiteral("/") || path == point || path.startsWith(point + u'/');
        if (holds && point.size() > best.size())
            best = point;
    }
    return best;
}

} // namespace plenko
