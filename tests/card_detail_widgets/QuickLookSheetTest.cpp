/*
 * Checks how a file becomes a preview, how a picture is painted and how the preview sheet over a
 * card behaves. Loading is tested on files written to a temporary directory, with limits lowered
 * where small files should reach them; painting is tested by rendering the widget into an image
 * and reading the pixels back. The sheet tests set a preview URL on the view's detail model and
 * wait until the sheet has its result, which may come after the call returns. Closing the sheet
 * has to clear that same URL, so the model and the sheet agree on whether a preview is open.
 */
#include "DetailViewFixture.h"

#include "card_detail/widgets/FilePreview.h"
#include "card_detail/widgets/PicturePreview.h"
#include "card_detail/widgets/QuickLookSheet.h"
#include "support/LogCapture.h"
#include "support/PaintedImage.h"
#include "widgets/ElidedLabel.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace plenko;
using namespace Qt::StringLiterals;

namespace {

// Encodes in memory, so the tests make their own PNG and JPEG files. The buffer writes straight
// into the byte array, which is complete once save() returns.
QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// One flat colour is enough where only kinds and sizes are checked. The fill is needed, as a new
// QImage holds uninitialised pixels.
QImage filled(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(0x2A, 0x78, 0xD6));
    return image;
}

class FilePreviewTest : public ::testing::Test {
protected:
    QString write(const QString& name, const QByteArray& contents) const { return dir.writeFile(name, contents); }
    test::TempDir dir;
};

TEST_F(FilePreviewTest, EachKindOfFileShowsAsItsOwnPreviewAndMarkupAsItsSource)
{
    // Both texts hold things a renderer would act on, such as a remote picture, a script or a
    // link. The loader has to return them character for character.
    const QByteArray html = "<html><body><b>x</b><img src=\"http://example.invalid/a.png\"><script>alert(1)</script>";
    const QByteArray markdown = "# Title\n\n**bold** [link](http://example.invalid)\n";
    struct Case {
        QString name;
        QByteArray contents;
        FilePreview::Kind kind;
    };
    // The binary contents are given with their length, 7, because they begin with a zero byte, at
    // which the conversion from a plain literal would stop and leave an empty file.
    const Case cases[] = {
        {u"photo.png"_s, encoded(filled(40, 30), "PNG"), FilePreview::Kind::picture},
        {u"notes.txt"_s, "plain words\n", FilePreview::Kind::text},
        {u"page.html"_s, html, FilePreview::Kind::text},
        {u"README.md"_s, markdown, FilePreview::Kind::text},
        {u"drawing.svg"_s, "<svg xmlns=\"http://www.w3.org/2000/svg\"><image href=\"/etc/passwd\"/></svg>",
            FilePreview::Kind::text},
        {u"build.log"_s, "no extension Qt knows, but text\n", FilePreview::Kind::text},
        {u"data.bin"_s, QByteArray("\x00\x01\x02PK\x03\x04", 7), FilePreview::Kind::file},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const FilePreview preview = FilePreview::load(write(c.name, c.contents));
        EXPECT_EQ(preview.kind, c.kind);
        EXPECT_EQ(preview.name, c.name);
        EXPECT_EQ(preview.size, c.contents.size());
        EXPECT_FALSE(preview.kindText.isEmpty());
        if (c.kind == FilePreview::Kind::text) {
            EXPECT_EQ(preview.text, QString::fromUtf8(c.contents)) << "shown as written, never rendered";
            EXPECT_FALSE(preview.isTextCut);
        }
    }
    // A picture this small is within the default limits and keeps its own pixel size.
    EXPECT_EQ(FilePreview::load(write(u"photo.png"_s, encoded(filled(40, 30), "PNG"))).picture.size(), QSize(40, 30));
}

TEST_F(FilePreviewTest, OnlyRegularFilesAreOpened)
{
    // Reading a pipe would wait for a writer that never comes.
    const QString pipe = dir.filePath(u"pipe"_s);
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const FilePreview fromPipe = FilePreview::load(pipe);
    EXPECT_EQ(fromPipe.kind, FilePreview::Kind::file);
    // A pipe has no length to tell, so the size is missing and not zero, which would read as an
    // empty file.
    EXPECT_EQ(fromPipe.size, std::nullopt);
    EXPECT_FALSE(fromPipe.kindText.isEmpty());

    // This device delivers bytes without end, so a loader that read to the end of the file would
    // not return.
    const FilePreview fromDevice = FilePreview::load(u"/dev/zero"_s);
    EXPECT_EQ(fromDevice.kind, FilePreview::Kind::file);
    EXPECT_EQ(fromDevice.size, std::nullopt);

    // A missing file is no failure to the caller: the result still has a kind and the name, so
    // there is something to show.
    const FilePreview gone = FilePreview::load(dir.filePath(u"gone.txt"_s));
    EXPECT_EQ(gone.kind, FilePreview::Kind::file);
    EXPECT_EQ(gone.name, u"gone.txt"_s);
}

TEST_F(FilePreviewTest, TextIsACappedPrefixCutBetweenCharacters)
{
    FilePreview::Limits limits;
    // Five of the ten bytes are kept, while the size still tells the length of the whole file, 10.
    limits.textBytes = 5;
    const FilePreview ascii = FilePreview::load(write(u"a.txt"_s, "0123456789"), limits);
    EXPECT_EQ(ascii.text, u"01234"_s);
    EXPECT_TRUE(ascii.isTextCut);
    EXPECT_EQ(ascii.size, 10);

    // An é takes two bytes in UTF-8, so five bytes hold two whole characters and the first half of
    // a third. The half is dropped and four bytes of text remain.
    const FilePreview accented = FilePreview::load(write(u"b.txt"_s, "\xC3\xA9\xC3\xA9\xC3\xA9"), limits);
    EXPECT_EQ(accented.text, u"éé"_s) << "the half character at the cut is left out, not replaced";
    EXPECT_TRUE(accented.isTextCut);
}

TEST_F(FilePreviewTest, APictureBeyondTheAllocationLimitIsNotDecodedWhole)
{
    FilePreview::Limits limits;
    // This allows 40,000 bytes, while 400 × 400 pixels at four bytes each need 640,000, sixteen
    // times as much.
    limits.pictureBytes = 100 * 100 * 4;
    const FilePreview tooLarge = FilePreview::load(write(u"big.png"_s, encoded(filled(400, 400), "PNG")), limits);
    EXPECT_EQ(tooLarge.kind, FilePreview::Kind::file);
    EXPECT_TRUE(tooLarge.picture.isNull());

    // JPEG decodes straight to a smaller size, within the limit.
    const FilePreview scaled = FilePreview::load(write(u"big.jpg"_s, encoded(filled(400, 400), "JPEG")), limits);
    ASSERT_EQ(scaled.kind, FilePreview::Kind::picture);
    // The product is taken in 64 bits so that it cannot overflow int. Here it allows at most
    // 10,000 pixels.
    EXPECT_LE(qint64(scaled.picture.width()) * scaled.picture.height() * 4, limits.pictureBytes);
    // A null picture has a width of 0 and would meet the bound above, so this has to be checked as
    // well.
    EXPECT_GT(scaled.picture.width(), 0);
}

// A photo of 8000 × 6000 pixels decodes to 183 MiB, past the limit Qt's readers keep by default (128 MiB):
// asking for any size within that limit is not enough, as the decoder first makes its own shrunk size.
TEST_F(FilePreviewTest, ALargePhotoPastQtsOwnLimitPreviewsScaledDownWithItsAspect)
{
    const QSize large(8000, 6000);
    // Guards the premise of the test. The picture needs 192,000,000 bytes and the limit is given
    // in MiB, hence the factor; if Qt allowed that much, the test would prove nothing.
    ASSERT_GT(qint64(large.width()) * large.height() * 4, qint64(QImageReader::allocationLimit()) * 1024 * 1024);
    // Two colours make a colour JPEG without holding the whole picture at four bytes a pixel first.
    QImage photo(large, QImage::Format_Indexed8);
    photo.setColorTable({qRgb(0x2A, 0x78, 0xD6), qRgb(0xD6, 0x2A, 0x2A)});
    photo.fill(0);
    const QString path = write(u"photo.jpg"_s, encoded(photo, "JPEG"));
    // Frees the 48,000,000 bytes of pixels before the load, which needs only the encoded file.
    photo = QImage();

    // In place before the load, so that a message logged by Qt's image readers meanwhile ends up
    // in the list that has to be empty at the end.
    const test::LogCapture imageLog("qt.gui.imageio");
    const FilePreview preview = FilePreview::load(path);
    ASSERT_EQ(preview.kind, FilePreview::Kind::picture);
    const QSize shown = preview.picture.size();
    // Multiplied crosswise to compare the aspects in whole numbers: 2000 × 1500 would give
    // 12,000,000 on both sides. The match has to be exact, with no pixel of rounding.
    EXPECT_EQ(qint64(shown.width()) * large.height(), qint64(shown.height()) * large.width()) << "its aspect kept";
    // A lower bound too, since a tiny thumbnail would meet every other check.
    EXPECT_GE(shown.width(), 1000);
    EXPECT_LE(qint64(shown.width()) * shown.height() * 4, FilePreview::Limits().pictureBytes);
    EXPECT_EQ(imageLog.messages(), QStringList());
}

// A picture with a red band at each end of its longer side, blue between them.
QImage banded(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QPainter painter(&image);
    const bool wide = size.width() >= size.height();
    // A tenth of the longer side: a picture of 400 × 100 gets a band 40 pixels wide at its left
    // and right.
    const int band = (wide ? size.width() : size.height()) / 10;
    painter.fillRect(wide ? QRect(0, 0, band, size.height()) : QRect(0, 0, size.width(), band), Qt::red);
    painter.fillRect(
        wide ? QRect(size.width() - band, 0, band, size.height()) : QRect(0, size.height() - band, size.width(), band),
        Qt::red);
    return image;
}

// Where the widget paints, as the bounds of what it leaves not transparent.
QRect paintedArea(QWidget& widget, QImage& image)
{
    // The image goes back to the caller, who reads colours from it after the bounds.
    image = QImage(widget.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // DrawChildren alone leaves out the window background, which would otherwise fill the image
    // and make the whole widget count as painted.
    widget.render(&image, {}, {}, QWidget::DrawChildren);
    QRect area;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Pixels of half opacity or less are passed over, so a faint edge does not widen the
            // bounds.
            if (qAlpha(image.pixel(x, y)) > 128)
                area |= QRect(x, y, 1, 1);
        }
    }
    return area;
}

TEST(PicturePreview, APictureIsDrawnWholeWithItsAspectAndNeverEnlarged)
{
    PicturePreview preview;
    preview.resize(200, 200);
    // A picture of 400 × 100 is halved to 200 × 50 to fit the width, and centring puts its top at
    // (200 - 50) / 2 = 75. One of 100 × 50 fits already and keeps its size, at 50 and 75.
    const struct {
        QSize picture;
        QRect drawn;
    } cases[] = {
        {{400, 100}, {0, 75, 200, 50}}, // wider than the preview only
        {{100, 400}, {75, 0, 50, 200}}, // taller only
        {{800, 400}, {0, 50, 200, 100}}, {{100, 50}, {50, 75, 100, 50}}, // smaller: as it is, centred
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.picture.width() << "x" << c.picture.height());
        preview.setPicture(banded(c.picture));
        QImage image;
        EXPECT_EQ(paintedArea(preview, image), c.drawn);
        // Both ends of its longer side show, so nothing of it is cut off.
        const bool wide = c.picture.width() >= c.picture.height();
        // The points lie one pixel inside the drawn area. For QRect, right() is the last column
        // that belongs to it, 199 in the first case, so the last point is at 198.
        const QPoint first
            = wide ? QPoint(c.drawn.left() + 1, c.drawn.center().y()) : QPoint(c.drawn.center().x(), c.drawn.top() + 1);
        const QPoint last = wide ? QPoint(c.drawn.right() - 1, c.drawn.center().y())
                                 : QPoint(c.drawn.center().x(), c.drawn.bottom() - 1);
        EXPECT_TRUE(test::sameColour(image.pixelColor(first), Qt::red, 40));
        EXPECT_TRUE(test::sameColour(image.pixelColor(last), Qt::red, 40));
        EXPECT_TRUE(test::sameColour(image.pixelColor(c.drawn.center()), Qt::blue, 40));
    }
}

class QuickLookSheetTest : public test::DetailViewTest {
protected:
    void SetUp() override
    {
        DetailViewTest::SetUp();
        card = addCard(u"Site"_s);
    }
    // Opens the preview of a file of the card's folder, once it has been read.
    QuickLookSheet& preview(const QString& name, const QByteArray& contents)
    {
        // The file is written before its URL is set, as setting it starts the reading. openView()
        // must have run, since the URL goes to the open view's detail.
        const QUrl url = QUrl::fromLocalFile(writeFile(u"Site"_s, name, contents));
        view->detail().setPreviewURL(url);
        // The sheet exists as soon as the URL is set; only its content may come later.
        QuickLookSheet* sheet = view->previewSheet();
        EXPECT_TRUE(sheet);
        // This waits for any result, which suits a sheet just opened. One that already shows a
        // file would meet it at once, so a change of file has to be awaited by name.
        EXPECT_TRUE(eventually([sheet] { return sheet->preview().has_value(); }));
        sheet->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(sheet));
        return *sheet;
    }

    Card card;
};

TEST_F(QuickLookSheetTest, EveryWayOutClearsThePreviewURL)
{
    openView(card);
    const std::function<void(QuickLookSheet&)> ways[] = {
        [](QuickLookSheet& sheet) { sheet.findChild<QPushButton*>(u"done"_s)->click(); },
        [](QuickLookSheet& sheet) { QTest::keyClick(&sheet, Qt::Key_Return); },
        [](QuickLookSheet& sheet) { QTest::keyClick(&sheet, Qt::Key_Escape); },
        [](QuickLookSheet& sheet) { QTest::keyClick(&sheet, Qt::Key_Period, Qt::ControlModifier); },
        [](QuickLookSheet& sheet) { sheet.close(); },
    };
    int way = 0;
    for (const auto& leave : ways) {
        SCOPED_TRACE(way++);
        QuickLookSheet& sheet = preview(u"notes.txt"_s, "words");
        EXPECT_EQ(sheet.windowModality(), Qt::WindowModal);
        // Return in the text is the sheet's too: the text is read-only.
        sheet.findChild<QPlainTextEdit*>(u"previewText"_s)->setFocus();
        // The sheet may be gone after this, so the checks below ask the view and do not touch the
        // reference again.
        leave(sheet);
        EXPECT_EQ(view->detail().previewURL(), std::nullopt);
        EXPECT_EQ(view->previewSheet(), nullptr);
    }
}

TEST_F(QuickLookSheetTest, TheSheetShowsTextAsPlainTextAndOtherFilesWithOpen)
{
    openView(card);
    QuickLookSheet& text = preview(u"page.html"_s, "<b>bold</b> &amp;");
    auto* shown = text.findChild<QPlainTextEdit*>(u"previewText"_s);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_TRUE(shown->isReadOnly());
    EXPECT_EQ(shown->toPlainText(), u"<b>bold</b> &amp;"_s);
    EXPECT_GE(text.findChild<QStackedWidget*>(u"previewArea"_s)->minimumSize().width(), 520);
    EXPECT_GE(text.findChild<QStackedWidget*>(u"previewArea"_s)->minimumSize().height(), 420);

    // Another file goes into the same sheet.
    view->detail().setPreviewURL(QUrl::fromLocalFile(writeFile(u"Site"_s, u"data.bin"_s, QByteArray("\0\1\2", 3))));
    // It has to be the same sheet, and the lookups below go on using the first reference.
    EXPECT_EQ(view->previewSheet(), &text);
    ASSERT_TRUE(eventually([&text] { return text.preview() && text.preview()->name == u"data.bin"_s; }));
    EXPECT_TRUE(text.findChild<QLabel*>(u"previewFileName"_s)->isVisible());
    EXPECT_EQ(text.findChild<QLabel*>(u"previewFileName"_s)->textFormat(), Qt::PlainText);
    // The expected text goes through the same default locale, so the check holds whatever language
    // the tests run in.
    EXPECT_EQ(text.findChild<QLabel*>(u"previewFileSize"_s)->text(), QLocale().formattedDataSize(3));
    text.findChild<QPushButton*>(u"openFile"_s)->click();
    // The fixture's workspace records the URLs it is asked to open, so nothing is launched.
    EXPECT_EQ(workspace->opened, QList<QUrl> {QUrl::fromLocalFile(folderOf(u"Site"_s) + u"/data.bin"_s)});
}

TEST_F(QuickLookSheetTest, ALongNameIsShortenedInTheMiddle)
{
    openView(card);
    // The name holds "[*]", which Qt reads in a window title as the place of its marker for
    // unsaved changes and would normally not show.
    const QString name = u"A very long name of a [*] quarterly report that goes on and on and on, final.pdf"_s;
    QuickLookSheet& sheet = preview(name, "%PDF-1.4");
    sheet.resize(560, 480);
    // Lets the resize reach the layout, so that the label has its new width when its shortened
    // text is read.
    QCoreApplication::processEvents();
    const QString shown = sheet.findChild<ElidedLabel*>(u"previewTitle"_s)->shownText();
    EXPECT_TRUE(shown.contains(u'…'));
    EXPECT_TRUE(shown.startsWith(u"A very"_s));
    EXPECT_TRUE(shown.endsWith(u"final.pdf"_s));
    // Read from the native window's handle, because windowTitle() would return the text as it was
    // set, before Qt deals with the placeholder.
    EXPECT_EQ(sheet.windowHandle()->title(), name) << "the title bar shows the name as written";
}

} // namespace
