/*
 * Turns a loaded diagnostics report into sections of rows, and judges the facts on the way by
 * giving rows an ok, warning or problem signal. The constructor does nearly all the work: sections
 * are appended from top to bottom, and the hint follows them. The report is read during
 * construction and not kept. Afterwards showObserver() alone changes rows, driven by the model's
 * signals, while the two buttons act on the model and its notifier.
 */
#include "app/widgets/DiagnosticsReportView.h"

#include "app/widgets/DiagnosticRow.h"
#include "app/widgets/FormSection.h"
#include "platform/FileNotificationCenter.h"
#include "platform/LocalizedDateFormat.h"
#include "widgets/ColouredLabel.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimeZone>
#include <QVBoxLayout>

namespace plenko {

using namespace Qt::StringLiterals;

namespace {

using Signal = DiagnosticRow::Signal;
using Style = DiagnosticRow::Style;

// Maps a check to its signal. A failed check counts as a problem unless the caller names a milder
// signal, as the schema version does.
Signal okWhen(bool good, Signal otherwise = Signal::problem)
{
    return good ? Signal::ok : otherwise;
}

// The folder the change notification is kept in, when it is kept in files.
QString notificationFolder(const DatabaseChangeNotifier& notifier)
{
    // The cast gives null for another kind of notification centre as well as for none at all, and
    // the folder is then empty.
    const auto* files = dynamic_cast<const FileNotificationCenter*>(notifier.center.get());
    return files ? files->directory() : QString();
}

} // namespace

// The model is held by reference and read again whenever one of its signals arrives, whereas the
// report's values are copied into the labels.
DiagnosticsReportView::DiagnosticsReportView(DiagnosticsReport report, DiagnosticsModel& diagnostics, QWidget* parent)
    : QWidget(parent)
    , model(diagnostics)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(18);

    const AppGroupContainer& container = report.container;
    // Only the entitlement route counts as ok; a container found by any other route is marked as a
    // problem, with the sentence for that route below it.
    const bool entitled = container.route == AppGroupContainer::Route::entitlement;
    FormSection* group = addSection(tr("App Group"));
    addRow(group, new DiagnosticRow(tr("Identifier"), container.identifier, Signal::neutral, Style::monospaced));
    addRow(group, new DiagnosticRow(tr("Container"), container.path(), Signal::neutral, Style::monospaced));
    addRow(group,
        new DiagnosticRow(tr("Resolved via"), AppGroupContainer::routeRawValue(container.route), okWhen(entitled),
            Style::standard, AppGroupContainer::routeSentence(container.route)));

    const DatabaseDiagnostics& database = report.database;
    // Compared without regard to case, so "WAL" and "wal" both pass. The row still shows the mode
    // as it was reported.
    const bool wal = database.journalMode.compare(u"wal"_s, Qt::CaseInsensitive) == 0;
    FormSection* file = addSection(tr("Database"));
    addRow(file, new DiagnosticRow(tr("File"), database.path, Signal::neutral, Style::monospaced));
    addRow(
        file, new DiagnosticRow(tr("Exists"), database.fileExists ? tr("yes") : tr("no"), okWhen(database.fileExists)));
    addRow(file,
        new DiagnosticRow(tr("On disk"), byteCountText(database.onDiskBytes), Signal::neutral, Style::standard,
            tr("Includes the -wal and -shm sidecars.")));
    addRow(file,
        new DiagnosticRow(tr("Journal mode"), database.journalMode, okWhen(wal), Style::standard,
            wal ? std::nullopt : std::optional(tr("A second process cannot read concurrently without WAL."))));
    addRow(file,
        new DiagnosticRow(tr("Foreign keys"), database.foreignKeysEnabled ? tr("on") : tr("off"),
            okWhen(database.foreignKeysEnabled), Style::standard,
            database.foreignKeysEnabled ? std::nullopt
                                        : std::optional(tr("Every ON DELETE CASCADE in the schema is inert."))));
    // A mismatch in either direction is a warning: version 3 where 4 is expected reads "3 of 4" in
    // orange.
    addRow(file,
        new DiagnosticRow(tr("Schema version"),
            tr("%1 of %2").arg(database.schemaVersion).arg(database.expectedSchemaVersion),
            okWhen(database.schemaVersion == database.expectedSchemaVersion, Signal::warning)));
    addRow(file, new DiagnosticRow(tr("SQLite"), database.sqliteVersion, Signal::neutral));

    const MigrationOutcome& migration = report.migration;
    FormSection* migrations = addSection(tr("Migrations"));
    // An empty list means that this run had nothing to migrate, which is as good as having applied
    // something: both cases are ok.
    if (migration.applied.isEmpty()) {
        addRow(migrations,
            new DiagnosticRow(
                tr("Applied now"), tr("none — already at version %1").arg(migration.toVersion), Signal::ok));
    } else {
        addRow(migrations,
            new DiagnosticRow(tr("Applied now"), migration.applied.join(u", "_s), Signal::ok, Style::standard,
                tr("Version %1 → %2.").arg(migration.fromVersion).arg(migration.toVersion)));
    }

    FormSection* tables = addSection(tr("Tables"));
    // A database without tables is a problem, so it gets a row of its own instead of an empty
    // section.
    if (database.tables.isEmpty()) {
        addRow(tables, new DiagnosticRow(tr("Found"), tr("none"), Signal::problem));
    } else {
        QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        mono.setPixelSize(13);
        for (const QString& table : database.tables) {
            auto* row = new QWidget;
            auto* rowLayout = new QVBoxLayout(row);
            setRowMargins(*rowLayout);
            auto* name = new ColouredLabel(PlatformColor::secondaryText, table);
            name->setObjectName(table);
            name->setFont(mono);
            name->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
            rowLayout->addWidget(name);
            // Goes straight to the section, past addRow(), so table names are not among the rows
            // that row() searches.
            tables->addRow(row);
        }
    }

    FormSection* notification = addSection(tr("Cross-process notification"));
    addRow(notification,
        new DiagnosticRow(tr("Channel"), report.notificationName, Signal::neutral, Style::monospaced,
            tr("Prefixed with the App Group, in a folder both processes reach.")));
    // A refused notification folder leaves this process deaf to the others: the row says why.
    if (report.notificationProblem) {
        addRow(notification,
            new DiagnosticRow(
                tr("Folder"), tr("refused"), Signal::problem, Style::standard, *report.notificationProblem));
    }
    // These two rows start with placeholders and are kept in members, because showObserver() fills
    // them at the end of the constructor and again on later changes.
    observer = addRow(notification, new DiagnosticRow(tr("Observer"), QString(), Signal::problem));
    received = addRow(notification, new DiagnosticRow(tr("Received here"), QString(), Signal::neutral));

    auto* buttons = new QWidget;
    auto* buttonRow = new QHBoxLayout(buttons);
    setRowMargins(*buttonRow);
    post = new QPushButton(tr("Post change notification"));
    post->setObjectName(u"postNotification"_s);
    reload = new QPushButton(tr("Reload"));
    reload->setObjectName(u"reload"_s);
    buttonRow->addWidget(post);
    buttonRow->addStretch();
    buttonRow->addWidget(reload);
    notification->addRow(buttons);

    // Without a folder the hint falls back to the bare command, with no path to watch.
    const QString folder = notificationFolder(model.services().notifier);
    hintLabel = makeCaption(tr("Run %1 in a terminal, then press Post. It should print a line each time.")
                                .arg(folder.isEmpty() ? u"inotifywait -m -e close_write"_s : watchCommand(folder)));
    hintLabel->setObjectName(u"probeHint"_s);
    hintLabel->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    hintLabel->setContentsMargins(FormSection::rowMargin, 0, FormSection::rowMargin, 0);
    layout->addWidget(hintLabel);
    layout->addStretch();

    // The handlers hold a guarded pointer, so a click after the model has gone does nothing.
    const QPointer<DiagnosticsModel> target(&model);
    connect(post, &QPushButton::clicked, this, [target] {
        if (target)
            target->services().notifier.post();
    });
    connect(reload, &QPushButton::clicked, this, [target] {
        if (target)
            target->load();
    });
    // The three signals share one slot that reads everything anew, so the order in which they
    // arrive does not matter.
    connect(&model, &DiagnosticsModel::observationChanged, this, &DiagnosticsReportView::showObserver);
    connect(&model, &DiagnosticsModel::notificationsReceivedChanged, this, &DiagnosticsReportView::showObserver);
    connect(&model, &DiagnosticsModel::lastNotificationAtChanged, this, &DiagnosticsReportView::showObserver);
    showObserver();
}

// Appends to the layout, so the order of the calls is the order on screen. The hint and the final
// stretch have to be added after the last section.
FormSection* DiagnosticsReportView::addSection(const QString& title)
{
    auto* section = new FormSection(title);
    layout()->addWidget(section);
    formSections.append(section);
    return section;
}

// Records the row for row() and hands it back, so that the caller can keep a pointer to the rows
// that change later.
DiagnosticRow* DiagnosticsReportView::addRow(FormSection* section, DiagnosticRow* row)
{
    section->addRow(row);
    rows.append(row);
    return row;
}

// Compares with the text on screen, so the label has to be given as translated. The first match in
// order of creation wins.
DiagnosticRow* DiagnosticsReportView::row(const QString& label) const
{
    for (DiagnosticRow* candidate : rows) {
        if (candidate->label() == label)
            return candidate;
    }
    return nullptr;
}

QString DiagnosticsReportView::hint() const
{
    return hintLabel->text();
}

// Needs both live rows to exist, which is why the constructor calls it last.
void DiagnosticsReportView::showObserver()
{
    const bool observing = model.isObserving();
    observer->setValue(observing ? tr("registered") : tr("not registered"));
    observer->setSignal(observing ? Signal::ok : Signal::problem);
    received->setValue(receivedText(model.notificationsReceived(), model.lastNotificationAt()));
}

// The time decides the form, not the count: 3 without a time gives "3", and with one gives "3
// (last at …)". The time of day is formatted for the default locale in the system's time zone.
QString DiagnosticsReportView::receivedText(qint64 count, const std::optional<QDateTime>& lastAt)
{
    const QString number = QString::number(count);
    if (!lastAt)
        return number;
    const LocalizedDateFormat timeOfDay(
        QLocale(), QString::fromUtf16(LocalizedDateFormat::timeOfDay), QTimeZone::systemTimeZone());
    return tr("%1 (last at %2)").arg(number, timeOfDay.format(*lastAt));
}

QString DiagnosticsReportView::watchCommand(const QString& folder)
{
    // Quoted for a shell when it holds anything but the usual path characters.
    static const QRegularExpression plain(u"^[A-Za-z0-9_./+:@%,=-]+$"_s);
    // Single quotes keep a shell from interpreting the path, and a quote inside it closes the
    // string, adds an escaped quote and opens it again: /tmp/my board becomes '/tmp/my board', and
    // /tmp/it's becomes '/tmp/it'\''s'.
    QString quoted = folder;
    if (!plain.match(folder).hasMatch())
        quoted = u"'"_s + QString(folder).replace(u"'"_s, u"'\\''"_s) + u"'"_s;
    return u"inotifywait -m -e close_write "_s + quoted;
}

QString DiagnosticsReportView::byteCountText(qint64 bytes)
{
    // Decimal units as file sizes are given, with more digits only where the unit is large.
    const int precision = bytes < 1'000'000 ? 0 : bytes < 1'000'000'000 ? 1 : 2;
    // In an English locale 20,480 bytes read "20 kB", 1,500,000 read "1.5 MB" and 2,340,000,000
    // read "2.34 GB".
    return QLocale().formattedDataSize(bytes, precision, QLocale::DataSizeSIFormat);
}

} // namespace plenko
