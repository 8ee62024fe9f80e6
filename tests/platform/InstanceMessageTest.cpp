/*
 * Checks the byte format of requests and replies, and the FrameReader that gathers a frame from
 * pieces. Valid messages go through InstanceMessage::frame and back through readRequest or
 * readReply; broken ones are put together by hand from a version byte, a kind byte and
 * length-prefixed fields, and must throw InstanceMessageError. The reading functions take the
 * payload without the frame's header, so payloadOf() cuts it off first. Limits hold in both
 * directions: what a reader would refuse, frame() must not produce.
 */
#include "platform/InstanceMessage.h"

#include <QtEndian>

#include <gtest/gtest.h>

#include <optional>
#include <tuple>
#include <vector>

namespace plenko {
namespace {

// Writes lengths and counts as the format has them, four bytes with the highest first: number(10)
// gives 00 00 00 0A.
QByteArray number(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

QByteArray payloadOf(const QByteArray& frame)
{
    return frame.mid(InstanceMessage::headerSize);
}

TEST(InstanceMessage, RequestsAndRepliesComeBackByteForByte)
{
    // Items are bytes, not text: one holds a line break, one a lone 0xE9 that is not valid UTF-8,
    // one is empty and one has a zero byte inside. The last needs its length of 8 spelled out, as
    // the constructor would otherwise stop after "with".
    const InstanceRequest request {QByteArrayLiteral("token-1"),
        {QByteArrayLiteral("/home/ada/line\nbreak"), QByteArray("/home/ada/caf\xe9", 14), QByteArray(),
            QByteArray("with\0nul", 8)}};
    const QByteArray frame = InstanceMessage::frame(request);
    EXPECT_TRUE(frame.startsWith("PLNK"));
    EXPECT_EQ(InstanceMessage::readRequest(payloadOf(frame)), request);
    EXPECT_EQ(InstanceMessage::readRequest(payloadOf(InstanceMessage::frame(InstanceRequest {}))), InstanceRequest {});

    for (const InstanceReply& reply :
        {InstanceReply::ok(), InstanceReply::failed(QStringLiteral("Plenko is not ready yet. ✓"))})
        EXPECT_EQ(InstanceMessage::readReply(payloadOf(InstanceMessage::frame(reply))), reply);
}

TEST(InstanceMessage, AMessageThatBreaksTheRulesIsRefused)
{
    // The version comes first, then the kind: 1 for a request, 2 for a reply.
    const QByteArray header = QByteArray(1, char(InstanceMessage::version)) + char(1);
    // Apart from the empty one, each payload follows the layout up to a single fault. The token
    // case, for example, claims ten bytes where three follow, and the count 0xffffffff stands
    // before no items at all.
    const std::vector<std::pair<const char*, QByteArray>> requests = {
        {"empty", QByteArray()},
        {"another version", QByteArray(1, char(2)) + char(1) + number(0) + number(0)},
        {"a reply where a request belongs", QByteArray(1, char(1)) + char(2) + number(0) + number(0)},
        {"a token longer than what follows", header + number(10) + "abc"},
        {"a token with a line break", header + number(3) + "a\nb" + number(0)},
        {"more items than the message holds", header + number(0) + number(0xffffffff)},
        {"an item longer than what follows", header + number(0) + number(1) + number(100) + "short"},
        {"bytes after the last item", header + number(0) + number(0) + "x"},
    };
    for (const auto& [what, payload] : requests) {
        SCOPED_TRACE(what);
        EXPECT_THROW(InstanceMessage::readRequest(payload), InstanceMessageError);
    }
    const QByteArray replyHeader = QByteArray(1, char(InstanceMessage::version)) + char(2);
    // The length is in order here, so the unknown outcome byte 7 is what gets this reply refused.
    EXPECT_THROW(InstanceMessage::readReply(replyHeader + char(7) + number(0)), InstanceMessageError);
    EXPECT_THROW(InstanceMessage::readReply(replyHeader + char(1) + number(5) + "ab"), InstanceMessageError);

    // Nothing is sent that the other end would refuse.
    EXPECT_THROW(InstanceMessage::frame(InstanceRequest {QByteArrayLiteral("a\nb"), {}}), InstanceMessageError);
    // Twenty items of a sixteenth of the cap make 1.25 times maximumRequestSize, even before their
    // length fields are added.
    EXPECT_THROW(InstanceMessage::frame(InstanceRequest {
                     {}, QList<QByteArray>(20, QByteArray(InstanceMessage::maximumRequestSize / 16, 'a'))}),
        InstanceMessageError);
}

// The reason a payload is refused, or nothing when it is read.
template <typename Read>
std::optional<QString> refusal(Read read, const QByteArray& payload)
{
    // Catches only the error that the format defines; another exception would escape and fail the
    // test.
    try {
        read(payload);
    } catch (const InstanceMessageError& error) {
        return error.reason;
    }
    return std::nullopt;
}

TEST(InstanceMessage, AClaimPastWhatTheMessageHoldsIsRefusedForThatReason)
{
    const QByteArray header = QByteArray(1, char(InstanceMessage::version)) + char(1);
    const QString endsEarly = QStringLiteral("the message ends early");
    const QString moreItems = QStringLiteral("more items than the message holds");
    // Makes the payload long before the count is reached. In the case with three items the whole
    // payload has 37 bytes, but only 7 follow the count, while three items need 12 for their
    // lengths alone. A check against the whole size would let that count pass.
    const QByteArray token = number(20) + QByteArray(20, 't');
    // In the last case two items need at least 8 bytes and 11 follow, so the count is accepted.
    // The first item takes 9 of them, and the second is left with 2 of the 4 bytes of its length.
    const std::vector<std::tuple<const char*, QByteArray, QString>> requests = {
        {"a cut inside the token's length", header + QByteArray(2, '\0'), endsEarly},
        {"a token longer than what follows", header + number(10) + "abc", endsEarly},
        {"a cut inside the count", header + number(0) + QByteArray(3, '\0'), endsEarly},
        // Each item takes four bytes at least: three cannot follow in seven, however long the token before.
        {"more items than the bytes after the count hold", header + token + number(3) + number(3) + "abc", moreItems},
        {"an item longer than what follows", header + number(0) + number(1) + number(100) + "short", endsEarly},
        {"a cut inside the last item's length",
            header + number(0) + number(2) + number(5) + "abcde" + QByteArray(2, '\0'), endsEarly},
    };
    for (const auto& [what, payload, reason] : requests) {
        SCOPED_TRACE(what);
        EXPECT_EQ(refusal(InstanceMessage::readRequest, payload), reason);
    }
    const QByteArray replyHeader = QByteArray(1, char(InstanceMessage::version)) + char(2);
    EXPECT_EQ(refusal(InstanceMessage::readReply, replyHeader + char(1) + QByteArray(3, '\0')), endsEarly);
    EXPECT_EQ(refusal(InstanceMessage::readReply, replyHeader + char(1) + number(5) + "ab"), endsEarly);
}

TEST(InstanceMessage, ARequestNamesAtMostSoManyItems)
{
    // The limit itself is still allowed; one item more is not.
    const QList<QByteArray> most(InstanceMessage::maximumItems, QByteArrayLiteral("/a"));
    const InstanceRequest full {{}, most};
    EXPECT_EQ(InstanceMessage::readRequest(payloadOf(InstanceMessage::frame(full))), full);

    const InstanceRequest tooMany {{}, most + QList<QByteArray> {QByteArrayLiteral("/b")}};
    EXPECT_THROW(InstanceMessage::frame(tooMany), InstanceMessageError);
    // One that another sender made is refused before its items are read.
    const QByteArray payload = QByteArray(1, char(InstanceMessage::version)) + char(1) + number(0)
        + number(quint32(InstanceMessage::maximumItems + 1))
        + QByteArray(8 * (InstanceMessage::maximumItems + 1), '\0');
    // The payload has 8 bytes per claimed item, twice the least an item takes, so the count fits
    // the bytes and only the limit on items can refuse it.
    EXPECT_EQ(refusal(InstanceMessage::readRequest, payload), QStringLiteral("more items than a request may hold"));
}

TEST(FrameReader, CollectsOneFrameHoweverItArrivesAndRefusesWhatIsNotOne)
{
    const QByteArray frame
        = InstanceMessage::frame(InstanceRequest {QByteArrayLiteral("t"), {QByteArrayLiteral("/a")}});
    FrameReader pieces(InstanceMessage::maximumRequestSize);
    // Stops one byte short of the end, so that every append in the loop must report an incomplete
    // frame and the last byte alone completes it.
    for (qsizetype at = 0; at + 1 < frame.size(); ++at)
        ASSERT_EQ(pieces.append(frame.mid(at, 1)), FrameReader::Status::incomplete) << at;
    EXPECT_EQ(pieces.append(frame.right(1)), FrameReader::Status::complete);
    EXPECT_EQ(pieces.payload(), payloadOf(frame));
    // Appending nothing leaves a complete frame as it is, while bytes after it make the reader
    // invalid.
    EXPECT_EQ(pieces.append(QByteArray()), FrameReader::Status::complete);
    EXPECT_EQ(pieces.append(QByteArrayLiteral("more")), FrameReader::Status::invalid);

    const std::vector<std::pair<const char*, QByteArray>> refused = {
        {"another program's bytes", QByteArrayLiteral("GET / HTTP/1.1\r\n")},
        {"a first byte that is not ours", QByteArrayLiteral("X")},
        {"a length past the cap", QByteArrayLiteral("PLNK") + number(65)},
        {"bytes after the frame", frame + "x"},
    };
    for (const auto& [what, bytes] : refused) {
        SCOPED_TRACE(what);
        // With a cap of 64, a claimed length of 65 is just too long. The valid frame's payload has
        // 17 bytes, so "bytes after the frame" is refused for its extra byte and not for its size.
        // The single "X" must fail at once, without waiting for a whole header.
        FrameReader reader(64);
        EXPECT_EQ(reader.append(bytes), FrameReader::Status::invalid);
        EXPECT_TRUE(reader.payload().isEmpty());
    }
}

} // namespace
} // namespace plenko
