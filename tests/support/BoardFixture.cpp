/*
 * Builds a board model and its timer over the migrated database and stores rows for them. SetUp
 * works in order of need: preferences, then the focus settings read from them, then the timer,
 * then the board. The add helpers write straight to the database and not through the board, so
 * current() shows a row only once the board has loaded it, while stored() asks the database
 * itself.
 */
#include "support/BoardFixture.h"

#include "storage/SecurityScopedBookmark.h"

#include <QFileInfo>
#include <QUuid>

namespace plenko::test {

void BoardFixture::SetUp()
{
    ServicesFixture::SetUp();
    files.mounts->extra = {dir.path()};
    groupSuite = preferences->open(services().container.identifier);
    focus = std::make_shared<FocusSettings>(preferences->open(QStringLiteral("io.fennimark.Plenko")));
    auto ticker = std::make_unique<ManualTicker>();
    // Taken before the ticker is moved into the timer below; afterwards this shared state is the
    // test's only handle on it.
    ticks = ticker->state();
    // The clock reads the fixture's now at each call, so a test moves time by assigning to it.
    timer = std::make_unique<TimerModel>(
        services(), focus, [this] { return now; }, std::move(ticker));
    makeBoard();
}

void BoardFixture::TearDown()
{
    // The board was built on *timer, so it has to go before the timer does.
    model.reset();
    timer.reset();
}

BoardPlatform BoardFixture::boardPlatform()
{
    BoardPlatform platform;
    platform.files = files.platform();
    platform.openPanel = openPanel;
    platform.workspace = workspace;
    platform.pasteboard = pasteboard;
    platform.preferences = preferences;
    platform.attributes = attributes;
    platform.clock = [this] { return now; };
    platform.timeZone = [this] { return timeZone; };
    return platform;
}

void BoardFixture::makeBoard(BoardPlatform platform)
{
    // Ends the old board before the new one is built; assignment alone would build the second
    // while the first still ran on the same timer.
    model.reset();
    model = std::make_unique<BoardModel>(services(), *timer, std::move(platform));
}

Card BoardFixture::addCard(const QString& name, CardStatus status)
{
    const QString folder = dir.makeFolder(QStringLiteral("folders/") + name);
    Card card;
    card.id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    card.bookmark = SecurityScopedBookmark::create(files.platform(), QUrl::fromLocalFile(folder));
    card.displayPath = folder;
    card.displayName = name;
    card.status = status;
    // One counter serves all columns: the first card gets 1, the second 2, whatever their status.
    card.sortOrder = ++cardsAdded;
    card.createdAt = now;
    card.statusChangedAt = now;
    await(database->insertCard(card));
    return card;
}

Project BoardFixture::addProject(const QString& name)
{
    const Project project {
        QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(), name, QStringLiteral("#2A78D6")};
    await(database->insertProject(project));
    return project;
}

ChecklistItem BoardFixture::addItem(const Card& card, const QString& file, double sortOrder, bool isDone)
{
    const QString path = dir.filePath(QStringLiteral("folders/") + card.displayName + u'/' + file);
    // A file the test has already written keeps its contents.
    if (!QFileInfo::exists(path))
        writeFile(card.displayName, file);
    ChecklistItem item;
    item.id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    item.cardID = card.id;
    item.bookmark = SecurityScopedBookmark::create(files.platform(), QUrl::fromLocalFile(path));
    item.displayName = file;
    item.isDone = isDone;
    item.sortOrder = sortOrder;
    await(database->insertChecklistItem(item));
    return item;
}

// Both times are whole seconds since the epoch; without an end the session is stored as still
// running.
TimeSession BoardFixture::addSession(const Card& card, qint64 start, std::optional<qint64> end)
{
    TimeSession session;
    session.id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    session.cardID = card.id;
    session.startedAt = Timestamp::fromSecsSinceEpoch(start);
    if (end)
        session.endedAt = Timestamp::fromSecsSinceEpoch(*end);
    await(database->insertSession(session));
    return session;
}

void BoardFixture::reload()
{
    await(model->reload());
}

Card BoardFixture::current(const QString& name) const
{
    for (const Card& card : model->cards()) {
        if (card.displayName == name)
            return card;
    }
    // Marks the test as failed but lets it run on, so the caller receives a default card.
    ADD_FAILURE() << "no card " << name.toStdString();
    return {};
}

std::optional<Card> BoardFixture::stored(const QString& cardID) const
{
    return await(database->fetchCard(cardID));
}

} // namespace plenko::test
