/*
 * Shows a sheet with two time fields and hands the chosen pair to the save callback. A change in
 * either field runs updateState, which compares the two, shows either the duration or the order
 * warning, and switches Save on or off. Pressing Save runs saveTimes, which sets the saving flag
 * before it calls out. Nothing here clears that flag, so one editor saves at most once.
 */
#include "card_detail/widgets/SessionEditor.h"

#include "platform/LocalizedDateFormat.h"
#include "time/DurationText.h"
#include "widgets/ColouredLabel.h"
#include "widgets/PlatformColors.h"
#include "widgets/SymbolView.h"
#include "widgets/TextStyle.h"

#include <QDateTimeEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTimeZone>
#include <QVBoxLayout>

namespace plenko {

using namespace Qt::StringLiterals;

namespace {

QDateTimeEdit* timeEdit(const QString& name, const QDateTime& value, QWidget* parent)
{
    auto* edit = new QDateTimeEdit(parent);
    edit->setObjectName(name);
    edit->setCalendarPopup(true);
    // The field works in local time, so values are converted with toLocalTime on the way in, and
    // start and end hand back local times.
    edit->setTimeSpec(Qt::LocalTime);
    // As the session rows write a start, to the minute.
    const LocalizedDateFormat shown(
        edit->locale(), QString::fromUtf16(LocalizedDateFormat::dateAndTime), QTimeZone::systemTimeZone());
    edit->setDisplayFormat(shown.editorFormat());
    edit->setDateTime(value.toLocalTime());
    return edit;
}

} // namespace

SessionEditor::SessionEditor(const QString& title, const QDateTime& start, const QDateTime& end, Save saveAction,
    Cancel cancelAction, QWidget* parent)
    : SheetDialog(std::move(cancelAction), parent)
    , save(std::move(saveAction))
{
    setObjectName(u"sessionEditor"_s);
    setWindowTitle(title);
    setFixedWidth(400);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(18, 18, 18, 18);
    column->setSpacing(14);
    auto* heading = new QLabel(title, this);
    heading->setObjectName(u"sheetTitle"_s);
    heading->setTextFormat(Qt::PlainText);
    heading->setFont(textStyleFont(TextStyle::headline));
    column->addWidget(heading);

    auto* times = new QFormLayout;
    times->setContentsMargins(0, 0, 0, 0);
    startEdit = timeEdit(u"started"_s, start, this);
    endEdit = timeEdit(u"ended"_s, end, this);
    times->addRow(tr("Started"), startEdit);
    times->addRow(tr("Ended"), endEdit);
    column->addLayout(times);

    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(0, 0, 0, 0);
    // The duration and the warning share the space left of the buttons. Both have stretch 1 and
    // updateState shows one at a time, so the visible one gets all of it.
    duration = new ColouredLabel(PlatformColor::secondaryText, QString(), this);
    duration->setObjectName(u"duration"_s);
    warning = new QWidget(this);
    warning->setObjectName(u"orderWarning"_s);
    auto* warningRow = new QHBoxLayout(warning);
    warningRow->setContentsMargins(0, 0, 0, 0);
    warningRow->setSpacing(4);
    warningRow->addWidget(
        new SymbolView(u"exclamationmark.triangle"_s, PlatformColor::orange, 13, warning), 0, Qt::AlignTop);
    auto* warningText = new ColouredLabel(PlatformColor::orange, tr("A session has to end after it starts."), warning);
    warningText->setObjectName(u"orderWarningText"_s);
    warningText->setFont(textStyleFont(TextStyle::callout));
    // Beside the buttons it takes two lines.
    warningText->setWordWrap(true);
    warningRow->addWidget(warningText, 1);
    footer->addWidget(duration, 1);
    footer->addWidget(warning, 1);
    auto* cancelButton = new QPushButton(tr("Cancel"), this);
    cancelButton->setObjectName(u"cancel"_s);
    // Push buttons in a dialog are auto-default unless told otherwise, and a focused Cancel would
    // then take Enter away from Save.
    cancelButton->setAutoDefault(false);
    saveButton = new QPushButton(tr("Save"), this);
    saveButton->setObjectName(u"save"_s);
    saveButton->setDefault(true);
    footer->addWidget(cancelButton);
    footer->addWidget(saveButton);
    column->addLayout(footer);

    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(saveButton, &QPushButton::clicked, this, &SessionEditor::saveTimes);
    connect(startEdit, &QDateTimeEdit::dateTimeChanged, this, &SessionEditor::updateState);
    connect(endEdit, &QDateTimeEdit::dateTimeChanged, this, &SessionEditor::updateState);
    // The fields were filled before their signals were connected, so the first state has to be
    // worked out here.
    updateState();
}

QDateTime SessionEditor::start() const
{
    return startEdit->dateTime();
}

QDateTime SessionEditor::end() const
{
    return endEdit->dateTime();
}

// A changed value makes the field emit dateTimeChanged, which runs updateState, so no call is
// needed here. The same holds for setEnd.
void SessionEditor::setStart(const QDateTime& start)
{
    startEdit->setDateTime(start.toLocalTime());
}

void SessionEditor::setEnd(const QDateTime& end)
{
    endEdit->setDateTime(end.toLocalTime());
}

void SessionEditor::updateState()
{
    // Equal times count as out of order. From 10:00 to 11:30 is 5,400,000 ms, which is formatted
    // as 5400 seconds. When the order is wrong the label keeps its old text but is hidden.
    const bool ordered = endsAfterStart();
    if (ordered)
        duration->setText(formatDuration(double(start().msecsTo(end())) / 1000.0));
    duration->setVisible(ordered);
    warning->setVisible(!ordered);
    saveButton->setEnabled(ordered && !saving);
}

void SessionEditor::saveTimes()
{
    // Checked here as well as through the button, so the callback gets an ordered pair however
    // this is reached.
    if (saving || !endsAfterStart())
        return;
    // Off from the first press until the presenter closes the sheet.
    saving = true;
    // Run after the flag is set, because updateState reads it to turn Save off before the callback
    // starts.
    updateState();
    if (save)
        save(start(), end());
}

} // namespace plenko
