/*
 * Stacks the title and the optional subtitle as labels and reads both texts back from them, with
 * no copies kept.
 */
#include "time/widgets/SectionHeading.h"

#include "widgets/ColouredLabel.h"
#include "widgets/TextStyle.h"

#include <QVBoxLayout>

namespace plenko {

SectionHeading::SectionHeading(const QString& title, const QString& subtitle, QWidget* parent)
    : QWidget(parent)
{
    auto* lines = new QVBoxLayout(this);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(2);
    titleLabel = new QLabel(this);
    // Left to detect the format, the label could take a title with tags in it for rich text.
    titleLabel->setTextFormat(Qt::PlainText);
    titleLabel->setText(title);
    titleLabel->setFont(textStyleFont(TextStyle::headline, QFont::DemiBold));
    lines->addWidget(titleLabel);
    // An empty subtitle gets no label, so no spacing is left under the title; subtitleLabel stays
    // null, which subtitle() turns into an empty string.
    if (!subtitle.isEmpty()) {
        subtitleLabel = new ColouredLabel(PlatformColor::secondaryText, subtitle, this);
        subtitleLabel->setFont(textStyleFont(TextStyle::caption));
        subtitleLabel->setWordWrap(true);
        lines->addWidget(subtitleLabel);
    }
}

QString SectionHeading::title() const
{
    return titleLabel->text();
}

QString SectionHeading::subtitle() const
{
    return subtitleLabel ? subtitleLabel->text() : QString();
}

} // namespace plenko
