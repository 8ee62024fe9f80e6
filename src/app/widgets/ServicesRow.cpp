/*
 * Builds a settings row from a title, two captions of guidance and a button that leads to the
 * keyboard shortcuts. The integration decides whether the button is shown and also answers its
 * click, so the row keeps no state beyond the button.
 */
#include "app/widgets/ServicesRow.h"

#include "app/widgets/FormSection.h"
#include "finder/FinderIntegration.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace plenko {

using namespace Qt::StringLiterals;

ServicesRow::ServicesRow(FinderIntegration& integration, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    setRowMargins(*layout);
    layout->setSpacing(6);
    auto* name = new QLabel(tr("Add to Plenko Board"));
    // Plain text keeps a translation from being read as markup.
    name->setTextFormat(Qt::PlainText);
    layout->addWidget(name);
    layout->addWidget(makeCaption(tr("Right-click a folder in the file manager and look under Actions or Scripts "
                                     "(Nemo lists it in the menu itself). It is usually there as soon as Plenko has "
                                     "been installed and launched once — try that before changing anything.")));
    layout->addWidget(makeCaption(tr("If it is missing, look in the file manager: Dolphin lists it under Configure "
                                     "Dolphin → Context Menu, where you tick it; GNOME Files shows it under Scripts "
                                     "once Plenko has been installed into ~/.local; Nemo shows it in its own menu. "
                                     "Your desktop provides no way to read whether it is ticked, so Plenko cannot "
                                     "show it here.")));
    shortcuts = new QPushButton(tr("Open Keyboard Shortcuts…"));
    shortcuts->setObjectName(u"openKeyboardShortcuts"_s);
    // Item 1 is the first caption, whose font the button borrows; a widget inserted before it
    // would shift the index.
    shortcuts->setFont(layout->itemAt(1)->widget()->font());
    // Asked once, at construction: a later change in availability does not show in this row.
    shortcuts->setVisible(integration.servicesSettingsAvailable());
    layout->addWidget(shortcuts, 0, Qt::AlignLeft);
    // The integration is the receiver, so Qt drops the connection when either side is destroyed.
    connect(shortcuts, &QPushButton::clicked, &integration, &FinderIntegration::openKeyboardShortcuts);
}

} // namespace plenko
