#include "core/Error.h"
#include "storage/ChecklistItem.h"
#include "storage/Database.h"
#include "storage/Schema.h"
#include "support/CardRows.h"
#include "support/DatabaseFixture.h"
#include "support/TempDir.h"

#include <QCoreApplication>
#include <QProcess>

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <map>
#include <string>

namespace plenko {
namespace {

// Two real processes doing the same thing to one database file at the same moment. Each is this test
// executable started again on the child test below, which runs one command a line from its standard
// input and answers each on a line of its own; a command written to both children at once starts them
// within microseconds of each other.
const char* const childVariable = "PLENKO_TEST_DATABASE_CHILD";
const QString answerPrefix = QStringLiteral("child: ");
constexpr int childTimeout = 60000; // milliseconds

// "open PATH": opens, configures and migrates the file as the application's start-up does, then writes.
// "add PATH ID": adds a not-started card through a Database kept open on the file.
// "item PATH CARD ID": adds a checklist item last on the card, through the same kept Database.
QString runCommand(const QString& line, std::map<QString, std::shared_ptr<Database>>& databases)
{
    const QStringList words = line.split(u' ');
    if (words.size() == 2 && words[0] == QStringLiteral("open")) {
        auto connection = SQLiteConnection::open(words[1], SQLiteConnection::Access::readWrite);
        connection->configure();
        Schema::migrate(*connection);
        connection->execute(QStringLiteral(
            "INSERT INTO projects SELECT name, name, '#2A78D6' FROM (SELECT hex(randomblob(16)) AS name)"));
        return QStringLiteral("ok ") + QString::number(*connection->scalarInt(QStringLiteral("PRAGMA user_version")));
    }
    const bool adds = words.size() == 3 && words[0] == QStringLiteral("add");
    const bool addsItem = words.size() == 4 && words[0] == QStringLiteral("item");
    if (adds || addsItem) {
        std::shared_ptr<Database>& database = databases[words[1]];
        if (!database) {
            auto connection = SQLiteConnection::open(words[1], SQLiteConnection::Access::readWrite);
            connection->configure();
            database = std::make_shared<Database>(std::move(connection), words[1], std::nullopt);
        }
        if (adds) {
            const double order
                = test::await(database->insertCardAtEnd(test::makeCard(words[2], CardStatus::notStarted)));
            return QStringLiteral("ok ") + QString::number(order);
        }
        ChecklistItem item;
        item.id = words[3];
        item.cardID = words[2];
        item.displayName = words[3];
        const double order = test::await(database->insertChecklistItemAtEnd(item));
        return QStringLiteral("ok ") + QString::number(order);
    }
    return QStringLiteral("unknown command");
}

TEST(DatabaseChild, RunsTheCommandsOfItsParent)
{
    if (!qEnvironmentVariableIsSet(childVariable))
        return;
    std::map<QString, std::shared_ptr<Database>> databases;
    std::cout << answerPrefix.toStdString() << "ready" << std::endl;
    for (std::string line; std::getline(std::cin, line);) {
        QString answer;
        try {
            answer = runCommand(QString::fromStdString(line), databases);
        } catch (const Error& error) {
            answer = QStringLiteral("error ") + error.description();
        }
        std::cout << answerPrefix.toStdString() << answer.toStdString() << std::endl;
    }
}

class Child {
public:
    Child()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(childVariable), QStringLiteral("1"));
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QCoreApplication::applicationFilePath(),
            {QStringLiteral("--gtest_filter=DatabaseChild.RunsTheCommandsOfItsParent")});
    }
    ~Child()
    {
        process.closeWriteChannel();
        if (!process.waitForFinished(childTimeout))
            process.kill();
    }

    void send(const QString& command)
    {
        process.write(command.toUtf8() + '\n');
        process.waitForBytesWritten(childTimeout);
    }
    // The child's next answer; gtest's own lines on the same output are skipped.
    QString answer()
    {
        for (;;) {
            while (process.canReadLine()) {
                const QString line = QString::fromUtf8(process.readLine()).chopped(1);
                if (line.startsWith(answerPrefix))
                    return line.mid(answerPrefix.size());
            }
            if (!process.waitForReadyRead(childTimeout))
                return QStringLiteral("no answer");
        }
    }

    QProcess process;
};

class TwoProcessesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (Child& child : children)
            ASSERT_EQ(child.answer(), QStringLiteral("ready"));
    }
    // A file that both children have opened, and this process's own Database on it; none when they could
    // not open it.
    std::unique_ptr<Database> openShared()
    {
        if (both(QStringLiteral("open ") + shared).first.left(2) != QStringLiteral("ok"))
            return nullptr;
        auto connection = SQLiteConnection::open(shared, SQLiteConnection::Access::readWrite);
        connection->configure();
        return std::make_unique<Database>(std::move(connection), shared, std::nullopt);
    }
    // Both children run the command at the same moment; their answers.
    std::pair<QString, QString> both(const QString& command)
    {
        for (Child& child : children)
            child.send(command);
        return {children[0].answer(), children[1].answer()};
    }

    test::TempDir dir;
    const QString shared = dir.filePath(QStringLiteral("shared.sqlite"));
    Child children[2];
};

// Without their mends a quarter or more of the rounds fail: this many catch the race nearly always and
// still take well under a second.
constexpr int rounds = 60;

// The change to the WAL journal does not wait for the busy handler: the second of two processes creating
// one file at the same moment would fail at once with "database is locked".
TEST_F(TwoProcessesTest, BothOpenAndMigrateANewFileAtTheSameMoment)
{
    const QString ready = QStringLiteral("ok ") + QString::number(Schema::latestVersion());
    for (int round = 0; round < rounds; ++round) {
        const QString file = dir.filePath(QStringLiteral("new-%1.sqlite").arg(round));
        const auto [first, second] = both(QStringLiteral("open ") + file);
        ASSERT_EQ(first.toStdString(), ready.toStdString()) << "round " << round;
        ASSERT_EQ(second.toStdString(), ready.toStdString()) << "round " << round;
    }
}

// Two writers adding to one column at once give their cards orders of their own, and a card moved between
// the two lands there.
TEST_F(TwoProcessesTest, BothAddToOneColumnAndAMoveBetweenTheirCardsSucceeds)
{
    const std::unique_ptr<Database> database = openShared();
    ASSERT_TRUE(database);

    for (int round = 0; round < rounds; ++round) {
        const QString a = QStringLiteral("A%1").arg(round);
        const QString b = QStringLiteral("B%1").arg(round);
        for (Child& child : children)
            child.send(QStringLiteral("add ") + shared + u' ' + (&child == &children[0] ? a : b));
        const QString first = children[0].answer();
        const QString second = children[1].answer();
        ASSERT_TRUE(first.startsWith(QStringLiteral("ok "))) << first.toStdString();
        ASSERT_TRUE(second.startsWith(QStringLiteral("ok "))) << second.toStdString();
        ASSERT_NE(first, second) << "two cards of one order, round " << round;

        const QString moving = QStringLiteral("X%1").arg(round);
        test::await(database->insertCard(test::makeCard(moving, CardStatus::inProgress)));
        QList<Card> column;
        for (const Card& card : test::await(database->fetchCards())) {
            if (card.status == CardStatus::notStarted)
                column.append(card);
        }
        ASSERT_GE(column.size(), 2);
        const QString last = column.constLast().id;
        const QString beforeLast = column[column.size() - 2].id;
        ASSERT_TRUE((last == a && beforeLast == b) || (last == b && beforeLast == a)) << "round " << round;
        test::await(database->moveCard(moving, CardStatus::notStarted, column.size() - 1));

        QStringList ids;
        double previous = -std::numeric_limits<double>::infinity();
        for (const Card& card : test::await(database->fetchCards())) {
            if (card.status != CardStatus::notStarted)
                continue;
            ASSERT_TRUE(std::isfinite(card.sortOrder));
            ASSERT_LT(previous, card.sortOrder) << "round " << round << ", card " << card.id.toStdString();
            previous = card.sortOrder;
            ids.append(card.id);
        }
        ASSERT_EQ(ids.mid(ids.size() - 3), (QStringList {beforeLast, moving, last})) << "round " << round;
    }
}

// Two writers adding to one card's checklist at once give their items orders of their own.
TEST_F(TwoProcessesTest, BothAddToOneChecklistAndTheirItemsTakeOrdersOfTheirOwn)
{
    const std::unique_ptr<Database> database = openShared();
    ASSERT_TRUE(database);
    test::await(database->insertCard(test::makeCard(QStringLiteral("CARD"))));

    for (int round = 0; round < rounds; ++round) {
        for (Child& child : children) {
            const QString id = (&child == &children[0] ? QStringLiteral("A%1") : QStringLiteral("B%1")).arg(round);
            child.send(QStringLiteral("item ") + shared + QStringLiteral(" CARD ") + id);
        }
        const QString first = children[0].answer();
        const QString second = children[1].answer();
        ASSERT_TRUE(first.startsWith(QStringLiteral("ok "))) << first.toStdString();
        ASSERT_TRUE(second.startsWith(QStringLiteral("ok "))) << second.toStdString();
        ASSERT_NE(first, second) << "two items of one order, round " << round;
    }
    EXPECT_EQ(test::await(database->checklistItems(QStringLiteral("CARD"))).size(), 2 * rounds);
}

} // namespace
} // namespace plenko
