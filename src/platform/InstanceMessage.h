#pragma once

#include "core/Error.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace plenko {

// What a launch asks of the running instance: the items to add to the board, as the bytes of the command line (none:
// only bring the instance to the front), with the activation token the launcher gave it.
struct InstanceRequest {
    QByteArray activationToken;
    QList<QByteArray> items;

    bool operator==(const InstanceRequest&) const = default;
};

// The instance's answer, which the launch exits with: 0, or 1 with the error text.
struct InstanceReply {
    int status = 0;
    QString errorText;

    static InstanceReply ok() { return {}; }
    static InstanceReply failed(QString text) { return {1, std::move(text)}; }
    bool operator==(const InstanceReply&) const = default;
};

// A message that breaks the rules below.
class InstanceMessageError : public Error {
public:
    explicit InstanceMessageError(QString reason)
        : reason(std::move(reason))
    {
    }
    QString description() const override { return QStringLiteral("bad instance message: %1").arg(reason); }

    QString reason;
};

// The messages between a launch and the running instance. Each is one frame: the magic "PLNK", the payload's length
// as a 32-bit big-endian number and the payload, which starts with the version and the message's kind. Every length
// and count inside is checked against what is left before anything is kept for it, and a frame and the items of a
// request are capped, so a bad peer cannot make the reader allocate or wait for more than the caps.
namespace InstanceMessage {

inline constexpr quint8 version = 1;
inline constexpr qsizetype headerSize = 8;
inline constexpr qsizetype maximumRequestSize = 16 * 1024 * 1024;
inline constexpr qsizetype maximumReplySize = 64 * 1024;
inline constexpr qsizetype maximumTokenSize = 4096;
// More folders than a file manager's selection or a command line holds.
inline constexpr qsizetype maximumItems = 10000;

// The whole frame. Throws InstanceMessageError when it would pass its cap, or the token is not one.
QByteArray frame(const InstanceRequest& request);
QByteArray frame(const InstanceReply& reply);
// Reads a frame's payload. Throws InstanceMessageError.
InstanceRequest readRequest(const QByteArray& payload);
InstanceReply readReply(const QByteArray& payload);
// An activation token travels only as short text without control characters.
bool isUsableToken(const QByteArray& token);

} // namespace InstanceMessage

// Collects one frame from the bytes as they arrive.
class FrameReader {
public:
    enum class Status { incomplete, complete, invalid };

    explicit FrameReader(qsizetype maximumPayload)
        : maximum(maximumPayload)
    {
    }

    // Adds the bytes; invalid for a frame that is not ours or passes the cap, and for bytes after the frame.
    Status append(const QByteArray& bytes);
    Status status() const { return state; }
    // The payload, once complete.
    QByteArray payload() const;
    // The same, without a copy; the reader keeps nothing of it.
    QByteArray takePayload();

private:
    qsizetype maximum;
    QByteArray buffer;
    Status state = Status::incomplete;
};

} // namespace plenko
