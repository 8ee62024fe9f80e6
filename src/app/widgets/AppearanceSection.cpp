/*
 * Builds the theme control and keeps it in step with the appearance setting. The numeric value of
 * a preference ties the parts together: it picks a segment's label and object name and serves as
 * its id in the button group. A click goes to the setting, and the setting's change signal comes
 * back to showPreference(), which checks the matching segment. The setting therefore holds the
 * choice, and a change made elsewhere reaches the control by the same path.
 */
#include "app/widgets/AppearanceSection.h"

#include "widgets/PlatformColors.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSignalBlocker>

#include <array>

namespace plenko {

using namespace Qt::StringLiterals;

namespace {

// One segment of the theme control: the three sit edge to edge, and the chosen one is filled with the
// accent colour, so that the choice reads in either appearance.
class Segment final : public QPushButton {
public:
    enum class Place { first, middle, last };

    Segment(const QString& text, Place place)
        : QPushButton(text)
        , place(place)
    {
        setCheckable(true);
        setMinimumWidth(64);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The half-pixel inset centres the one-pixel outline on whole pixels and keeps it inside
        // the widget: at a width of 64 the box runs from 0.5 to 63.5, and its left stroke covers 0
        // to 1.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        constexpr qreal radius = 5;
        QPainterPath shape;
        shape.addRoundedRect(box, radius, radius);
        // Square the corners that meet a neighbour.
        const auto square = [&](qreal left) {
            // A strip two radii wide, here 10, covers both rounded corners on its side. A middle
            // segment gets a strip on either side and ends up a plain rectangle.
            QPainterPath corner;
            corner.addRect(QRectF(left, box.top(), radius * 2, box.height()));
            shape = shape.united(corner);
        };
        if (place != Place::first)
            square(box.left());
        if (place != Place::last)
            square(box.right() - radius * 2);
        const QPalette& colours = palette();
        const QColor accent = platformColor(PlatformColor::accent, *this);
        QColor fill = isChecked() ? accent : colours.color(QPalette::Button);
        if (isDown())
            fill = fill.darker(115);
        painter.fillPath(shape, fill);
        painter.setPen(QPen(isChecked() ? accent.darker(120) : colours.color(QPalette::Mid), 1));
        painter.drawPath(shape);
        // The ring only once the keyboard has moved the focus, as the style's own buttons do.
        if (hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange)) {
            painter.setPen(QPen(accent, 1.5));
            painter.drawPath(shape);
        }
        painter.setPen(isChecked() ? colours.color(QPalette::HighlightedText) : colours.color(QPalette::ButtonText));
        painter.drawText(rect(), Qt::AlignCenter, text());
    }

private:
    const Place place;
};

} // namespace

AppearanceSection::AppearanceSection(AppearanceSetting& appearance, QWidget* parent)
    : FormSection(tr("Appearance"), parent)
    , setting(appearance)
{
    buttons = new QButtonGroup(this);
    buttons->setExclusive(true);
    const std::array<QString, 3> labels {tr("System"), tr("Light"), tr("Dark")};
    const std::array<QString, 3> names {u"themeSystem"_s, u"themeLight"_s, u"themeDark"_s};
    auto* control = new QWidget;
    auto* segments = new QHBoxLayout(control);
    segments->setContentsMargins(0, 0, 0, 0);
    segments->setSpacing(0);
    for (const AppearancePreference preference : AppearanceSetting::allPreferences) {
        // Labels, names and ids rely on the preferences being numbered 0, 1, 2 as System, Light,
        // Dark. The click handler also indexes allPreferences by id, so that array has to keep the
        // same order.
        const auto index = static_cast<size_t>(preference);
        auto* segment = new Segment(labels[index],
            index == 0                       ? Segment::Place::first
                : index + 1 == labels.size() ? Segment::Place::last
                                             : Segment::Place::middle);
        segment->setObjectName(names[index]);
        buttons->addButton(segment, static_cast<int>(index));
        segments->addWidget(segment);
    }
    addLabelledRow(tr("Theme"), control);

    addCaptionRow(
        tr("The board's colours are declared for both appearances rather than inverted, so cards sit lighter than the "
           "column behind them in dark and darker in light. Switching here changes Plenko only, not the rest of the "
           "system."));

    // idClicked comes from clicks and not from setChecked(), so showing a preference never writes
    // it back.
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
    // Silences the group's own signals while the check moves. The group still unchecks the
    // previous segment, since exclusivity does not depend on them.
    const QSignalBlocker blocker(buttons);
    button(setting.preference())->setChecked(true);
}

} // namespace plenko
