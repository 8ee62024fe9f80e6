/*
 * Lays out the section's rows and keeps them in step with the board's tag mirror, which holds the
 * real settings. Clicks travel to the mirror, its change signals come back to showMirror(), and
 * that rewrites both switches and the error line from the mirror's present values. Changing the
 * tagging is an asynchronous task, so setWorking() brackets it, disabling its switch and showing
 * the progress row. The section also owns the integration object that the status and services rows
 * are built on, and refreshes it when the application becomes active.
 */
#include "app/widgets/FinderSection.h"

#include "app/widgets/ExtensionStatusRow.h"
#include "app/widgets/ServicesRow.h"
#include "app/widgets/SettingsSwitch.h"
#include "board/BoardModel.h"
#include "finder/FinderTagMirror.h"
#include "widgets/ColouredLabel.h"
#include "widgets/SymbolView.h"
#include "widgets/ViewFont.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QSignalBlocker>

namespace plenko {

using namespace Qt::StringLiterals;

FinderSection::FinderSection(BoardModel& boardModel, FinderIntegrationPlatform platform, QWidget* parent)
    : FormSection(tr("File Manager"), parent)
    , board(boardModel)
    , finder(std::make_unique<FinderIntegration>(std::move(platform)))
{
    FinderTagMirror& mirror = board.tagMirror();

    tags = new SettingsSwitch(tr("Show card status as a folder tag"),
        tr("Writes a tag like “%1” to each tracked folder. This is the only change Plenko makes to your files. "
           "Turning it off removes the tags it added and leaves your own untouched.")
            .arg(FinderTagMirror::statusTag(CardStatus::waiting)));
    tags->checkBox()->setObjectName(u"mirrorTags"_s);
    addRow(tags);

    badges = new SettingsSwitch(tr("Badge tracked folders in the file manager"),
        tr("Shows each folder's status on its icon in file manager windows, so a folder carries its column even "
           "when you are not looking at the board."));
    badges->checkBox()->setObjectName(u"badgeFolders"_s);
    addRow(badges);

    extension = new ExtensionStatusRow(*finder);
    addRow(extension);
    services = new ServicesRow(*finder);
    addRow(services);

    updating = new QWidget;
    updating->setObjectName(u"updatingTags"_s);
    QHBoxLayout* busy = makeRowLine(updating);
    auto* spinner = new QProgressBar;
    // A range of 0 to 0 turns the bar into a busy indicator, as no progress figure is at hand.
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setFixedSize(48, 8);
    busy->addWidget(spinner, 0, Qt::AlignVCenter);
    busy->addWidget(makeCaption(tr("Updating tags…")), 1, Qt::AlignVCenter);
    // Hidden before it is added, so the section gives it no hairline until setWorking(true) shows
    // it.
    updating->hide();
    addRow(updating);

    errorLine = new QWidget;
    errorLine->setObjectName(u"tagError"_s);
    QHBoxLayout* error = makeRowLine(errorLine);
    error->addWidget(new SymbolView(u"exclamationmark.triangle"_s, PlatformColor::orange, 14), 0, Qt::AlignTop);
    errorText = new ColouredLabel(PlatformColor::orange);
    errorText->setFont(viewFont(12));
    errorText->setWordWrap(true);
    errorText->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    error->addWidget(errorText, 1);
    addRow(errorLine);

    // With the mirror off, a click ticks the box and arrives with on = true; showMirror() unticks
    // it again, and the wanted value still reaches applyTagMirroring() through the argument.
    connect(tags->checkBox(), &QCheckBox::clicked, this, [this](bool on) {
        // The switch shows the mirror, never the click: it moves when the mirror has taken the value.
        showMirror();
        applyTagMirroring(on);
    });
    connect(badges->checkBox(), &QCheckBox::clicked, this,
        [this](bool shows) { board.tagMirror().setShowsBadgesInFinder(shows); });
    connect(&mirror, &FinderTagMirror::isEnabledChanged, this, &FinderSection::showMirror);
    connect(&mirror, &FinderTagMirror::showsBadgesInFinderChanged, this, &FinderSection::showMirror);
    connect(&mirror, &FinderTagMirror::lastErrorChanged, this, &FinderSection::showMirror);
    // The badge service may have been switched on or off elsewhere, in the desktop's settings say.
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            finder->refresh();
    });
    showMirror();
}

// The members go before the QWidget base deletes the child rows, so a row must not reach the
// integration from its destructor.
FinderSection::~FinderSection() = default;

void FinderSection::applyTagMirroring(bool on)
{
    // Set before the task starts: one that ended at once would otherwise clear the flag first and
    // leave the switch disabled.
    setWorking(true);
    // Runs to its end when the window closes meanwhile; only what follows needs the section.
    QCoro::connect(board.setMirrorStatusToFinderTags(on), this, [this] { setWorking(false); });
}

void FinderSection::setWorking(bool value)
{
    working = value;
    tags->checkBox()->setEnabled(!working);
    updating->setVisible(working);
}

void FinderSection::showMirror()
{
    const FinderTagMirror& mirror = board.tagMirror();
    {
        // Keeps the box's signals, toggled among them, from reporting this write as a change.
        const QSignalBlocker blocker(tags->checkBox());
        tags->checkBox()->setChecked(mirror.isEnabled());
    }
    {
        const QSignalBlocker blocker(badges->checkBox());
        badges->checkBox()->setChecked(mirror.showsBadgesInFinder());
    }
    // Without an error the text is emptied and the row hidden, which takes its hairline away too.
    errorText->setText(mirror.lastError().value_or(QString()));
    errorLine->setVisible(mirror.lastError().has_value());
}

} // namespace plenko
