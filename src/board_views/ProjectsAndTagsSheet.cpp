/*
 * Builds a window-modal dialog with empty space above a single Done button, and passes on its
 * closing through the dismiss callback.
 */
#include "board_views/ProjectsAndTagsSheet.h"

#include "board/BoardModel.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace plenko {

ProjectsAndTagsSheet::ProjectsAndTagsSheet(BoardModel& model, std::function<void()> dismiss, QWidget* parent)
    : QDialog(parent)
    , board(&model)
{
    setObjectName(QStringLiteral("projectsAndTags"));
    setWindowTitle(tr("Projects & Tags"));
    setWindowModality(Qt::WindowModal);
    resize(460, 520);
    auto* buttons = new QDialogButtonBox;
    QPushButton* done = buttons->addButton(tr("Done"), QDialogButtonBox::AcceptRole);
    done->setObjectName(QStringLiteral("done"));
    done->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addStretch(1);
    // The box was made without a parent; adding it to the dialog's layout gives it one, so the
    // dialog deletes it.
    layout->addWidget(buttons);
    // QDialog emits finished for accept and reject alike, so one connection covers both; an empty
    // dismiss is skipped.
    connect(this, &QDialog::finished, this, [dismiss = std::move(dismiss)] {
        if (dismiss)
            dismiss();
    });
}

} // namespace plenko
