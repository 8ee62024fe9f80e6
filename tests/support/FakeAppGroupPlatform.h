/*
 * Stands in for the places an App Group's settings and folders are looked up, with plain public
 * fields as the answers. A test fills the fields, then hands platform() to the code under test;
 * nothing here touches the real system.
 */
#pragma once

#include "platform/Environment.h"
#include "platform/GroupContainerLocator.h"
#include "platform/InfoDictionary.h"
#include "platform/UserDatabase.h"
#include "storage/AppGroupContainer.h"

#include <QHash>

namespace plenko::test {

class FakeInfoDictionary final : public InfoDictionary {
public:
    QHash<QString, QVariant> values;
    std::optional<QVariant> object(const QString& key) const override
    {
        const auto it = values.constFind(key);
        // A missing key gives no value, which differs from a key stored with an invalid QVariant.
        return it == values.constEnd() ? std::nullopt : std::optional<QVariant>(*it);
    }
};

class FakeEnvironment final : public Environment {
public:
    QHash<QString, QString> values;
    std::optional<QString> value(const QString& name) const override
    {
        const auto it = values.constFind(name);
        // A variable set to an empty string still counts as set; only a missing one gives nothing.
        return it == values.constEnd() ? std::nullopt : std::optional<QString>(*it);
    }
};

class FakeGroupContainerLocator final : public GroupContainerLocator {
public:
    // The folder that holds the containers; empty to give none, as without a data location.
    QString dataHome;
    std::optional<QString> containerPath(const QString& identifier) const override
    {
        if (dataHome.isEmpty())
            return std::nullopt;
        // Only joins the two: "/data" and "test.group" give "/data/test.group". The folder is
        // neither created nor checked.
        return dataHome + u'/' + identifier;
    }
};

class FakeUserDatabase final : public UserDatabase {
public:
    // Empty until a test sets it, as for a user without a recorded home; the process's home is set
    // separately.
    std::optional<QString> recorded;
    QString processHome;
    std::optional<QString> recordedHomeDirectory() const override { return recorded; }
    QString processHomeDirectory() const override { return processHome; }
};

// Fakes for every source of the App Group, with handles to set them.
struct FakeAppGroupPlatform {
    std::shared_ptr<FakeInfoDictionary> info = std::make_shared<FakeInfoDictionary>();
    std::shared_ptr<FakeEnvironment> environment = std::make_shared<FakeEnvironment>();
    std::shared_ptr<FakeGroupContainerLocator> locator = std::make_shared<FakeGroupContainerLocator>();
    std::shared_ptr<FakeUserDatabase> users = std::make_shared<FakeUserDatabase>();

    // Hands over the same fakes, not copies, so values set after this call still reach the code
    // that uses the platform.
    AppGroupPlatform platform() const { return AppGroupPlatform {info, environment, locator, users}; }
};

} // namespace plenko::test
