/*
 * Checks that requests and replies survive framing and parsing byte for byte, that malformed
 * payloads are refused, and that a frame can be collected from pieces. A frame is "PLNK", a
 * big-endian length and the payload. The parsers take the payload alone, so the tests cut the
 * header off with payloadOf or build payloads by hand with number, while FrameReader works on the
 * raw bytes including the header.
 */
#include "platform/InstanceMessage.h"

#include <QtEndian>

#include <gtest/gtest.h>

#include <vector>

namespace plenko {
namespace {

// Encodes a length or count as it stands in a message: number(10) gives the bytes 00 00 00 0A.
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
    // The items hold a line break, a byte that is not valid UTF-8, nothing at all, and a NUL. The
    // explicit sizes 14 and 8 matter: without the 8, the last item would end at its NUL after four
    // bytes.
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
    // The version byte, then the kind: 1 for a request, 2 for a reply. Two rows below write the
    // version as a plain number and so depend on the constant being 1.
    const QByteArray header = QByteArray(1, char(InstanceMessage::version)) + char(1);
    // After the two leading bytes come the token's length and bytes, the item count, and a length
    // and bytes per item. Each row breaks one rule; number(10) before "abc", for example, promises
    // ten bytes where three follow.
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
    // The third byte of a reply is its result; 7 is refused although the empty text after it is
    // well formed.
    EXPECT_THROW(InstanceMessage::readReply(replyHeader + char(7) + number(0)), InstanceMessageError);
    EXPECT_THROW(InstanceMessage::readReply(replyHeader + char(1) + number(5) + "ab"), InstanceMessageError);

    // Nothing is sent that the other end would refuse.
    EXPECT_THROW(InstanceMessage::frame(InstanceRequest {QByteArrayLiteral("a\nb"), {}}), InstanceMessageError);
    // Twenty items of a sixteenth of the limit make 1.25 times the limit, so the sum is too large
    // although a single item would fit.
    EXPECT_THROW(InstanceMessage::frame(InstanceRequest {
                     {}, QList<QByteArray>(20, QByteArray(InstanceMessage::maximumRequestSize / 16, 'a'))}),
        InstanceMessageError);
}

TEST(FrameReader, CollectsOneFrameHoweverItArrivesAndRefusesWhatIsNotOne)
{
    const QByteArray frame
        = InstanceMessage::frame(InstanceRequest {QByteArrayLiteral("t"), {QByteArrayLiteral("/a")}});
    FrameReader pieces(InstanceMessage::maximumRequestSize);
    for (qsizetype at = 0; at + 1 < frame.size(); ++at)
        ASSERT_EQ(pieces.append(frame.mid(at, 1)), FrameReader::Status::incomplete) << at;
    EXPECT_EQ(pieces.append(frame.right(1)), FrameReader::Status::complete);
    EXPECT_EQ(pieces.payload(), payloadOf(frame));
    // Appending nothing reports the state again, while further bytes turn even a complete frame
    // invalid.
    EXPECT_EQ(pieces.append(QByteArray()), FrameReader::Status::complete);
    EXPECT_EQ(pieces.append(QByteArrayLiteral("more")), FrameReader::Status::invalid);

    // The length 65 exceeds the reader's cap of 64 and is refused from the header, before a
    // payload byte arrives. The frame in the last row has a payload of 17 bytes, so its extra byte
    // is the reason there, not the cap.
    const std::vector<std::pair<const char*, QByteArray>> refused = {
        {"another program's bytes", QByteArrayLiteral("GET / HTTP/1.1\r\n")},
        {"a first byte that is not ours", QByteArrayLiteral("X")},
        {"a length past the cap", QByteArrayLiteral("PLNK") + number(65)},
        {"bytes after the frame", frame + "x"},
    };
    for (const auto& [what, bytes] : refused) {
        SCOPED_TRACE(what);
        FrameReader reader(64);
        EXPECT_EQ(reader.append(bytes), FrameReader::Status::invalid);
        EXPECT_TRUE(reader.payload().isEmpty());
    }
}

} // namespace
} // namespace plenko
