/*
 * Writes test files below the temporary folder, making the parent folders first because opening a
 * file does not create them.
 */
#include "support/TempDir.h"

#include <QFile>
#include <QFileInfo>

namespace plenko::test {

QString TempDir::writeFile(const QString& relative, const QByteArray& contents) const
{
    const QString file = dir.filePath(relative);
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile out(file);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly)) << file.toStdString();
    out.write(contents);
    return file;
}

} // namespace plenko::test
