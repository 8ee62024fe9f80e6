#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace plenko {

class FinderIntegration;
class SymbolView;

// Whether the badge service runs with the desktop session, with the way to turn it on or to manage it.
class ExtensionStatusRow final : public QWidget {
    Q_OBJECT

public:
    explicit ExtensionStatusRow(FinderIntegration& integration, QWidget* parent = nullptr);

    QString status() const;
    QString caption() const;
    QPushButton* button() const { return action; }

private:
    void showState();

    FinderIntegration& integration;
    SymbolView* onSymbol = nullptr;
    SymbolView* offSymbol = nullptr;
    QLabel* statusLabel = nullptr;
    QLabel* captionLabel = nullptr;
    QPushButton* action = nullptr;
};

} // namespace plenko
