#pragma once

#include "finder/TagAttributeFormat.h"
#include "storage/Card.h"
#include "storage/CardResolution.h"
#include "storage/FilePlatform.h"
#include "storage/PlenkoServices.h"
#include "storage/PlenkoSettings.h"

#include <QFuture>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace plenko {

class ExtendedAttributes;
class PreferenceSuiteProvider;

// Mirrors each card's status into its folder's Finder tags, as one status tag per folder, and holds the
// two Finder switches of the settings window. The status tag is kept in both tag attributes, Finder's and
// user.xdg.tags, which are the only things of the user's it ever changes; every other tag stays as it was.
// Main thread only.
class FinderTagMirror : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isEnabled READ isEnabled NOTIFY isEnabledChanged)
    Q_PROPERTY(bool showsBadgesInFinder READ showsBadgesInFinder WRITE setShowsBadgesInFinder NOTIFY
            showsBadgesInFinderChanged)
    Q_PROPERTY(std::optional<QString> lastError READ lastError NOTIFY lastErrorChanged)

public:
    // Over the real preference suites, extended attributes and file platform of this system.
    explicit FinderTagMirror(PlenkoServices services, QObject* parent = nullptr);
    // Reads both switches from the suite the provider opens under the App Group identifier; tags nothing.
    FinderTagMirror(PlenkoServices services, const PreferenceSuiteProvider& preferences,
        std::shared_ptr<ExtendedAttributes> attributes, FilePlatform files, QObject* parent = nullptr);
    ~FinderTagMirror() override;

    const PlenkoServices& services() const { return plenkoServices; }
    const std::optional<PlenkoSettings>& settings() const { return suite; }
    // The attribute layer the mirror tags through, for callers of applyTag.
    ExtendedAttributes& attributes() const { return *attributeLayer; }

    bool isEnabled() const { return enabled; }
    bool showsBadgesInFinder() const { return badges; }
    // Every assignment, also of the value already held, stores it and publishes it.
    void setShowsBadgesInFinder(bool shows);
    // The report of the last pass that got past its first check; absent when every folder succeeded.
    const std::optional<QString>& lastError() const { return error; }

    // Stores the switch, assigns isEnabled and runs a forced pass. Never throws.
    QCoro::Task<> setEnabled(bool enabled, QList<Card> cards, QHash<QString, CardResolution> resolutions);
    // Brings the status tag of every available folder up to date (removes it when mirroring is off and
    // the pass is forced). True when a card's stored tag was written. Passes run one after another, each
    // after the one before it has finished. Never throws.
    QCoro::Task<bool> sync(QList<Card> cards, QHash<QString, CardResolution> resolutions, bool force);
    // Takes the status tag off the folder of a card that leaves the board, in turn with the passes, so
    // that a pass under way cannot put a tag back after it. The tag taken off is the one the card's row
    // records by then (a pass under way may have rewritten it), or recorded when the row is gone or
    // unreadable. Holds the folder's access around it; failures are ignored. Never throws.
    QCoro::Task<> removeStatusTag(QString cardID, std::optional<QString> recorded, QUrl folder);
    // Stores showsBadgesInFinder and posts the change notification, on which the extension re-reads it.
    void publishBadgeSetting();

    // "Plenko: " and the status's short title.
    static QString statusTag(CardStatus status);
    static QString mirrorStatusToFinderTagsKey() { return QStringLiteral("mirrorStatusToFinderTags"); }

    // Adds tag and takes replacing off the folder's tags in each tag attribute, writing an attribute only when
    // its set of names changes; every other entry keeps its text, colour suffix included. Every attribute is read
    // before any is written, so one that cannot be read leaves the folder as it was. The caller holds the
    // folder's access. True when it wrote. Throws FinderTagError, or FinderTagListError when the entries cannot
    // be encoded.
    static bool applyTag(ExtendedAttributes& attributes, const std::optional<QString>& tag,
        const std::optional<QString>& replacing, const QUrl& folder);
    // The folder's entries in one attribute as stored; none without the attribute. Throws FinderTagError.
    static QStringList readTags(const ExtendedAttributes& attributes, const QString& path,
        const TagAttributeFormat& format = TagAttributeFormat::finder());
    // The names without the first one equal to remove, with add at the end unless already there.
    static QStringList mergedTags(
        QStringList names, const std::optional<QString>& remove, const std::optional<QString>& add);
    // Writes the merged names into one attribute, each as an entry read for that name when one is left, else bare.
    static void writeTags(ExtendedAttributes& attributes, const QStringList& merged, const QStringList& entries,
        const QUrl& folder, const TagAttributeFormat& format = TagAttributeFormat::finder());

Q_SIGNALS:
    void isEnabledChanged();
    void showsBadgesInFinderChanged();
    void lastErrorChanged();

private:
    QCoro::Task<bool> runPass(QList<Card> cards, QHash<QString, CardResolution> resolutions, bool force);
    void assignEnabled(bool value);
    void assignLastError(std::optional<QString> value);

    PlenkoServices plenkoServices;
    std::optional<PlenkoSettings> suite;
    std::shared_ptr<ExtendedAttributes> attributeLayer;
    FilePlatform filePlatform;
    bool enabled = false;
    bool badges = true;
    std::optional<QString> error;
    QFuture<void> lastPass; // finishes when the most recently started pass or removal has ended
};

} // namespace plenko
