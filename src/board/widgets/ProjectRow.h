#pragma once

#include "storage/Project.h"

#include <QWidget>

#include <functional>

class QLabel;
class QStackedWidget;

namespace plenko {

class ColorChoice;
class CountLabel;
class SubmitField;
class SymbolButton;

// One project in the projects-and-tags sheet: its colour menu, its name (renamed in place after a
// double click), its number of cards and a delete button. The row only reports; the sheet writes.
class ProjectRow final : public QWidget {
    Q_OBJECT

public:
    // Each is given the project as it is to be written (or deleted).
    struct Actions {
        std::function<void(Project renamed)> rename;
        std::function<void(Project recoloured)> recolor;
        std::function<void(Project project)> remove;
    };

    ProjectRow(Project project, qsizetype cardCount, Actions actions, QWidget* parent = nullptr);

    const Project& project() const { return shown; }
    // A reload's values; an open rename field and its draft stay.
    void setProject(const Project& project, qsizetype cardCount);

    bool isEditing() const { return editing; }
    QString draftName() const;
    // The field opens with the current name as its draft.
    void beginRename();
    // A draft with more than blanks and line breaks renames, even to the same name; the field closes
    // either way.
    void commitRename();

    ColorChoice* colorChoice() const { return color; }
    QLabel* nameLabel() const { return name; }
    SubmitField* nameField() const { return field; }
    CountLabel* count() const { return cards; }
    SymbolButton* trash() const { return deleteButton; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Project shown;
    const Actions actions;
    bool editing = false;
    ColorChoice* color = nullptr;
    QStackedWidget* nameStack = nullptr;
    QLabel* name = nullptr;
    SubmitField* field = nullptr;
    CountLabel* cards = nullptr;
    SymbolButton* deleteButton = nullptr;
};

} // namespace plenko
