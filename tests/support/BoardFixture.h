#pragma once

#include "board/BoardModel.h"
#include "board/BoardPlatform.h"
#include "platform/JsonPreferenceSuite.h"
#include "storage/Card.h"
#include "storage/CardStatus.h"
#include "storage/ChecklistItem.h"
#include "storage/Project.h"
#include "storage/TimeSession.h"
#include "support/FakeDesktop.h"
#include "support/FakeExtendedAttributes.h"
#include "support/FakeFilePlatform.h"
#include "support/ManualTicker.h"
#include "support/ServicesFixture.h"
#include "time/FocusSettings.h"
#include "time/TimerModel.h"

#include <QString>
#include <QTimeZone>
#include <QUrl>

#include <memory>
#include <optional>

namespace plenko::test {

// A board over the fixture's migrated database, with the real file system below the test's folder (its
// own volume, with its trash inside), fake desktop services, in-memory Finder tags, the App Group suite in
// the test's folder, the fixture's clock, a fixed time zone and a timer driven by hand.
class BoardFixture : public ServicesFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // The platform the fixture's board is built over; a test may change it and build its own board.
    BoardPlatform boardPlatform();
    // Replaces the fixture's board by one over the given platform.
    void makeBoard(BoardPlatform platform);
    void makeBoard() { makeBoard(boardPlatform()); }

    // Makes the folder folders/<name>, bookmarks it and stores its card, placed after the cards stored
    // before it. The card is what the database holds.
    Card addCard(const QString& name, CardStatus status = CardStatus::notStarted);
    // Stores a project of that name, coloured "#2A78D6".
    Project addProject(const QString& name);
    // The folder a card made by addCard stands for.
    QString folderOf(const QString& name) const { return dir.filePath(QStringLiteral("folders/") + name); }
    QUrl urlOf(const QString& name) const { return QUrl::fromLocalFile(folderOf(name)); }

    // Writes a file into the folder of a card made by addCard.
    QString writeFile(const QString& cardName, const QString& file, const QByteArray& contents = {}) const
    {
        return dir.writeFile(QStringLiteral("folders/") + cardName + u'/' + file, contents);
    }
    // Bookmarks a file (written when absent) in the card's folder and stores it on the card's checklist.
    ChecklistItem addItem(const Card& card, const QString& file, double sortOrder, bool isDone = false);
    // Stores a session of the card, ended unless end is absent.
    TimeSession addSession(const Card& card, qint64 start, std::optional<qint64> end);

    // One complete load, awaited.
    void reload();
    // The board's card of that folder name, as the last load read it.
    Card current(const QString& name) const;
    // The card as stored; none when it is gone.
    std::optional<Card> stored(const QString& cardID) const;

    FakeFilePlatform files {dir.filePath(QStringLiteral("data/Trash"))};
    std::shared_ptr<FakeOpenPanel> openPanel = std::make_shared<FakeOpenPanel>();
    std::shared_ptr<FakeWorkspace> workspace = std::make_shared<FakeWorkspace>();
    std::shared_ptr<FakePasteboard> pasteboard = std::make_shared<FakePasteboard>();
    std::shared_ptr<FakeExtendedAttributes> attributes = std::make_shared<FakeExtendedAttributes>();
    std::shared_ptr<JsonPreferenceSuiteProvider> preferences
        = std::make_shared<JsonPreferenceSuiteProvider>(dir.filePath(QStringLiteral("config")));
    // The App Group suite the board's tag mirror reads its switch from.
    std::shared_ptr<PreferenceSuite> groupSuite;
    QTimeZone timeZone = QTimeZone::utc();

    std::shared_ptr<FocusSettings> focus;
    std::shared_ptr<ManualTicker::State> ticks;
    std::unique_ptr<TimerModel> timer;
    std::unique_ptr<BoardModel> model; // after the timer, so that it goes first

private:
    int cardsAdded = 0;
};

} // namespace plenko::test
