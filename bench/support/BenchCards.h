#pragma once

#include "board/BoardPlatform.h"
#include "platform/ExtendedAttributes.h"
#include "platform/JsonPreferenceSuite.h"
#include "storage/Card.h"
#include "storage/CardStatus.h"
#include "storage/Database.h"
#include "storage/SecurityScopedBookmark.h"

#include <QDir>
#include <QList>
#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <memory>

namespace plenko::bench {

// A board's platform as the application has it, with its preferences in the folder.
inline BoardPlatform boardPlatform(const QString& folder)
{
    BoardPlatform platform;
    platform.files = FilePlatform::system();
    platform.preferences
        = std::make_shared<JsonPreferenceSuiteProvider>(QDir(folder).filePath(QStringLiteral("config")));
    platform.attributes = std::make_shared<LinuxExtendedAttributes>();
    return platform;
}

// Stores count cards in one transaction, each the folder "Folder <i>" made in folders and bookmarked
// there, over the four statuses in turn; returns the folders' paths.
inline QList<QString> storeFolderCards(Database& database, const FilePlatform& files, const QString& folders, int count)
{
    auto begin = [](SQLiteConnection& c) { c.execute(QStringLiteral("BEGIN IMMEDIATE")); };
    QCoro::waitFor(database.run(std::move(begin)));
    QDir().mkpath(folders);
    QList<QString> paths;
    for (int i = 0; i < count; ++i) {
        const QString folder = QDir(folders).filePath(QStringLiteral("Folder %1").arg(i));
        QDir().mkdir(folder);
        Card card;
        card.id = QStringLiteral("CARD-%1").arg(i, 5, 10, QLatin1Char('0'));
        card.bookmark = SecurityScopedBookmark::create(files, QUrl::fromLocalFile(folder));
        card.displayPath = folder;
        card.displayName = QStringLiteral("Folder %1").arg(i);
        card.status = allCases<CardStatus>()[i % 4];
        card.sortOrder = i / 4;
        QCoro::waitFor(database.insertCard(card));
        paths.append(folder);
    }
    auto commit = [](SQLiteConnection& c) { c.execute(QStringLiteral("COMMIT")); };
    QCoro::waitFor(database.run(std::move(commit)));
    return paths;
}

} // namespace plenko::bench
