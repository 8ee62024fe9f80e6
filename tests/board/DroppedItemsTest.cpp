/*
 * Checks what a dragged card puts into its mime data and how a drop is read back from it. A card
 * travels as its identifier under a type of its own, while files arrive as a URI list. The reader
 * is told where the drag began: a card type is honoured from this process and then hides any files
 * beside it, and otherwise the URI list is reduced to usable local files. The test whether a drag
 * is worth accepting must agree with what reading it would yield.
 */
#include "board/DroppedItems.h"

#include "storage/Card.h"
#include "support/BoardPrinters.h"
#include "support/Printers.h"

#include <QMimeData>

#include <gtest/gtest.h>

#include <memory>

namespace plenko {

namespace {

const QString cardID = QStringLiteral("0F6B1C2A-3D4E-4F50-8A1B-2C3D4E5F6A7B");

// Path and name are filled in as well, so that the payload test would notice if they reached the
// drag.
std::unique_ptr<QMimeData> draggedCard()
{
    Card card;
    card.id = cardID;
    card.displayPath = QStringLiteral("/home/ana/Work/launch");
    card.displayName = QStringLiteral("launch");
    return cardItemProvider(card);
}

// What a file manager puts on a drag: a text/uri-list with CRLF line ends.
std::unique_ptr<QMimeData> fileManagerDrag(const QByteArray& uriList)
{
    auto data = std::make_unique<QMimeData>();
    data->setData(QStringLiteral("text/uri-list"), uriList);
    return data;
}

// Decoded paths in the order they were read, which keeps the expected lists free of percent
// escapes.
QStringList paths(const DroppedItems& items)
{
    QStringList result;
    for (const QUrl& url : items.fileURLs)
        result.append(url.toLocalFile());
    return result;
}

} // namespace

// One format and no more: a dragged card offers no URI list, so it does not look like a file to
// other programs. The size of 36 bytes is the bare identifier, without quotes or a terminator.
TEST(CardDragging, CardPayloadIsTheIdentifierAloneUnderTheCardType)
{
    const auto data = draggedCard();
    EXPECT_EQ(data->formats(), QStringList {QStringLiteral("application/x-io.fennimark.plenko.card")});
    EXPECT_EQ(data->data(cardMimeType()), cardID.toUtf8());
    EXPECT_EQ(data->data(cardMimeType()).size(), 36);
    EXPECT_EQ(cardDropTypes(), (QStringList {cardMimeType(), QStringLiteral("text/uri-list")}));
}

TEST(CardDragging, ReadsACardOnlyFromThisProcess)
{
    const auto data = draggedCard();
    // The first list holds card identifiers, the second file URLs.
    EXPECT_EQ(loadDroppedItems(*data, DragOrigin::thisProcess), (DroppedItems {{cardID}, {}}));
    EXPECT_TRUE(offersDropType(*data, DragOrigin::thisProcess));

    // Another program offering the card type is not believed; what else it carries is read as usual.
    EXPECT_EQ(loadDroppedItems(*data, DragOrigin::elsewhere), DroppedItems {});
    EXPECT_FALSE(offersDropType(*data, DragOrigin::elsewhere));
    // Added to the same data, which now offers both types. The card type is still ignored from
    // elsewhere, but it does not spoil the file next to it.
    data->setData(QStringLiteral("text/uri-list"), "file:///home/ana/Work/launch\r\n");
    EXPECT_EQ(
        paths(loadDroppedItems(*data, DragOrigin::elsewhere)), QStringList {QStringLiteral("/home/ana/Work/launch")});
    EXPECT_TRUE(offersDropType(*data, DragOrigin::elsewhere));
}

TEST(CardDragging, DragThatOffersACardIsReadAsTheCardOnly)
{
    struct Case {
        const char* what;
        QByteArray payload;
        QStringList expected;
    };
    // The bytes FF and FE never occur in UTF-8, and C3 opens a two-byte character that is missing
    // its second byte. An unusable card payload gives an empty result; it does not fall back on
    // the file list.
    const Case cases[] = {
        {"a card and a file", cardID.toUtf8(), {cardID}},
        {"kept as it came, not trimmed", " " + cardID.toUtf8() + "\n", {QLatin1Char(' ') + cardID + u'\n'}},
        {"an empty payload", QByteArray(), {}},
        {"a payload that is not UTF-8", QByteArray("0F6B\xff\xfe"), {}},
        {"a payload cut inside a character", QByteArray("caf\xc3"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QMimeData data;
        data.setData(cardMimeType(), c.payload);
        // Present in each case, so the empty file list expected below shows that it was passed
        // over.
        data.setData(QStringLiteral("text/uri-list"), "file:///home/ana/Work/launch\r\n");
        EXPECT_EQ(loadDroppedItems(data, DragOrigin::thisProcess), (DroppedItems {c.expected, {}}));
    }
}

TEST(CardDragging, ReadsLocalFilesAsAFileManagerSendsThem)
{
    // Five of these entries come through. Escapes are decoded once, so caf%C3%A9%20%23%3F%25.txt
    // becomes "café #?%.txt". The host localhost counts as this machine, while another host,
    // another scheme, a missing scheme and a relative path are dropped, as are the entries holding
    // %E9, which is not UTF-8 by itself, and %00.
    const auto data = fileManagerDrag("# dragged from Files\r\n"
                                      "file:///home/ana/My%20Folder/\r\n"
                                      "file:///home/ana/caf%C3%A9%20%23%3F%25.txt\r\n"
                                      "\r\n"
                                      "file://localhost/home/ana/notes.txt\r\n"
                                      "https://example.com/page.html\r\n"
                                      "smb://server/share/folder\r\n"
                                      "file://server/export/folder\r\n"
                                      "/home/ana/no-scheme\r\n"
                                      "file:relative/folder\r\n"
                                      "file:///home/ana/latin1-caf%E9\r\n"
                                      "file:///home/ana/cut%00/../../etc\r\n"
                                      "file:///home/ana/Z\r\n"
                                      "file:///home/ana/A\r\n");
    const DroppedItems items = loadDroppedItems(*data, DragOrigin::elsewhere);
    EXPECT_TRUE(items.cardIDs.isEmpty());
    // Z stays ahead of A: the sender's order is kept, not sorted. The trailing slash of a folder
    // is kept too.
    EXPECT_EQ(paths(items),
        (QStringList {QStringLiteral("/home/ana/My Folder/"), QStringLiteral("/home/ana/caf\u00E9 #?%.txt"),
            QStringLiteral("/home/ana/notes.txt"), QStringLiteral("/home/ana/Z"), QStringLiteral("/home/ana/A")}));
    // Each URL has the form Qt builds from a plain path, so the localhost entry has lost its host
    // and equal files compare equal.
    for (const QUrl& url : items.fileURLs)
        EXPECT_EQ(url, QUrl::fromLocalFile(url.toLocalFile()));

    // The same list dragged inside this process reads the same.
    EXPECT_EQ(loadDroppedItems(*data, DragOrigin::thisProcess), items);
    EXPECT_TRUE(offersDropType(*data, DragOrigin::elsewhere));
}

TEST(CardDragging, DropsWithNothingUsableYieldNothing)
{
    struct Case {
        const char* what;
        QString format;
        QByteArray bytes;
    };
    // The garbage entry states its length, 11, because it contains a zero byte; without the length
    // the array would end after the first two bytes.
    const Case cases[] = {
        {"no data at all", QString(), QByteArray()},
        {"plain text", QStringLiteral("text/plain"), "file:///home/ana/Work"},
        {"an empty URI list", QStringLiteral("text/uri-list"), ""},
        {"only web links", QStringLiteral("text/uri-list"), "https://example.com/\r\nmailto:ana@example.com\r\n"},
        {"garbage", QStringLiteral("text/uri-list"), QByteArray("\xff\xfe\0\x01 %%%\n\n\r", 11)},
        {"an unknown type", QStringLiteral("application/x-something"), cardID.toUtf8()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QMimeData data;
        // An empty format stands for mime data that offers nothing whatever.
        if (!c.format.isEmpty())
            data.setData(c.format, c.bytes);
        for (DragOrigin origin : {DragOrigin::thisProcess, DragOrigin::elsewhere}) {
            EXPECT_EQ(loadDroppedItems(data, origin), DroppedItems {});
            // False even where a URI list is offered but holds just web links, so the answer
            // depends on the content and not on the type's name alone.
            EXPECT_FALSE(offersDropType(data, origin));
        }
    }
}

} // namespace plenko
