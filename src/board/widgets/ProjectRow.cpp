/*
 * Shows one project and turns clicks, colour choices and finished renames into calls of the
 * actions it was given. A stack holds the name label and the rename field, one visible at a time:
 * beginRename shows the field, commitRename the label. The row never changes its own project on an
 * action; new values arrive through setProject.
 */
#include "board/widgets/ProjectRow.h"

#include "board/widgets/ColorChoice.h"
#include "board/widgets/CountLabel.h"
#include "board/widgets/SheetRowParts.h"
#include "board/widgets/SubmitField.h"
#include "widgets/SymbolButton.h"
#include "widgets/TextStyle.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>

namespace plenko {

using namespace Qt::StringLiterals;

ProjectRow::ProjectRow(Project project, qsizetype cardCount, Actions rowActions, QWidget* parent)
    : QWidget(parent)
    , shown(std::move(project))
    , actions(std::move(rowActions))
{
    setObjectName(u"project-"_s + shown.id);
    color = new ColorChoice(shown.color);
    color->setObjectName(u"projectColor"_s);
    name = makeSheetRowName(u"projectName"_s);
    // A QLabel has no signal for a double click, so eventFilter watches the label for it.
    name->installEventFilter(this);
    field = new SubmitField;
    field->setObjectName(u"renameField"_s);
    field->setPlaceholderText(tr("Name"));
    field->setFont(textStyleFont(TextStyle::body));
    nameStack = new QStackedWidget;
    nameStack->addWidget(name);
    nameStack->addWidget(field);
    nameStack->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    cards = makeSheetRowCount();
    deleteButton = makeSheetRowDelete(u"deleteProject"_s);

    QHBoxLayout* line = makeSheetRowLine(*this);
    line->setSpacing(8);
    line->addWidget(color);
    line->addWidget(nameStack, 1);
    line->addWidget(cards);
    line->addWidget(deleteButton);

    connect(color, &ColorChoice::chosen, this, [this](const QString& chosen) {
        // Reads shown when the colour is chosen, not when the row is made, so the name sent is
        // that of the last setProject.
        actions.recolor(Project {shown.id, shown.name, chosen});
    });
    connect(field, &QLineEdit::returnPressed, this, &ProjectRow::commitRename);
    connect(deleteButton, &QAbstractButton::clicked, this, [this] { actions.remove(shown); });
    setProject(shown, cardCount);
}

void ProjectRow::setProject(const Project& project, qsizetype cardCount)
{
    // The constructor passes shown itself here, so project and shown can be the same object. The
    // rename field is left alone on purpose: a reload must not overwrite a draft.
    shown = project;
    color->setSelection(project.color);
    name->setText(project.name);
    cards->setValue(cardCount);
    cards->setToolTip(tr("%1 card(s)").arg(cardCount));
}

QString ProjectRow::draftName() const
{
    return field->text();
}

void ProjectRow::beginRename()
{
    field->setText(shown.name);
    editing = true;
    // The field lies on the hidden page until this switch, so focus and selection come after it.
    nameStack->setCurrentWidget(field);
    field->setFocus(Qt::OtherFocusReason);
    field->selectAll();
}

void ProjectRow::commitRename()
{
    const QString trimmed = field->text().trimmed();
    // Editing ends before the action runs, so whatever the action sets off finds the row closed.
    // The label keeps the old name until setProject brings the new one: a draft of "  Home " sends
    // "Home".
    editing = false;
    nameStack->setCurrentWidget(name);
    if (!trimmed.isEmpty())
        actions.rename(Project {shown.id, trimmed, shown.color});
}

bool ProjectRow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == name && event->type() == QEvent::MouseButtonDblClick) {
        beginRename();
        // The double click is used up here and does not reach the label.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace plenko
