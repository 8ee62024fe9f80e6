#pragma once

#include <QDialog>

#include <functional>

namespace plenko {

// A window-modal sheet whose every way out (its buttons, Escape, the title bar) runs one leave action,
// once. The presenter closes it with closeQuietly, which runs nothing.
class SheetDialog : public QDialog {
    Q_OBJECT

public:
    SheetDialog(std::function<void()> leave, QWidget* parent);

    void closeQuietly();
    void done(int result) override;

    // A title from data, shown as written on one line: Qt reads "[*]" in a window title as the mark of
    // unsaved changes.
    void setPlainWindowTitle(const QString& title);

protected:
    // Whether the sheet has been left or closed.
    bool hasClosed() const { return closed; }

private:
    const std::function<void()> leave;
    bool closed = false;
};

} // namespace plenko
