#include "DetailViewFixture.h"

#include <QVBoxLayout>

namespace plenko::test {

void DetailViewTest::TearDown()
{
    window.reset();
    view = nullptr;
    detail.reset();
    BoardFixture::TearDown();
}

std::unique_ptr<CardDetailModel> DetailViewTest::makeDetail() const
{
    return std::make_unique<CardDetailModel>(services(), files.platform(), workspace);
}

CardDetailView& DetailViewTest::openView(const Card& card)
{
    reload();
    window.reset();
    detail = makeDetail();
    window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    view = new CardDetailView(*model, *detail, boardCard(card.id), window.get());
    layout->addWidget(view);
    window->resize(380, 900);
    window->show();
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    settle();
    return *view;
}

Card DetailViewTest::boardCard(const QString& cardID) const
{
    for (const Card& card : model->cards()) {
        if (card.id == cardID)
            return card;
    }
    ADD_FAILURE() << "the board has no card " << cardID.toStdString();
    return {};
}

void DetailViewTest::handBoardCard()
{
    view->setCard(boardCard(view->card().id));
}

bool DetailViewTest::eventually(const std::function<bool()>& condition)
{
    return QTest::qWaitFor(condition, 20000);
}

void DetailViewTest::settle()
{
    // The database runs its work in order: once a read sent now has come back, every write sent before
    // it has ended, and a board load queued now runs after the loads those writes queued.
    await(database->fetchCards());
    reload();
    if (view) {
        EXPECT_TRUE(eventually([this] { return !view->detail().isLoading(); }));
    }
    await(database->fetchCards());
    QCoreApplication::processEvents();
}

} // namespace plenko::test
