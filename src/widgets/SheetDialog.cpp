/*
 * Funnels closing through done, where a flag lets the leave action run at most once.
 */
#include "widgets/SheetDialog.h"

#include "widgets/MenuText.h"

namespace plenko {

SheetDialog::SheetDialog(std::function<void()> leaveAction, QWidget* parent)
    : QDialog(parent)
    , leave(std::move(leaveAction))
{
    setWindowModality(Qt::WindowModal);
}

void SheetDialog::done(int result)
{
    if (closed) {
        QDialog::done(result);
        return;
    }
    // Set before QDialog::done, whose signals may lead back here; such a nested call then takes
    // the branch above.
    closed = true;
    // The presenter may delete the sheet from its action.
    const std::function<void()> onLeave = leave;
    QDialog::done(result);
    if (onLeave)
        onLeave();
}

void SheetDialog::setPlainWindowTitle(const QString& title)
{
    QString literal = oneLine(title);
    setWindowTitle(literal.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]")));
}

void SheetDialog::closeQuietly()
{
    // Marks the sheet as closed and calls the base directly, so neither this nor a later done runs
    // the action.
    closed = true;
    QDialog::done(QDialog::Rejected);
}

} // namespace plenko
