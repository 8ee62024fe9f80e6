#pragma once

#include "storage/Card.h"

#include <QPointer>
#include <QScrollArea>

namespace plenko {

class BoardModel;
class CardDetailModel;
class CardHeaderSection;
class CardPropertiesSection;
class ChecklistSection;
class DeadlineSection;
class FolderBrowserSection;
class MarkdownEditorSheet;
class QuickLookSheet;
class SessionsSection;

// The inspector of one card, in a scroll area at least 280 pixels wide: header, properties, deadline,
// sessions, checklist and folder. It shows one detail model, which the inspector keeps while it is open
// and which outlives the view; the window hands it each reloaded card, and only a card with another id
// loads the detail again and takes a new title draft. Every edit of the card goes through the board; the
// goal editor and the preview are its sheets.
class CardDetailView final : public QScrollArea {
    Q_OBJECT

public:
    CardDetailView(BoardModel& board, CardDetailModel& detail, const Card& card, QWidget* parent = nullptr);
    ~CardDetailView() override;

    const Card& card() const { return shown; }
    // The board's copy of the shown card, or another card to show.
    void setCard(const Card& card);

    CardDetailModel& detail() const { return detailModel; }

    // The goal editor, while it is open.
    MarkdownEditorSheet* goalEditor() const;
    void editGoal();
    // The preview of the detail's previewURL, while it is set.
    QuickLookSheet* previewSheet() const;

    CardHeaderSection& header() const { return *headerSection; }
    CardPropertiesSection& properties() const { return *propertiesSection; }
    DeadlineSection& deadline() const { return *deadlineSection; }
    SessionsSection& sessions() const { return *sessionsSection; }
    ChecklistSection& checklist() const { return *checklistSection; }
    FolderBrowserSection& folderBrowser() const { return *folderSection; }

    // Runs the goal editor's save: the trimmed text, none when nothing is left.
    void commitGoal(const QString& text);

private:
    void loadDetail();
    void showPreview();
    void closeGoalEditor();

    const QPointer<BoardModel> board;
    CardDetailModel& detailModel;
    Card shown;
    CardHeaderSection* headerSection = nullptr;
    CardPropertiesSection* propertiesSection = nullptr;
    DeadlineSection* deadlineSection = nullptr;
    SessionsSection* sessionsSection = nullptr;
    ChecklistSection* checklistSection = nullptr;
    FolderBrowserSection* folderSection = nullptr;
    QPointer<MarkdownEditorSheet> goalSheet;
    QPointer<QuickLookSheet> quickLook;
};

} // namespace plenko
