/*
 * Sets up the application model for each test and takes it down in reverse. SetUp() fills in the
 * fakes before platform() gathers them into the model's platform, and installs the delegate before
 * the model exists. addCard() and storedCard() work through the model's services and board, so a
 * test has to call start() first.
 */
#include "app/StartedAppFixture.h"

#include "board/BoardModel.h"
#include "board/BoardPlatform.h"
#include "storage/Database.h"
#include "storage/SecurityScopedBookmark.h"
#include "support/ApplicationPalette.h"
#include "support/DatabaseFixture.h"

#include <QDir>
#include <QPalette>
#include <QUuid>

namespace plenko::test {

void StartedAppFixture::SetUp()
{
    fakes.info->values.insert(QStringLiteral("PlenkoAppGroupIdentifier"), QStringLiteral("test.group"));
    fakes.locator->dataHome = dir.filePath(QStringLiteral("data"));
    setApplicationPalette(QPalette());
    application.setDelegate(&delegate);
    app = std::make_unique<AppModel>(platform());
    appearance = std::make_unique<AppearanceSetting>(defaults);
}

void StartedAppFixture::TearDown()
{
    // The model was given the application's address, and goes while delegate and application are
    // still in place.
    appearance.reset();
    app.reset();
    application.setDelegate(nullptr);
    setApplicationPalette(QPalette());
}

AppPlatform StartedAppFixture::platform()
{
    BoardPlatform board = BoardPlatform::system(openPanel, std::make_shared<FakePasteboard>());
    board.workspace = workspace;
    board.attributes = attributes;
    board.preferences = groupPreferences;
    return AppPlatform {fakes.platform(), notifications, defaults, board, &application};
}

void StartedAppFixture::start()
{
    await(app->start());
    ASSERT_EQ(app->startup(), AppModel::Startup::ready());
    ASSERT_TRUE(app->board());
}

QString StartedAppFixture::databasePath() const
{
    return fakes.locator->dataHome + QStringLiteral("/test.group/Plenko.sqlite");
}

Card StartedAppFixture::addCard(const QString& name, CardStatus status)
{
    const QString folder = dir.makeFolder(QStringLiteral("folders/") + name);
    Card card;
    card.id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    card.bookmark = SecurityScopedBookmark::create(FilePlatform::system(), QUrl::fromLocalFile(folder));
    card.displayPath = folder;
    card.displayName = name;
    card.status = status;
    // Counts the cards of every column: with two cards on the board the new one gets 2, whatever
    // its status.
    card.sortOrder = app->board()->cards().size();
    await(app->services()->database->insertCard(card));
    // The insert goes straight to the database, so the board learns of the card by this reload.
    await(app->board()->reload());
    return card;
}

std::optional<Card> StartedAppFixture::storedCard(const QString& id) const
{
    return await(app->services()->database->fetchCard(id));
}

} // namespace plenko::test
