/*
 * Builds its widgets once and then rewrites them from a single yes-or-no value, the integration's
 * isExtensionEnabled(). The constructor subscribes to the change signal and calls showState(), the
 * one place that sets the texts and picks the symbol. A press on the button goes to the
 * integration and changes nothing here; the row moves when the signal comes back.
 */
#include "app/widgets/ExtensionStatusRow.h"

#include "app/widgets/FormSection.h"
#include "finder/FinderIntegration.h"
#include "widgets/SymbolView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace plenko {

using namespace Qt::StringLiterals;

ExtensionStatusRow::ExtensionStatusRow(FinderIntegration& finderIntegration, QWidget* parent)
    : QWidget(parent)
    , integration(finderIntegration)
{
    auto* layout = new QVBoxLayout(this);
    setRowMargins(*layout);
    layout->setSpacing(6);

    auto* line = new QHBoxLayout;
    line->setSpacing(6);
    onSymbol = new SymbolView(u"checkmark.circle.fill"_s, PlatformColor::green, 14);
    offSymbol = new SymbolView(u"exclamationmark.circle.fill"_s, PlatformColor::orange, 14);
    statusLabel = new QLabel;
    statusLabel->setObjectName(u"extensionStatus"_s);
    statusLabel->setTextFormat(Qt::PlainText);
    line->addWidget(onSymbol);
    line->addWidget(offSymbol);
    line->addWidget(statusLabel, 1);
    layout->addLayout(line);

    captionLabel = makeCaption(QString());
    captionLabel->setObjectName(u"extensionCaption"_s);
    layout->addWidget(captionLabel);

    action = new QPushButton;
    action->setObjectName(u"extensionButton"_s);
    action->setFont(captionLabel->font());
    layout->addWidget(action, 0, Qt::AlignLeft);
    // The state is read at the press, by the same test that showState() uses for the button's
    // text.
    connect(action, &QPushButton::clicked, this, [this] {
        if (integration.isExtensionEnabled())
            integration.manage();
        else
            integration.turnOn();
    });

    connect(&integration, &FinderIntegration::isExtensionEnabledChanged, this, &ExtensionStatusRow::showState);
    // The signal reports only later changes, so the first state is shown by hand. This comes after
    // the layouts have taken the symbols: setVisible(true) on a widget without a parent would open
    // it as a window of its own.
    showState();
}

QString ExtensionStatusRow::status() const
{
    return statusLabel->text();
}

QString ExtensionStatusRow::caption() const
{
    return captionLabel->text();
}

void ExtensionStatusRow::showState()
{
    const bool on = integration.isExtensionEnabled();
    onSymbol->setVisible(on);
    offSymbol->setVisible(!on);
    statusLabel->setText(on ? tr("Badge service is on") : tr("Badge service is off — badges will not appear"));
    // The command is for the user to copy; it is never run from here.
    captionLabel->setText(on ? tr("If badges still do not appear, run `nautilus -q` in a terminal — the file manager "
                                  "caches which extensions it has loaded.")
                             : tr("Badging runs in a separate badge service that your desktop starts only once it "
                                  "is switched on."));
    // Only the text for the on state holds a command to copy, so the other one cannot be selected.
    captionLabel->setTextInteractionFlags(
        on ? Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard : Qt::NoTextInteraction);
    action->setText(on ? tr("Manage…") : tr("Turn On…"));
}

} // namespace plenko
