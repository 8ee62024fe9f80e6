/*
 * Drives a RootView through its pages (starting, failed, board, install-location gate) and checks
 * the inspector that opens for the board's selected card. A test builds the view with root() and
 * shows it, which sets the start-up going; it then waits for the start-up state it needs before it
 * looks at the page. Without configure() the start-up fails, so a test that wants the board calls
 * it before showing the view or before trying again. Where a page, model or view has to go away,
 * the test holds it in a QPointer and checks that the pointer has become null.
 */
#include "app/widgets/RootView.h"
#include "app/widgets/CardInspector.h"
#include "app/widgets/InstallLocationGate.h"
#include "app/widgets/StartupFailureView.h"
#include "app_widgets/AppWindowsFixture.h"
#include "board/BoardModel.h"
#include "board/widgets/BoardView.h"
#include "card_detail/CardDetailModel.h"
#include "card_detail/widgets/CardDetailView.h"
#include "storage/AppGroupError.h"
#include "widgets/ContentUnavailableView.h"

#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QToolButton>
#include <QtCore/qtestsupport_core.h>

namespace plenko {
namespace {

using namespace Qt::StringLiterals;
using Page = RootView::Page;

class RootViewTest : public test::AppWindowsFixture {
protected:
    // The caller owns the view. It is built on what app and appearance hold at this moment, so a
    // test that wants another AppearanceSetting has to replace it before calling.
    std::unique_ptr<RootView> root(InstallLocation::Verdict verdict = InstallLocation::Verdict::ok)
    {
        BoardViewServices views;
        views.confirmations = confirmations;
        return std::make_unique<RootView>(
            *app, *appearance, application, verdict, RootView::Services {workspace, views});
    }

    // Searches the current page only. A label that is not there gives an empty string, so the
    // comparison in the test fails with a readable message instead of a null dereference.
    static QString label(const RootView& view, const QString& name)
    {
        const auto* found = view.content()->findChild<QLabel*>(name);
        return found ? found->text() : QString();
    }
};

TEST_F(RootViewTest, ShowingStartsUpAndTryAgainReachesTheBoardOnceTheCauseIsFixed)
{
    // Stored before the AppearanceSetting is made anew from defaults, so that the setting is dark
    // from its beginning. The application palette is then reset, so the dark window colour checked
    // below can only come from show().
    defaults->setValue(AppearanceSetting::preferenceKey(), u"dark"_s);
    appearance = std::make_unique<AppearanceSetting>(defaults);
    test::setApplicationPalette(QPalette());
    const auto view = root();
    EXPECT_EQ(view->page(), Page::starting);
    EXPECT_EQ(label(*view, u"progressLabel"_s), u"Opening the shared database…"_s);
    EXPECT_EQ(view->content()->minimumSize(), QSize(900, 460));

    view->show();
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), AppearanceSetting::darkPalette().color(QPalette::Window))
        << "showing applies the appearance";
    // Nothing has called configure() yet, so this first start-up ends in failure, with the
    // identifierNotConfigured error whose text is compared below.
    ASSERT_TRUE(waitForStartup(AppModel::Startup::Kind::failed));
    ASSERT_EQ(view->page(), Page::failed);
    auto* failure = qobject_cast<StartupFailureView*>(view->content());
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->page()->title(), u"Plenko could not start"_s);
    EXPECT_EQ(failure->page()->symbol(), u"exclamationmark.triangle"_s);
    EXPECT_EQ(failure->message(), AppGroupError::identifierNotConfigured().description());
    const auto* message = failure->findChild<QLabel*>(u"description"_s);
    EXPECT_TRUE(message->textInteractionFlags().testFlag(Qt::TextSelectableByMouse)) << "the text can be copied";
    EXPECT_EQ(failure->minimumSize(), QSize(900, 460));

    // The cause is put right between the two attempts; without this the retry would fail in the
    // same way.
    configure();
    failure->retryButton()->click();
    // Read straight after the click with no wait in between, so the page has to change within the
    // click itself and not when the start-up gets further.
    EXPECT_EQ(view->page(), Page::starting) << "starting again at once";
    ASSERT_TRUE(waitForStartup(AppModel::Startup::Kind::ready));
    ASSERT_EQ(view->page(), Page::board);
    ASSERT_TRUE(view->boardView());
    EXPECT_EQ(view->boardView()->model(), app->board());
    EXPECT_EQ(view->boardView()->minimumSize(), QSize(940, 500));
    // At least 940, not exactly: the window may need more than the board's own minimum width, but
    // never less.
    EXPECT_GE(view->minimumSizeHint().width(), 940);
    EXPECT_FALSE(view->inspector()->isVisible()) << "no selection, no inspector";

    // Hidden and shown again: the start-up task runs again and returns at once.
    view->hide();
    view->show();
    EXPECT_EQ(view->page(), Page::board);
}

TEST_F(RootViewTest, TheGateTakesTheWholeWindowWhileStartUpGoesOnBehindIt)
{
    configure();
    // With a verdict other than ok the gate is the page from construction on, before the view is
    // shown.
    const auto view = root(InstallLocation::Verdict::readOnlyVolume);
    ASSERT_EQ(view->page(), Page::gate);
    const auto* gate = qobject_cast<InstallLocationGate*>(view->content());
    ASSERT_TRUE(gate);
    EXPECT_EQ(gate->verdict(), InstallLocation::Verdict::readOnlyVolume);
    EXPECT_EQ(gate->minimumSize(), QSize(900, 460));
    const auto* page = gate->findChild<ContentUnavailableView*>();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->symbol(), u"arrow.down.app"_s);
    EXPECT_EQ(page->title(), InstallLocation::title(InstallLocation::Verdict::readOnlyVolume));
    view->show();
    // Start-up has to reach ready first. Only then does the next check show that the finished
    // start-up did not replace the gate with the board.
    EXPECT_TRUE(waitForStartup(AppModel::Startup::Kind::ready));
    EXPECT_EQ(view->page(), Page::gate) << "the gate stays for the whole run";

    auto* reveal = gate->findChild<QPushButton*>(u"reveal"_s);
    auto* quit = gate->findChild<QPushButton*>(u"quit"_s);
    ASSERT_TRUE(reveal && quit);
    EXPECT_EQ(reveal->text(), u"Reveal in File Manager"_s);
    EXPECT_EQ(quit->text(), u"Quit Plenko"_s);
    EXPECT_TRUE(quit->isDefault());
    reveal->click();
    // The outer list has one entry per request and the inner one the URLs of that request: one
    // click, one request, one URL.
    EXPECT_EQ(workspace->revealed, (QList<QList<QUrl>> {{QUrl::fromLocalFile(InstallLocation::revealPath())}}));
    quit->click();
    EXPECT_EQ(quits, 1);
}

TEST_F(RootViewTest, TheInspectorFollowsTheSelectionWithAFreshDetailModelEachTimeItOpens)
{
    configure();
    const auto view = root();
    view->show();
    ASSERT_TRUE(waitForStartup(AppModel::Startup::Kind::ready));
    const Card alpha = addCard(*app, u"alpha"_s);
    const Card beta = addCard(*app, u"beta"_s);
    CardInspector* inspector = view->inspector();
    EXPECT_EQ(inspector->detailModel(), nullptr);

    app->board()->setSelectedCardID(alpha.id);
    EXPECT_TRUE(inspector->isVisible());
    // A QPointer becomes null when its object is destroyed. That is how the test sees further down
    // that closing the panel deleted the model; a raw pointer would dangle.
    QPointer<CardDetailModel> first = inspector->detailModel();
    ASSERT_TRUE(first);
    EXPECT_EQ(inspector->shownCard()->id, alpha.id);
    ASSERT_TRUE(inspector->detailView());
    EXPECT_EQ(&inspector->detailView()->detail(), first.data()) << "the card detail view shows the panel's model";
    const QPointer<CardDetailView> shownView = inspector->detailView();
    // The selected card is shown at once, but the detail model loads it asynchronously, so this
    // has to be waited for.
    EXPECT_TRUE(QTest::qWaitFor([&] { return first->card() && first->card()->id == alpha.id; }, eventTimeout))
        << "the detail loads the card";

    // Selecting another card while the panel is open goes through the same model and view; only
    // the card they show changes.
    app->board()->setSelectedCardID(beta.id);
    EXPECT_EQ(inspector->detailModel(), first.data()) << "the open panel keeps its model";
    EXPECT_EQ(inspector->shownCard()->id, beta.id);
    EXPECT_EQ(inspector->detailView(), shownView.data()) << "and its view";

    // The click clears the board's selection, which hides the panel and deletes its model and
    // view. No event loop runs before the checks, so the deletion has to be immediate; a pending
    // deleteLater() would leave both pointers set.
    inspector->closeButton()->click();
    EXPECT_EQ(app->board()->selectedCardID(), std::nullopt) << "closing clears the selection";
    EXPECT_FALSE(inspector->isVisible());
    EXPECT_TRUE(first.isNull()) << "and lets its model go";
    EXPECT_TRUE(shownView.isNull());

    app->board()->setSelectedCardID(alpha.id);
    ASSERT_TRUE(inspector->detailModel());
    EXPECT_TRUE(inspector->isVisible());
    // A selection no card matches keeps the panel open, empty.
    app->board()->setSelectedCardID(u"NO-SUCH-CARD"_s);
    // Whether the panel is open depends on there being a selected ID, not on a card that has it.
    EXPECT_TRUE(inspector->isVisible());
    EXPECT_EQ(inspector->shownCard(), std::nullopt);
}

TEST_F(RootViewTest, ARetryThatReplacesTheModelsReplacesTheBoardPage)
{
    configure();
    const auto view = root();
    view->show();
    ASSERT_TRUE(waitForStartup(AppModel::Startup::Kind::ready));
    const Card alpha = addCard(*app, u"alpha"_s);
    app->board()->setSelectedCardID(alpha.id);
    const QPointer<BoardView> old = view->boardView();

    // The task is not awaited here: the next check wants the old page gone as soon as retry()
    // returns, and waitForStartup then covers the rest of the start-up.
    app->retry();
    EXPECT_TRUE(old.isNull()) << "the page went with its board";
    ASSERT_TRUE(waitForStartup(AppModel::Startup::Kind::ready));
    ASSERT_TRUE(view->boardView());
    EXPECT_EQ(view->boardView()->model(), app->board());
    // The selection of alpha belonged to the replaced board. The new one starts without a
    // selection, so the inspector is closed.
    EXPECT_FALSE(view->inspector()->isVisible());
}

} // namespace
} // namespace plenko
