#pragma once

#include <QAbstractButton>

namespace plenko {

// The filter bar's Add Folder button: a plus and "Add Folder" on a filled rounded rectangle, in the
// bar's strongest colours.
class AddFolderButton final : public QAbstractButton {
    Q_OBJECT

public:
    explicit AddFolderButton(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace plenko
