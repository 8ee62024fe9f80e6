#pragma once

#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace plenko::test {

// A temporary folder for one test, removed with it.
class TempDir {
public:
    TempDir() { EXPECT_TRUE(dir.isValid()); }

    QString path() const { return dir.path(); }
    QString filePath(const QString& name) const { return dir.filePath(name); }
    // Creates a sub-folder (and its parents) and returns its path.
    QString makeFolder(const QString& relative) const
    {
        const QString folder = dir.filePath(relative);
        QDir().mkpath(folder);
        return folder;
    }
    // Writes a file (creating its folder) and returns its path.
    QString writeFile(const QString& relative, const QByteArray& contents = {}) const;

private:
    QTemporaryDir dir;
};

} // namespace plenko::test
