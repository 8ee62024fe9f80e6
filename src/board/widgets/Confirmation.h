#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace plenko {

// A question put to the user with a few buttons, one of which may be destructive.
struct Confirmation {
    struct Button {
        enum class Role { accept, destructive, cancel };

        QString text;
        Role role = Role::accept;

        bool operator==(const Button&) const = default;
    };

    QString title;
    QString message;
    QList<Button> buttons;

    bool operator==(const Confirmation&) const = default;
};

// Puts confirmations to the user: on the desktop a window-modal message box, in tests whatever the
// test answers.
class ConfirmationPresenter {
public:
    // The index of the button chosen, or none when the question was closed otherwise.
    using Answer = std::function<void(std::optional<qsizetype> button)>;

    virtual ~ConfirmationPresenter();
    // Shows the question over parent's window and returns at once. The answer comes once, when the
    // question closes in any way; never when parent has gone first.
    virtual void present(QWidget& parent, const Confirmation& confirmation, Answer answer) = 0;
};

// A window-modal QMessageBox: the title as its text, the message as its informative text, Escape and
// the title bar as the cancel button.
class MessageBoxPresenter final : public ConfirmationPresenter {
public:
    void present(QWidget& parent, const Confirmation& confirmation, Answer answer) override;
};

} // namespace plenko
