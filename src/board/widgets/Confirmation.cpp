/*
 * Shows a question as a message box and hands the answer to a callback. The box is built from the
 * confirmation, its buttons kept in a list in the same order, and opened without blocking; when it
 * finishes, the clicked button's place in that list becomes the answer. The connection that holds
 * the callback lives as long as the box, which deletes itself on closing.
 */
#include "board/widgets/Confirmation.h"

#include "widgets/PlatformColors.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include <algorithm>
#include <memory>

namespace plenko {

ConfirmationPresenter::~ConfirmationPresenter() = default;

void MessageBoxPresenter::present(QWidget& parent, const Confirmation& confirmation, Answer answer)
{
    auto* box = new QMessageBox(&parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    box->setWindowTitle(QStringLiteral("Plenko"));
    const bool destroys = std::any_of(confirmation.buttons.cbegin(), confirmation.buttons.cend(),
        [](const Confirmation::Button& button) { return button.role == Confirmation::Button::Role::destructive; });
    box->setIcon(destroys ? QMessageBox::Warning : QMessageBox::Question);
    box->setTextFormat(Qt::PlainText);
    box->setText(confirmation.title);
    box->setInformativeText(confirmation.message);
    // The question stands out from its explanation, as a title does.
    if (auto* title = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
        QFont bold = title->font();
        bold.setBold(true);
        title->setFont(bold);
    }
    QList<QAbstractButton*> buttons;
    for (const Confirmation::Button& button : confirmation.buttons) {
        const QMessageBox::ButtonRole role = button.role == Confirmation::Button::Role::destructive
            ? QMessageBox::DestructiveRole
            : button.role == Confirmation::Button::Role::cancel ? QMessageBox::RejectRole
                                                                : QMessageBox::AcceptRole;
        // A copy, since replace changes the string in place; doubled, an ampersand shows as itself
        // instead of marking a shortcut key.
        QString text = button.text;
        buttons.append(box->addButton(text.replace(u'&', QStringLiteral("&&")), role));
        if (button.role == Confirmation::Button::Role::destructive) {
            QPalette red = buttons.last()->palette();
            red.setColor(QPalette::ButtonText, platformColor(PlatformColor::red, parent));
            buttons.last()->setPalette(red);
        }
        // Escape and closing the window then count as clicking this button, so the answer is its
        // index and not none.
        if (button.role == Confirmation::Button::Role::cancel)
            box->setEscapeButton(buttons.last());
    }
    // Return takes the plain choice; where the only other choice destroys something, it cancels.
    for (auto role : {Confirmation::Button::Role::accept, Confirmation::Button::Role::cancel}) {
        // For a destructive button followed by cancel, the accept pass finds nothing and the
        // cancel pass finds index 1, which is the same in both lists.
        const auto found = std::find_if(confirmation.buttons.cbegin(), confirmation.buttons.cend(),
            [role](const Confirmation::Button& button) { return button.role == role; });
        if (found != confirmation.buttons.cend()) {
            // The cast holds because addButton with a text and a role returns a QPushButton.
            box->setDefaultButton(
                static_cast<QPushButton*>(buttons.at(std::distance(confirmation.buttons.cbegin(), found))));
            break;
        }
    }
    auto once = std::make_shared<Answer>(std::move(answer));
    QObject::connect(box, &QMessageBox::finished, box, [box, buttons, once] {
        if (!*once)
            return;
        // Emptied before the call, so that a second finish while the reply runs finds nothing to
        // answer.
        const Answer reply = std::exchange(*once, nullptr);
        // Without a clicked button this is -1, which is reported as none.
        const qsizetype chosen = buttons.indexOf(box->clickedButton());
        reply(chosen >= 0 ? std::optional<qsizetype>(chosen) : std::nullopt);
    });
    box->open();
}

} // namespace plenko
