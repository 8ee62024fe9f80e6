#pragma once

#include <QLineEdit>

namespace plenko {

// A text field whose Return submits the field alone: the key stops here, so that it does not also
// press the dialog's default button.
class SubmitField final : public QLineEdit {
    Q_OBJECT

public:
    using QLineEdit::QLineEdit;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace plenko
