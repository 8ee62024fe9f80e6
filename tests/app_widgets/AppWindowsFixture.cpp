/*
 * Builds the application model over fakes and a temporary folder for each window test, and takes
 * it apart afterwards. SetUp leaves the model unstarted, so a test can change the fakes first;
 * start() then configures the identifier and waits for the board. addCard and storedCard work
 * through the model's services, so they need a completed start.
 */
#include "app_widgets/AppWindowsFixture.h"

#include "board/BoardModel.h"
#include "board/BoardPlatform.h"
#include "storage/Database.h"
#include "storage/SecurityScopedBookmark.h"
#include "support/DatabaseFixture.h"

#include <QUuid>
#include <QtCore/qtestsupport_core.h>

namespace plenko::test {

void AppWindowsFixture::SetUp()
{
    fakes.locator->dataHome = dir.filePath(QStringLiteral("data"));
    setApplicationPalette(QPalette());
    application.setDelegate(&delegate);
    app = std::make_unique<AppModel>(platform());
    appearance = std::make_unique<AppearanceSetting>(defaults);
}

void AppWindowsFixture::TearDown()
{
    // The model was given the address of the application, so it goes first, while the application
    // still has its delegate.
    appearance.reset();
    app.reset();
    application.setDelegate(nullptr);
    setApplicationPalette(QPalette());
}

AppPlatform AppWindowsFixture::platform()
{
    BoardPlatform board = BoardPlatform::system(openPanel, std::make_shared<FakePasteboard>());
    board.workspace = workspace;
    board.attributes = attributes;
    board.preferences = groupPreferences;
    return AppPlatform {fakes.platform(), notifications, defaults, board, &application};
}

void AppWindowsFixture::configure()
{
    fakes.environment->values.insert(QStringLiteral("PLENKO_APP_GROUP"), QStringLiteral("test.group"));
}

void AppWindowsFixture::start()
{
    configure();
    await(app->start());
    ASSERT_EQ(app->startup(), AppModel::Startup::ready());
    ASSERT_TRUE(app->board());
}

bool AppWindowsFixture::waitForStartup(AppModel::Startup::Kind kind)
{
    // Runs the event loop while waiting. Ready counts once the board exists too, because tests use
    // it next; false means the time ran out.
    return QTest::qWaitFor(
        [&] { return app->startup().kind == kind && (kind != AppModel::Startup::Kind::ready || app->board()); },
        eventTimeout);
}

Card AppWindowsFixture::addCard(AppModel& model, const QString& name, CardStatus status)
{
    const QString folder = dir.makeFolder(QStringLiteral("folders/") + name);
    Card card;
    card.id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    card.bookmark = SecurityScopedBookmark::create(FilePlatform::system(), QUrl::fromLocalFile(folder));
    card.displayPath = folder;
    card.displayName = name;
    card.status = status;
    // The count puts the card last: with two cards loaded it gets 2.0. The reload below keeps the
    // next count right.
    card.sortOrder = static_cast<double>(model.board()->cards().size());
    await(model.services()->database->insertCard(card));
    await(model.board()->reload());
    return card;
}

std::optional<Card> AppWindowsFixture::storedCard(const QString& id) const
{
    return await(app->services()->database->fetchCard(id));
}

} // namespace plenko::test
