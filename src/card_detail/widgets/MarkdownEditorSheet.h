#pragma once

#include "widgets/SheetDialog.h"

#include <QString>

#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace plenko {

// A window-modal sheet that edits one markdown text in a plain monospaced editor. It knows nothing of
// what the text is: the presenter hands it the texts, the text to edit and what saving and dismissing
// mean. Every way out (Cancel, Escape, the title bar) runs dismiss; Save and Ctrl+Return run save with
// the text exactly as typed, then dismiss. Save is off while the trimmed text equals the trimmed original.
class MarkdownEditorSheet final : public SheetDialog {
    Q_OBJECT

public:
    using Save = std::function<void(const QString&)>;
    using Dismiss = std::function<void()>;

    MarkdownEditorSheet(const QString& title, const QString& subtitle, const QString& placeholder, const QString& text,
        Save save, Dismiss dismiss, QWidget* parent = nullptr);

    QString draft() const;
    bool isUnchanged() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void saveDraft();
    void updateSave();

    const Save save;
    QPlainTextEdit* editor = nullptr;
    QPushButton* saveButton = nullptr;
    QString originalTrimmed;
};

} // namespace plenko
