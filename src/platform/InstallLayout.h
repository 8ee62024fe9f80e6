#pragma once

#include <QString>

namespace plenko {

// Where the other files of this installation lie, found from the folder of the running executable: both
// executables side by side (bin/), the shared data beside it (../share). The same holds in the build folder,
// where the executables also sit side by side.
class InstallLayout {
public:
    explicit InstallLayout(QString executableDirectory);
    // Of the running executable, its links resolved.
    static InstallLayout ofThisProcess();

    const QString& executableDirectory() const { return directory; }
    QString badgeServiceExecutable() const;
    // The icon themes' folder of the installation (share/icons).
    QString iconDirectory() const;
    // The application's icon in it.
    QString applicationIconFile() const;

    static QString badgeServiceExecutableName() { return QStringLiteral("plenko-finder-sync"); }
    // The application's desktop entry and icon name.
    static QString applicationIdentifier() { return QStringLiteral("io.fennimark.Plenko"); }

private:
    QString directory;
};

} // namespace plenko
