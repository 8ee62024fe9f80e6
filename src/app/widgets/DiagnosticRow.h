#pragma once

#include <QString>
#include <QWidget>

#include <optional>

class QLabel;

namespace plenko {

class SymbolView;

// One fact of the diagnostics report: its label on the leading side, and on the trailing side its value
// after a coloured signal, with an optional detail under the value. Every text is plain and selectable.
class DiagnosticRow final : public QWidget {
    Q_OBJECT

public:
    enum class Signal { ok, warning, problem, neutral };
    enum class Style { standard, monospaced };

    DiagnosticRow(const QString& label, const QString& value, Signal signal, Style style = Style::standard,
        const std::optional<QString>& detail = std::nullopt, QWidget* parent = nullptr);

    QString label() const;
    QString value() const;
    Signal signal() const { return shownSignal; }
    std::optional<QString> detail() const;

    // For the rows that follow the model while the report stays.
    void setValue(const QString& value);
    void setSignal(Signal signal);

    // The symbol each signal shows before the value; none for neutral.
    static QString symbolName(Signal signal);

private:
    QLabel* labelText = nullptr;
    QLabel* valueText = nullptr;
    QLabel* detailText = nullptr;
    SymbolView* symbols[3] = {};
    Signal shownSignal = Signal::neutral;
};

} // namespace plenko
