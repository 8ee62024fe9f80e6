#pragma once

#include <QWidget>

class QLineEdit;

namespace plenko {

class SymbolButton;

// The filter bar's search field: a magnifying glass, a frameless text field and, while it holds text,
// a button that clears it. It only reports: what the text becomes is for its owner to decide.
class SearchField final : public QWidget {
    Q_OBJECT

public:
    explicit SearchField(QWidget* parent = nullptr);

    QLineEdit* edit() const { return field; }
    SymbolButton* clearButton() const { return clear; }

    QString text() const;
    // Sets the text only when it differs, so that the cursor stays where it is while the user types.
    void setText(const QString& text);

Q_SIGNALS:
    // The user changed the text.
    void textEdited(const QString& text);
    void clearRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void followText();
    void recolour();

    QLineEdit* field = nullptr;
    SymbolButton* clear = nullptr;
};

} // namespace plenko
