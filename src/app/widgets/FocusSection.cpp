/*
 * Offers the session length and the card-name switch, both held by the focus settings and not by
 * this section. A choice is written to the settings, and their change signals lead back to
 * fillLengths and showCardName, which redraw the controls with signals blocked so that the round
 * trip ends there.
 */
#include "app/widgets/FocusSection.h"

#include "app/widgets/SettingsSwitch.h"
#include "time/DurationText.h"
#include "time/FocusSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>

namespace plenko {

using namespace Qt::StringLiterals;

FocusSection::FocusSection(FocusSettings& focus, QWidget* parent)
    : FormSection(tr("Focus"), parent)
    , settings(focus)
{
    lengths = new QComboBox;
    lengths->setObjectName(u"sessionLength"_s);
    addLabelledRow(tr("Session length"), lengths);

    addCaptionRow(tr("What a focus session aims for. The timer keeps running past it rather than cutting you off "
                     "mid-thought — the target decides whether a session is recorded as completed, not when it "
                     "stops."));

    cardName = new SettingsSwitch(tr("Show card name in the focus panel"),
        tr("The focus panel floats above other apps, including over a full-screen presentation, so what it says is "
           "visible in a screen share or a recording. Its window title is always just “Focus”; this switches off the "
           "card name inside it too."));
    cardName->checkBox()->setObjectName(u"showsCardName"_s);
    addRow(cardName);

    // A combo box reports index -1 when nothing is selected, and there is no item data to store
    // then.
    connect(lengths, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            settings.setTargetSeconds(lengths->itemData(index).toLongLong());
    });
    connect(cardName->checkBox(), &QCheckBox::clicked, this,
        [this](bool shows) { settings.setShowsCardNameInFocusPanel(shows); });
    connect(&settings, &FocusSettings::targetSecondsChanged, this, &FocusSection::fillLengths);
    connect(&settings, &FocusSettings::showsCardNameInFocusPanelChanged, this, &FocusSection::showCardName);
    fillLengths();
    showCardName();
}

void FocusSection::fillLengths()
{
    // Refilling is not a choice: nothing may be written back from here.
    const QSignalBlocker blocker(lengths);
    lengths->clear();
    // Each item carries its seconds as data beside the formatted text, so the handler reads back
    // the exact value and never parses the label.
    const QList<qint64> choices = settings.targetChoices();
    for (const qint64 seconds : choices)
        lengths->addItem(formatDuration(static_cast<double>(seconds)), QVariant::fromValue(seconds));
    // If the stored target is not among the choices, indexOf gives -1 and the box shows no
    // selection, leaving the setting as it is.
    lengths->setCurrentIndex(static_cast<int>(choices.indexOf(settings.targetSeconds())));
}

void FocusSection::showCardName()
{
    const QSignalBlocker blocker(cardName->checkBox());
    cardName->checkBox()->setChecked(settings.showsCardNameInFocusPanel());
}

} // namespace plenko
