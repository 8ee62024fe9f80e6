/*
 * Stacks a check box and its caption, and leaves it to the owner to connect the box to a setting.
 */
#include "app/widgets/SettingsSwitch.h"

#include "app/widgets/FormSection.h"

#include <QCheckBox>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

namespace plenko {

SettingsSwitch::SettingsSwitch(const QString& title, const QString& caption, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    setRowMargins(*layout);
    layout->setSpacing(3);
    box = new QCheckBox(title);
    layout->addWidget(box);
    captionLabel = makeCaption(caption);
    // Under the title, not under the box.
    const int indent = style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, box)
        + style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, box);
    // With an indicator 13 pixels wide and a spacing of 6, the caption starts 19 pixels in.
    captionLabel->setContentsMargins(indent, 0, 0, 0);
    layout->addWidget(captionLabel);
}

} // namespace plenko
