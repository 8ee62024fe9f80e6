/*
 * Lays out a form of fixed width whose last section depends on the board: the file manager's
 * section while there is one, a placeholder otherwise. A change of board swaps that section, and
 * both the swap and later layout changes end in fitHeight, which pins the height to what the rows
 * need.
 */
#include "app/widgets/SettingsView.h"

#include "app/AppModel.h"
#include "app/widgets/AppearanceSection.h"
#include "app/widgets/FinderSection.h"
#include "app/widgets/FocusSection.h"
#include "app/widgets/StartupPlaceholder.h"
#include "widgets/ColouredLabel.h"

#include <QEvent>
#include <QVBoxLayout>

namespace plenko {

using namespace Qt::StringLiterals;

SettingsView::SettingsView(
    AppModel& appModel, AppearanceSetting& appearanceSetting, FinderIntegrationPlatform platform, QWidget* parent)
    : QWidget(parent)
    , app(appModel)
    , finderPlatform(std::move(platform))
{
    setObjectName(u"settingsView"_s);
    setFixedWidth(formWidth);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(18);
    appearance = new AppearanceSection(appearanceSetting);
    layout->addWidget(appearance);
    // The focus model is dereferenced at once, so it must exist before this view is built, unlike
    // the board.
    focus = new FocusSection(*app.focus());
    layout->addWidget(focus);
    connect(&app, &AppModel::boardChanged, this, &SettingsView::showFinderSection);
    showFinderSection();
}

SettingsView::~SettingsView() = default;

void SettingsView::showFinderSection()
{
    // On the first call both section pointers are null, so the early return is not taken and a
    // section is built with or without a board.
    BoardModel* board = app.board();
    // The section holds its board's mirror: a retry's new board gets a new section.
    if ((board ? finder != nullptr : waiting != nullptr) && shownBoard == board)
        return;
    // At most one of the two exists. Both are nulled because the accessors and the early return
    // above read them.
    delete finder;
    finder = nullptr;
    delete waiting;
    waiting = nullptr;
    shownBoard = board;
    if (board) {
        finder = new FinderSection(*board, finderPlatform);
        layout()->addWidget(finder);
    } else {
        waiting = new FormSection;
        waiting->setObjectName(u"startupPlaceholder"_s);
        auto* row = new QWidget;
        auto* rowLayout = new QVBoxLayout(row);
        setRowMargins(*rowLayout);
        auto* text = new ColouredLabel(PlatformColor::secondaryText, startupPlaceholderText());
        text->setObjectName(u"placeholderText"_s);
        rowLayout->addWidget(text);
        waiting->addRow(row);
        layout()->addWidget(waiting);
    }
    fitHeight();
}

// A layout request or polishing can change the height the rows need. The event is only observed
// here, and the base class's answer is passed on.
bool SettingsView::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Polish)
        fitHeight();
    return handled;
}

void SettingsView::fitHeight()
{
    // Wrapped captions make the height follow the width, which is fixed.
    const int height = layout()->hasHeightForWidth() ? layout()->heightForWidth(formWidth) : sizeHint().height();
    // A fixed height sets both bounds, so both are compared, and a height already in place is not
    // set again.
    if (height > 0 && (minimumHeight() != height || maximumHeight() != height))
        setFixedHeight(height);
}

} // namespace plenko
