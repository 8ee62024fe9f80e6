#include "platform/StrictUtf8.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <gtest/gtest.h>

namespace plenko {
namespace {

// Bytes of every kind a stored text or a path may hold.
const QByteArray samples[] = {
    QByteArray(),
    QByteArray(""),
    QByteArray("/home/ana/Work"),
    QByteArray("caf\xC3\xA9 \xE2\x9C\x93"),
    QByteArray("\xEF\xBB\xBF/with a byte-order mark"),
    QByteArray("\xF0\x9F\x98\x80 beyond the first plane"),
    QByteArray("latin-1 caf\xE9"),
    QByteArray("cut \xE2\x9C"),
    QByteArray("\xC0\xAF overlong"),
    QByteArray("\xED\xA0\x80 a surrogate"),
    QByteArray("\xF4\x90\x80\x80 past the last plane"),
    QByteArray("\xFF\xFE"),
    QByteArray("a\0b", 3),
};

// The shortcut for ASCII decodes as the decoder does, and what it refuses is refused by the decoder too.
TEST(StrictUtf8, DecodesAsTheStrictDecoderAndTellsValidityWithoutDecoding)
{
    for (const QByteArray& bytes : samples) {
        SCOPED_TRACE(bytes.toPercentEncoding().toStdString());
        const std::optional<QString> decoded = decodeStrictUtf8(bytes);
        EXPECT_EQ(isStrictUtf8(bytes), decoded.has_value());
        if (decoded && !bytes.isEmpty()) {
            EXPECT_EQ(decoded->toUtf8(), bytes) << "valid bytes come back as they are";
        }
    }
    EXPECT_EQ(decodeStrictUtf8("plain ASCII"), QStringLiteral("plain ASCII"));
    EXPECT_EQ(decodeStrictUtf8("\xEF\xBB\xBFmark"), QStringLiteral("\uFEFFmark")) << "the mark is kept";
    EXPECT_EQ(decodeStrictUtf8("caf\xE9"), std::nullopt);
}

// Whatever the bytes and whatever the text, the answer is that of decoding and comparing.
TEST(StrictUtf8, TellsWhatDecodingWouldGiveWithoutDecoding)
{
    QList<QString> texts;
    for (const QByteArray& bytes : samples) {
        texts.append(QString::fromUtf8(bytes));
        texts.append(QString::fromLatin1(bytes));
        texts.append(QString::fromUtf8(bytes) + u'x');
        texts.append(QString::fromUtf8(bytes).chopped(std::min<qsizetype>(1, bytes.size())));
    }
    for (const QByteArray& bytes : samples) {
        for (const QString& text : texts) {
            SCOPED_TRACE(bytes.toPercentEncoding().toStdString() + " against " + text.toStdString());
            EXPECT_EQ(fromUtf8Gives(bytes, text), QString::fromUtf8(bytes) == text);
        }
    }
}

} // namespace
} // namespace plenko
