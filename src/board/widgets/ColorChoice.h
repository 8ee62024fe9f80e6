#pragma once

#include <QString>
#include <QToolButton>

namespace plenko {

// The colour menu of a project or a tag: a framed swatch of the current colour with a chevron, whose
// menu offers the eight palette colours by name, the current one marked. Choosing a colour only
// reports it, even when it is the current one; the owner decides what follows.
class ColorChoice final : public QToolButton {
    Q_OBJECT

public:
    explicit ColorChoice(QString selection, QWidget* parent = nullptr);

    const QString& selection() const { return current; }
    void setSelection(const QString& color);

    // Fills the menu afresh from the selection; it runs each time the menu opens, and tests call it
    // without showing the menu.
    void rebuildMenu();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

Q_SIGNALS:
    // A palette slot's light colour text.
    void chosen(const QString& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString current;
};

} // namespace plenko
