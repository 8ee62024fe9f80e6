/*
 * Stacks a symbol, a title, a description and a row of buttons in one column, kept in the middle
 * by stretches above and below. The constructor builds the whole page; later calls change only the
 * description or add buttons to the row.
 */
#include "widgets/ContentUnavailableView.h"

#include "widgets/ColouredLabel.h"
#include "widgets/PlatformColors.h"
#include "widgets/SymbolView.h"
#include "widgets/ViewFont.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace plenko {

ContentUnavailableView::ContentUnavailableView(
    const QString& symbol, const QString& title, const QString& description, QWidget* parent)
    : QWidget(parent)
{
    // The widgets are made without a parent; the layout installed on this page adopts them, and
    // the page then deletes them.
    symbolView = new SymbolView(symbol, PlatformColor::secondaryText, 44);
    symbolView->setObjectName(QStringLiteral("symbol"));
    titleLabel = new QLabel(title);
    titleLabel->setObjectName(QStringLiteral("title"));
    titleLabel->setTextFormat(Qt::PlainText);
    titleLabel->setFont(viewFont(17, QFont::Bold));
    titleLabel->setAlignment(Qt::AlignHCenter);
    titleLabel->setWordWrap(true);
    descriptionLabel = new ColouredLabel(PlatformColor::secondaryText, description);
    descriptionLabel->setObjectName(QStringLiteral("description"));
    descriptionLabel->setFont(viewFont(13));
    descriptionLabel->setAlignment(Qt::AlignHCenter);
    descriptionLabel->setWordWrap(true);
    descriptionLabel->setMaximumWidth(560);
    descriptionLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    descriptionLabel->setVisible(!description.isEmpty());

    actions = new QHBoxLayout;
    actions->setSpacing(8);
    actions->addStretch();
    actions->addStretch();

    // Wrapped labels take the layout's width rather than an alignment of their own, so that their height
    // follows their width; the description is held to a readable measure between two stretches.
    auto* measure = new QHBoxLayout;
    // The shares are 1:4:1 up to the description's maximum width: a row 600 wide gives it about
    // 400, while one 900 wide would give 600 and is held at 560.
    measure->addStretch(1);
    measure->addWidget(descriptionLabel, 4);
    measure->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(10);
    layout->addStretch();
    layout->addWidget(symbolView, 0, Qt::AlignHCenter);
    layout->addSpacing(4);
    layout->addWidget(titleLabel);
    layout->addLayout(measure);
    layout->addSpacing(4);
    layout->addLayout(actions);
    layout->addStretch();
}

QString ContentUnavailableView::title() const
{
    return titleLabel->text();
}

QString ContentUnavailableView::description() const
{
    return descriptionLabel->text();
}

QString ContentUnavailableView::symbol() const
{
    return symbolView->symbol();
}

void ContentUnavailableView::setDescription(const QString& description)
{
    descriptionLabel->setText(description);
    // Hiding an empty description takes it out of the layout, so it leaves no blank line above the
    // buttons.
    descriptionLabel->setVisible(!description.isEmpty());
}

void ContentUnavailableView::setDescriptionSelectable(bool selectable)
{
    descriptionLabel->setTextInteractionFlags(
        selectable ? Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard : Qt::NoTextInteraction);
    // Unsetting the cursor, rather than setting an arrow, lets the label follow its parent's
    // cursor again.
    if (selectable)
        descriptionLabel->setCursor(Qt::IBeamCursor);
    else
        descriptionLabel->unsetCursor();
}

// The row starts with two stretches, so the first button goes in at index 1 and the second at
// index 2, both before the closing stretch. The page owns the button; the caller connects its
// click.
QPushButton* ContentUnavailableView::addButton(const QString& text)
{
    auto* button = new QPushButton(text);
    // Before the closing stretch, so that the row stays centred.
    actions->insertWidget(actions->count() - 1, button);
    return button;
}

} // namespace plenko
