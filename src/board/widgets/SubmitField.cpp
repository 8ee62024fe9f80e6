/*
 * Accepts Return and Enter after QLineEdit has handled them, so they don't reach the parent.
 */
#include "board/widgets/SubmitField.h"

#include <QKeyEvent>

namespace plenko {

void SubmitField::keyPressEvent(QKeyEvent* event)
{
    QLineEdit::keyPressEvent(event);
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        event->accept();
}

} // namespace plenko
