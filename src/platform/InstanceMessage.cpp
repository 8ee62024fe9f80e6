/*
 * Turns requests and replies into length-prefixed frames and back, refusing malformed input by
 * exception or, while a frame is still arriving, by an invalid status. Writing builds the payload
 * first and then passes it through one function that checks the cap and adds the header. Reading
 * has two stages: a collector gathers bytes until exactly one frame is there, then a cursor walks
 * its payload in the order the writer used. The field order is therefore shared by each writer and
 * its reader, and both must change together.
 */
#include "platform/InstanceMessage.h"

#include <QtEndian>

#include <utility>

namespace plenko {

namespace {

// The array also holds a terminating zero, so its users pass the length 4 explicitly.
constexpr char magic[] = "PLNK";
constexpr quint8 requestKind = 1;
constexpr quint8 replyKind = 2;

// Most significant byte first whatever the host's order: 258 becomes 00 00 01 02.
void appendNumber(QByteArray& out, quint32 value)
{
    char bytes[4];
    qToBigEndian(value, bytes);
    out.append(bytes, 4);
}

void appendBlock(QByteArray& out, const QByteArray& block)
{
    appendNumber(out, quint32(block.size()));
    out.append(block);
}

// The cap applies to the payload alone, as in FrameReader; a 3-byte payload gives an 11-byte
// frame.
QByteArray framed(const QByteArray& payload, qsizetype maximum)
{
    if (payload.size() > maximum)
        throw InstanceMessageError(QStringLiteral("the message is larger than %1 bytes").arg(maximum));
    QByteArray out(magic, 4);
    appendNumber(out, quint32(payload.size()));
    out.append(payload);
    return out;
}

// Reads a payload front to back, every length checked against what is left.
class Cursor {
public:
    // Keeps a reference, so the byte array must outlive the cursor.
    explicit Cursor(const QByteArray& bytes)
        : bytes(bytes)
    {
    }

    quint8 byte()
    {
        need(1);
        return quint8(bytes[at++]);
    }
    quint32 number()
    {
        need(4);
        const quint32 value = qFromBigEndian<quint32>(bytes.constData() + at);
        at += 4;
        return value;
    }
    QByteArray block()
    {
        const quint32 length = number();
        // Must come before mid(), which would quietly return a shorter block when fewer bytes are
        // left.
        need(length);
        QByteArray value = bytes.mid(at, qsizetype(length));
        at += qsizetype(length);
        return value;
    }
    qsizetype left() const { return bytes.size() - at; }
    void header(quint8 kind)
    {
        if (byte() != InstanceMessage::version)
            throw InstanceMessageError(QStringLiteral("an unknown version"));
        if (byte() != kind)
            throw InstanceMessageError(QStringLiteral("an unexpected kind of message"));
    }
    void end() const
    {
        if (at != bytes.size())
            throw InstanceMessageError(QStringLiteral("bytes after the message"));
    }

private:
    // Takes 64 bits so that any 32-bit length compares unchanged. Comparing with the remainder,
    // instead of adding to the position, cannot overflow.
    void need(qint64 count) const
    {
        if (count > bytes.size() - at)
            throw InstanceMessageError(QStringLiteral("the message ends early"));
    }

    const QByteArray& bytes;
    qsizetype at = 0;
};

} // namespace

namespace InstanceMessage {

// An empty token passes, which lets a request go without one.
bool isUsableToken(const QByteArray& token)
{
    if (token.size() > maximumTokenSize)
        return false;
    for (const char c : token) {
        // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative there
        // and be taken for control characters.
        if (uchar(c) < 0x20 || uchar(c) == 0x7f)
            return false;
    }
    return true;
}

QByteArray frame(const InstanceRequest& request)
{
    if (!isUsableToken(request.activationToken))
        throw InstanceMessageError(QStringLiteral("the activation token is not one"));
    QByteArray payload;
    payload.append(char(version));
    payload.append(char(requestKind));
    appendBlock(payload, request.activationToken);
    if (request.items.size() > maximumItems)
        throw InstanceMessageError(QStringLiteral("more items than a request may hold"));
    appendNumber(payload, quint32(request.items.size()));
    for (const QByteArray& item : request.items) {
        // Checked before copying, so the payload never grows past the cap by more than one item
        // and its length.
        if (item.size() > maximumRequestSize)
            throw InstanceMessageError(QStringLiteral("an item is too large"));
        appendBlock(payload, item);
        if (payload.size() > maximumRequestSize)
            break; // framed() refuses it
    }
    return framed(payload, maximumRequestSize);
}

QByteArray frame(const InstanceReply& reply)
{
    QByteArray payload;
    payload.append(char(version));
    payload.append(char(replyKind));
    // Every nonzero status travels as 1, since readReply refuses anything above that.
    payload.append(char(reply.status == 0 ? 0 : 1));
    appendBlock(payload, reply.errorText.toUtf8());
    return framed(payload, maximumReplySize);
}

InstanceRequest readRequest(const QByteArray& payload)
{
    Cursor cursor(payload);
    cursor.header(requestKind);
    InstanceRequest request;
    request.activationToken = cursor.block();
    if (!isUsableToken(request.activationToken))
        throw InstanceMessageError(QStringLiteral("the activation token is not one"));
    const quint32 count = cursor.number();
    if (qint64(count) > maximumItems)
        throw InstanceMessageError(QStringLiteral("more items than a request may hold"));
    // Each item takes at least its length, so a count the rest cannot hold is refused before anything is kept.
    if (qint64(count) * 4 > cursor.left())
        throw InstanceMessageError(QStringLiteral("more items than the message holds"));
    request.items.reserve(qsizetype(count));
    for (quint32 index = 0; index < count; ++index)
        request.items.append(cursor.block());
    // Leftover bytes mean the sender's layout differs from this one, so the whole request is
    // refused.
    cursor.end();
    return request;
}

InstanceReply readReply(const QByteArray& payload)
{
    Cursor cursor(payload);
    cursor.header(replyKind);
    InstanceReply reply;
    const quint8 status = cursor.byte();
    if (status > 1)
        throw InstanceMessageError(QStringLiteral("an unknown status"));
    reply.status = status;
    reply.errorText = QString::fromUtf8(cursor.block());
    cursor.end();
    return reply;
}

} // namespace InstanceMessage

// Invalid is final, and a complete frame turns invalid if any further byte arrives. Empty input
// changes nothing.
FrameReader::Status FrameReader::append(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return state;
    if (state != Status::incomplete)
        return state = Status::invalid;
    buffer.append(bytes);
    // A peer that is not ours is told apart by its first bytes.
    if (!QByteArrayView(magic, 4).startsWith(QByteArrayView(buffer).first(qMin<qsizetype>(buffer.size(), 4))))
        return state = Status::invalid;
    if (buffer.size() < InstanceMessage::headerSize)
        return state;
    const quint32 length = qFromBigEndian<quint32>(buffer.constData() + 4);
    if (qint64(length) > maximum)
        return state = Status::invalid;
    // With a length of 5 the total is 13: 12 bytes stay incomplete, 13 complete the frame, 14 make
    // it invalid.
    const qint64 total = InstanceMessage::headerSize + qint64(length);
    if (buffer.size() > total)
        return state = Status::invalid;
    if (buffer.size() == total)
        state = Status::complete;
    return state;
}

QByteArray FrameReader::payload() const
{
    return state == Status::complete ? buffer.mid(InstanceMessage::headerSize) : QByteArray();
}

QByteArray FrameReader::takePayload()
{
    if (state != Status::complete)
        return {};
    // The state stays complete, so a second call returns an empty array and the reader cannot be
    // used for another frame.
    QByteArray taken = std::exchange(buffer, QByteArray());
    taken.remove(0, InstanceMessage::headerSize);
    return taken;
}

} // namespace plenko
