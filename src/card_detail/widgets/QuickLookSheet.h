#pragma once

#include "card_detail/widgets/FilePreview.h"

#include "widgets/SheetDialog.h"

#include <QUrl>

#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;

namespace plenko {

class ElidedLabel;
class PicturePreview;

// The window-modal "Preview" of one checklist file: a picture, the text read-only, or the file's name,
// kind and size with "Open". The file is read in the background and never run; nothing it names is
// fetched. Done, Return, Escape, Ctrl+. and the title bar all run dismiss.
class QuickLookSheet final : public SheetDialog {
    Q_OBJECT

public:
    using Dismiss = std::function<void()>;
    using Open = std::function<void(const QUrl&)>;

    QuickLookSheet(QUrl url, Dismiss dismiss, Open open, QWidget* parent = nullptr);

    const QUrl& url() const { return shown; }
    // Shows another file in the same sheet.
    void setUrl(const QUrl& url);
    // What is shown, once the file has been read; none before.
    const std::optional<FilePreview>& preview() const { return loaded; }

Q_SIGNALS:
    // The file has been read and is on show.
    void previewShown();

private:
    void load();
    void display(FilePreview preview);

    QUrl shown;
    const Open openFile;
    std::optional<FilePreview> loaded;
    quint64 loads = 0;
    ElidedLabel* title = nullptr;
    QStackedWidget* pages = nullptr;
    PicturePreview* picture = nullptr;
    QPlainTextEdit* text = nullptr;
    QLabel* cutNote = nullptr;
    QLabel* fileName = nullptr;
    QLabel* fileKind = nullptr;
    QLabel* fileSize = nullptr;
};

} // namespace plenko
