#pragma once

#include "board/widgets/Confirmation.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>

namespace plenko::test {

// Keeps each confirmation put to it, unanswered, until the test answers it.
class FakeConfirmations final : public ConfirmationPresenter {
public:
    struct Asked {
        Confirmation confirmation;
        QPointer<QWidget> parent;
        Answer answer;
    };

    QList<Asked> asked;

    void present(QWidget& parent, const Confirmation& confirmation, Answer answer) override
    {
        asked.append(Asked {confirmation, &parent, std::move(answer)});
    }

    // Answers the oldest open question with the button of that text, or with none (Escape, the title bar).
    void answer(const std::optional<QString>& button)
    {
        Asked question = asked.takeFirst();
        std::optional<qsizetype> index;
        if (button) {
            for (qsizetype i = 0; i < question.confirmation.buttons.size(); ++i) {
                if (question.confirmation.buttons.at(i).text == *button)
                    index = i;
            }
        }
        question.answer(index);
    }
};

} // namespace plenko::test
