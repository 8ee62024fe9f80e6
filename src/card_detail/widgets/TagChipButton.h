#pragma once

#include "storage/Tag.h"

#include <QWidget>

class QMenu;

namespace plenko {

// One of the card's tags in the inspector: its swatch, its name verbatim and an "xmark" that takes the
// tag off the card, on a faint capsule. Its context menu recolours the tag or removes it.
class TagChipButton final : public QWidget {
    Q_OBJECT

public:
    explicit TagChipButton(Tag tag, QWidget* parent = nullptr);

    const Tag& tag() const { return shown; }

    // The chip's context menu, unshown: "Colour" with the palette's slots, and "Remove from Card".
    void fillMenu(QMenu& menu);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

Q_SIGNALS:
    void removeRequested();
    void colourRequested(const QString& color);

protected:
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    const Tag shown;
    QWidget* remove = nullptr;
};

} // namespace plenko
