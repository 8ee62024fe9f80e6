#pragma once

#include "storage/Card.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace plenko {

class BoardModel;
class CardDetailModel;
class ErrorBanner;
class SelectableText;

// The top of the inspector: the editable title, the folder's path, the folder actions and the briefing
// button, the note of new files and the detail's error. The title is written when the field loses the
// keyboard (Return, a click elsewhere, Tab), when the inspector goes, and, before another card is shown,
// to the card it was typed for.
class CardHeaderSection final : public QWidget {
    Q_OBJECT

public:
    CardHeaderSection(BoardModel& board, CardDetailModel& detail, QWidget* parent = nullptr);
    ~CardHeaderSection() override;

    // Shows the card. Another card's title replaces the draft; a new copy of the same card keeps what
    // the user typed.
    void setCard(const Card& card);
    // Writes the draft to the shown card when the title field holds the keyboard.
    void commitTitleIfEditing();
    // Whether the title field holds the keyboard, as far as the title's commit is concerned.
    bool isEditingTitle() const { return editingTitle; }

    // Re-reads whether the briefing was copied within the last 2.5 seconds.
    void updateBriefingButton();

    QLineEdit& titleField() const { return *title; }
    QTimer& briefingTimer() const { return *briefingReverts; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void commitTitle();
    // Outside editing the field shows where the title begins.
    void showTitleStart();
    void refresh();

    const QPointer<BoardModel> board;
    const QPointer<CardDetailModel> detail;
    std::optional<Card> card;
    QLineEdit* title = nullptr;
    SelectableText* path = nullptr;
    QPushButton* locate = nullptr;
    QPushButton* briefing = nullptr;
    QWidget* newFiles = nullptr;
    QLabel* newFilesText = nullptr;
    ErrorBanner* error = nullptr;
    QTimer* briefingReverts = nullptr;
    bool editingTitle = false;
};

} // namespace plenko
