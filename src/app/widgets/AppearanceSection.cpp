#include "app/widgets/AppearanceSection.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

#include <array>

namespace plenko {

using namespace Qt::StringLiterals;

AppearanceSection::AppearanceSection(AppearanceSetting& appearance, QWidget* parent)
    : FormSection(tr("Appearance"), parent)
    , setting(appearance)
{
    auto* theme = new QWidget;
    auto* row = new QHBoxLayout(theme);
    setRowMargins(*row);
    auto* label = new QLabel(tr("Theme"));
    label->setTextFormat(Qt::PlainText);
    row->addWidget(label);
    row->addStretch();
    buttons = new QButtonGroup(this);
    buttons->setExclusive(true);
    const std::array<QString, 3> labels {tr("System"), tr("Light"), tr("Dark")};
    const std::array<QString, 3> names {u"themeSystem"_s, u"themeLight"_s, u"themeDark"_s};
    auto* segments = new QHBoxLayout;
    segments->setSpacing(0);
    for (const AppearancePreference preference : AppearanceSetting::allPreferences) {
        const auto index = static_cast<size_t>(preference);
        auto* segment = new QPushButton(labels[index]);
        segment->setObjectName(names[index]);
        segment->setCheckable(true);
        segment->setMinimumWidth(64);
        buttons->addButton(segment, static_cast<int>(index));
        segments->addWidget(segment);
    }
    row->addLayout(segments);
    addRow(theme);

    auto* caption = new QWidget;
    auto* captionRow = new QVBoxLayout(caption);
    setRowMargins(*captionRow);
    captionRow->addWidget(makeCaption(
        tr("The board's colours are declared for both appearances rather than inverted, so cards sit lighter than the "
           "column behind them in dark and darker in light. Switching here changes Plenko only, not the rest of the "
           "system.")));
    addRow(caption);

    connect(buttons, &QButtonGroup::idClicked, this,
        [this](int id) { setting.setPreference(AppearanceSetting::allPreferences.at(static_cast<size_t>(id))); });
    connect(&setting, &AppearanceSetting::preferenceChanged, this, &AppearanceSection::showPreference);
    showPreference();
}

QAbstractButton* AppearanceSection::button(AppearancePreference preference) const
{
    return buttons->button(static_cast<int>(preference));
}

void AppearanceSection::showPreference()
{
    const QSignalBlocker blocker(buttons);
    button(setting.preference())->setChecked(true);
}

} // namespace plenko
