#pragma once

#include <QString>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QLayout;
class QVBoxLayout;

namespace plenko {

// One section of a grouped form, as the settings and the diagnostics windows lay out their rows: an
// optional title over a rounded box that holds the rows, a hairline between each two. Rows that are
// hidden take their hairline with them.
class FormSection : public QWidget {
    Q_OBJECT

public:
    explicit FormSection(const QString& title = {}, QWidget* parent = nullptr);

    QString title() const;
    // Adds the row under those before it; the section takes it.
    void addRow(QWidget* row);
    // A row with a label at the leading edge and the control at the trailing one.
    QWidget* addLabelledRow(const QString& label, QWidget* control);
    // A row that holds one caption.
    QLabel* addCaptionRow(const QString& text);
    // The rows, in order, without the hairlines.
    QList<QWidget*> rows() const { return rowWidgets; }

    // The margins inside a row.
    static constexpr int rowMargin = 10;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeHairlines();

    QLabel* titleLabel = nullptr;
    QWidget* box = nullptr;
    QVBoxLayout* boxLayout = nullptr;
    QList<QWidget*> rowWidgets;
    QList<QWidget*> hairlines;
};

// Gives a row's layout the margins of the form.
void setRowMargins(QLayout& layout);
// A row's horizontal layout, with the form's margins and 6 points between its items.
QHBoxLayout* makeRowLine(QWidget* row);

// A caption under a control: callout size, secondary colour, wrapped, shown as written.
QLabel* makeCaption(const QString& text, QWidget* parent = nullptr);

} // namespace plenko
