/*
 * Keeps each card's status tag in step between its database row and its folder's tag attributes.
 * sync and removeStatusTag queue on lastPass, so one coroutine at a time works on folders and
 * records. runPass reads the recorded tags afresh, has applyTag swap the recorded tag for the
 * wanted one, and then records the result, which tells the next pass what to take off. The badge
 * switch is independent of this: it is stored and announced, and tags nothing.
 */
#include "finder/FinderTagMirror.h"

#include "core/Error.h"
#include "core/IsolatedText.h"
#include "core/ObservedField.h"
#include "core/Turn.h"
#include "finder/FinderLog.h"
#include "finder/FinderTagError.h"
#include "platform/ExtendedAttributes.h"
#include "platform/FinderTagList.h"
#include "platform/JsonPreferenceSuite.h"
#include "storage/SQLiteStatement.h"
#include "storage/SecurityScopedBookmark.h"

#include <QPointer>
#include <QPromise>
#include <QSet>

#include <qcoro/qcorofuture.h>

#include <utility>

namespace plenko {

namespace {

// The path the attribute calls take, when the URL names one they can be given.
std::optional<QString> filesystemPath(const QUrl& url)
{
    if (!url.isLocalFile())
        return std::nullopt;
    QString path = url.toLocalFile();
    // A C path ends at its first null character, so such a path would name a different file.
    if (path.isEmpty() || path.contains(QChar(u'\0')))
        return std::nullopt;
    return path;
}

using StoredTags = QHash<QString, std::optional<QString>>;

// The tag each card's row records. A pass decides by these rather than by its caller's copies, which
// an earlier pass may have outdated while this one waited behind it.
StoredTags storedTags(SQLiteConnection& connection)
{
    SQLiteStatement statement(connection, QStringLiteral("SELECT id, finder_tag FROM cards"));
    // An untagged card still gets an entry, with an absent tag, so that runPass can tell it from a
    // card whose row is gone.
    StoredTags tags;
    while (statement.step())
        tags.insert(statement.requiredText(0), statement.optionalText(1));
    return tags;
}

} // namespace

FinderTagMirror::FinderTagMirror(PlenkoServices services, QObject* parent)
    : FinderTagMirror(std::move(services), JsonPreferenceSuiteProvider::system(),
        std::make_shared<LinuxExtendedAttributes>(), FilePlatform::system(), parent)
{
}

FinderTagMirror::FinderTagMirror(PlenkoServices services, const PreferenceSuiteProvider& preferences,
    std::shared_ptr<ExtendedAttributes> attributes, FilePlatform files, QObject* parent)
    : QObject(parent)
    , plenkoServices(std::move(services))
    , suite(PlenkoSettings::open(preferences, plenkoServices.container.identifier))
    , attributeLayer(std::move(attributes))
    , filePlatform(std::move(files))
{
    // Without a suite the header's defaults stand: mirroring off, badges on.
    if (suite) {
        enabled = suite->defaults->boolValue(mirrorStatusToFinderTagsKey()).value_or(false);
        badges = suite->showBadgesInFinder();
    }
}

FinderTagMirror::~FinderTagMirror() = default;

void FinderTagMirror::setShowsBadgesInFinder(bool shows)
{
    // Compared before the assignment, since the signal goes out only on a change while publishing
    // happens either way.
    const bool changed = badges != shows;
    badges = shows;
    if (changed)
        Q_EMIT showsBadgesInFinderChanged();
    publishBadgeSetting();
}

void FinderTagMirror::publishBadgeSetting()
{
    // Stored before the post below, because the receiver re-reads the value on it.
    if (suite)
        suite->defaults->setValue(PlenkoSettings::showBadgesInFinderKey(), badges);
    // Posted without a suite too: the extension reloads on it either way.
    plenkoServices.notifier.post();
}

void FinderTagMirror::assignEnabled(bool value)
{
    assignObserved(this, enabled, value, &FinderTagMirror::isEnabledChanged);
}

void FinderTagMirror::assignLastError(std::optional<QString> value)
{
    assignObserved(this, error, value, &FinderTagMirror::lastErrorChanged);
}

QCoro::Task<> FinderTagMirror::setEnabled(bool value, QList<Card> cards, QHash<QString, CardResolution> resolutions)
{
    if (suite)
        suite->defaults->setValue(mirrorStatusToFinderTagsKey(), value);
    // Assigned before the pass starts, because runPass reads it to choose between tagging and
    // removing.
    assignEnabled(value);
    // Forced, since with mirroring just switched off an unforced sync would return at once and
    // leave the tags on the folders.
    co_await sync(std::move(cards), std::move(resolutions), true);
}

QCoro::Task<bool> FinderTagMirror::sync(QList<Card> cards, QHash<QString, CardResolution> resolutions, bool force)
{
    if (!enabled && !force)
        co_return false;

    // Passes run one after another: two interleaved ones could each leave the other's tag behind.
    QPointer<FinderTagMirror> self(this);
    // Held as a local until the coroutine returns, past runPass: the next caller waits on
    // lastPass, which must not finish before this pass has ended.
    const Turn turn = Turn::take(lastPass);
    if (!turn.previous().isFinished())
        co_await turn.previous();
    // The mirror may have been destroyed during the wait, so self is checked after a suspension
    // before any member is used.
    if (!self)
        co_return false;
    const bool changed = co_await runPass(std::move(cards), std::move(resolutions), force);
    co_return changed;
}

QCoro::Task<> FinderTagMirror::removeStatusTag(QString cardID, std::optional<QString> recorded, QUrl folder)
{
    // Outside the chain, a pass that read its records before this could tag the folder again after it.
    QPointer<FinderTagMirror> self(this);
    const Turn turn = Turn::take(lastPass);
    if (!turn.previous().isFinished())
        co_await turn.previous();
    if (!self)
        co_return;

    std::optional<QString> tag = std::move(recorded);
    try {
        const std::optional<Card> row = co_await plenkoServices.database->fetchCard(cardID);
        // Assigned even when the row holds no tag: then there is nothing to take off and the
        // folder is not touched.
        if (row)
            tag = row->finderTag;
    } catch (...) {
        // Then the caller's record is the best there is.
    }
    if (!self || !tag)
        co_return;
    try {
        const SecurityScopedBookmark::ScopedAccess access(filePlatform, folder);
        applyTag(*attributeLayer, std::nullopt, tag, folder);
    } catch (...) {
        // The card leaves the board all the same.
    }
}

QCoro::Task<bool> FinderTagMirror::runPass(QList<Card> cards, QHash<QString, CardResolution> resolutions, bool force)
{
    // Mirroring was switched off while this pass waited: the switch's own pass takes the tags off.
    if (!enabled && !force)
        co_return false;
    // Read once for the whole pass, so that a switch flipped while the loop is suspended cannot
    // tag some cards and untag others. The switch queues a pass of its own behind this one.
    const bool mirroring = enabled;
    QPointer<FinderTagMirror> self(this);
    // Local copies stay valid across the suspensions below even if the mirror is destroyed
    // meanwhile.
    const std::shared_ptr<Database> database = plenkoServices.database;
    const std::shared_ptr<ExtendedAttributes> layer = attributeLayer;
    const FilePlatform platform = filePlatform;

    std::optional<StoredTags> stored;
    try {
        auto job = [](SQLiteConnection& connection) { return storedTags(connection); };
        stored = co_await database->run(std::move(job));
    } catch (...) {
        // Then the caller's copies are the best record there is; the writes below report the failure.
    }
    if (!self)
        co_return false;

    QStringList lines;
    bool changed = false;
    for (const Card& card : cards) {
        // A folder that is not available now is skipped with its record unchanged, so a later pass
        // still knows which tag to replace.
        const auto resolution = resolutions.constFind(card.id);
        if (resolution == resolutions.constEnd() || resolution->availability != CardResolution::Availability::available
            || !resolution->locationURL)
            continue;
        std::optional<QString> recorded = card.finderTag;
        if (stored) {
            const auto row = stored->constFind(card.id);
            if (row == stored->constEnd())
                continue; // removed from the board meanwhile, with its tag
            recorded = *row;
        }

        // Stays absent when mirroring is off, which makes applyTag only remove and then clears the
        // row. With mirroring on, a row recording "Plenko: Waiting" for a card now complete gives
        // "Plenko: Complete" here, and the two are swapped. When both are equal the folder is not
        // even read.
        std::optional<QString> wanted;
        if (mirroring) {
            wanted = statusTag(card.status);
            if (recorded == wanted)
                continue;
        } else if (!recorded) {
            continue;
        }

        const QUrl& location = *resolution->locationURL;
        try {
            // Processed even when the access does not start; it ends before the outcome is looked at.
            const SecurityScopedBookmark::ScopedAccess access(platform, location);
            applyTag(*layer, wanted, recorded, location);
        } catch (...) {
            qCWarning(finderLog).noquote()
                << QStringLiteral("Could not tag %1: %2")
                       .arg(location.toLocalFile(), describeForLog(std::current_exception()));
            lines.append(isolated(card.displayName) + QStringLiteral(": ") + describe(std::current_exception()));
            continue;
        }

        try {
            // Recorded only after the folder was tagged; after a failed applyTag the row keeps the
            // old tag and the next pass tries again. Should this write itself fail, the next pass
            // finds the old name gone and the new one present, writes no attribute and only sets
            // the row.
            co_await database->setFinderTag(wanted, card.id);
            changed = true;
        } catch (...) {
            qCWarning(finderLog).noquote()
                << QStringLiteral("Could not record the tag of %1: %2")
                       .arg(location.toLocalFile(), describeForLog(std::current_exception()));
            lines.append(isolated(card.displayName) + QStringLiteral(": ") + describe(std::current_exception()));
        }
        if (!self)
            co_return changed;
    }

    // Each completed pass replaces the previous report, so a pass without failures clears it.
    if (lines.isEmpty())
        assignLastError(std::nullopt);
    else
        assignLastError(QStringLiteral("Some folders could not be tagged:\n") + lines.join(QLatin1Char('\n')));
    co_return changed;
}

// The exact text is stored in folders and card rows and compared there. Reworded, it would differ
// from what the rows record, and the next pass would replace the tag on every available folder.
QString FinderTagMirror::statusTag(CardStatus status)
{
    switch (status) {
    case CardStatus::notStarted:
        return QStringLiteral("Plenko: Not Started");
    case CardStatus::inProgress:
        return QStringLiteral("Plenko: In Progress");
    case CardStatus::waiting:
        return QStringLiteral("Plenko: Waiting");
    case CardStatus::complete:
        return QStringLiteral("Plenko: Complete");
    }
    // Reaching this is undefined behaviour, so a new status needs its own case above.
    Q_UNREACHABLE();
}

bool FinderTagMirror::applyTag(ExtendedAttributes& attributes, const std::optional<QString>& tag,
    const std::optional<QString>& replacing, const QUrl& folder)
{
    if (tag && tag->contains(QLatin1Char('\n')))
        throw FinderTagError::tagContainsNewline(*tag);
    const std::optional<QString> path = filesystemPath(folder);
    if (!path)
        throw FinderTagError::pathUnrepresentable(folder);

    // A planned write to one attribute: the bare names it should hold, and the entries as read,
    // from which writeTags restores the original text.
    struct Change {
        const TagAttributeFormat* format;
        QStringList merged;
        QStringList entries;
    };
    QList<Change> changes;
    for (const TagAttributeFormat* format : {&TagAttributeFormat::finder(), &TagAttributeFormat::xdg()}) {
        QStringList entries = readTags(attributes, *path, *format);
        QStringList names;
        names.reserve(entries.size());
        // Merging compares bare names, so an entry with a colour suffix still matches the tag to
        // remove.
        for (const QString& entry : entries)
            names.append(format->entryName(entry));
        QStringList merged = mergedTags(names, replacing, tag);
        // Order and duplicates are no change worth a write.
        if (QSet<QString>(merged.begin(), merged.end()) != QSet<QString>(names.begin(), names.end()))
            changes.append(Change {format, std::move(merged), std::move(entries)});
    }
    // If the second write fails, the first stays. The exception keeps runPass from recording the
    // tag, and on the next pass only the attribute that still differs is written.
    for (const Change& change : changes)
        writeTags(attributes, change.merged, change.entries, folder, *change.format);
    return !changes.isEmpty();
}

QStringList FinderTagMirror::readTags(
    const ExtendedAttributes& attributes, const QString& path, const TagAttributeFormat& format)
{
    QByteArray bytes;
    try {
        bytes = attributes.read(path, format.name);
    } catch (const ExtendedAttributeError& failure) {
        // Only a missing attribute counts as having no tags. Were another failure taken for an
        // empty list, writeTags would replace the user's tags with the status tag alone.
        switch (failure.kind) {
        case ExtendedAttributeError::Kind::noSuchAttribute:
            return {};
        case ExtendedAttributeError::Kind::keptChanging:
            throw FinderTagError::tagsUnreadable();
        default:
            throw FinderTagError::readFailed(failure.errorNumber);
        }
    }
    try {
        return format.decode(bytes);
    } catch (const FinderTagListError&) {
        // Never guess at what the user's tags were: the folder is left as it is.
        throw FinderTagError::tagsUnreadable();
    }
}

QStringList FinderTagMirror::mergedTags(
    QStringList names, const std::optional<QString>& remove, const std::optional<QString>& add)
{
    // Removal comes first, so a name that is both removed and added ends up last instead of
    // disappearing. Red, "Plenko: Waiting" with Waiting replaced by Complete becomes Red, "Plenko:
    // Complete".
    if (remove) {
        if (const qsizetype index = names.indexOf(*remove); index >= 0)
            names.removeAt(index);
    }
    if (add && !names.contains(*add))
        names.append(*add);
    return names;
}

void FinderTagMirror::writeTags(ExtendedAttributes& attributes, const QStringList& merged, const QStringList& entries,
    const QUrl& folder, const TagAttributeFormat& format)
{
    // Each name takes back an entry it had, so that a user's colour suffix survives.
    QHash<QString, QStringList> entriesByName;
    for (const QString& entry : entries)
        entriesByName[format.entryName(entry)].append(entry);
    QStringList written;
    written.reserve(merged.size());
    for (const QString& name : merged) {
        // takeFirst hands out each entry once, so two entries with the same name but different
        // colours both return, in their old order. A name with no entry left, such as a newly
        // added status tag, is written bare.
        const auto group = entriesByName.find(name);
        if (group != entriesByName.end() && !group->isEmpty())
            written.append(group->takeFirst());
        else
            written.append(name);
    }

    // Encoded outside the try, so an encoding failure leaves as FinderTagListError while a failed
    // write becomes FinderTagError.
    const QByteArray bytes = format.encode(written);
    const std::optional<QString> path = filesystemPath(folder);
    if (!path)
        throw FinderTagError::pathUnrepresentable(folder);
    try {
        attributes.write(*path, format.name, bytes);
    } catch (const ExtendedAttributeError& failure) {
        throw FinderTagError::writeFailed(failure.errorNumber);
    }
}

} // namespace plenko
