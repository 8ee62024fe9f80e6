#pragma once

#include "app/InstallLocation.h"

#include <QWidget>

#include <memory>

namespace plenko {

class DesktopApplication;
class Workspace;

// The page shown in place of the board window's content while the application runs from where it must
// not: it names the problem and offers to show the application in the file manager or to quit.
class InstallLocationGate final : public QWidget {
    Q_OBJECT

public:
    InstallLocationGate(InstallLocation::Verdict verdict, std::shared_ptr<Workspace> workspace,
        DesktopApplication& application, QWidget* parent = nullptr);

    InstallLocation::Verdict verdict() const { return shown; }

private:
    const InstallLocation::Verdict shown;
};

} // namespace plenko
