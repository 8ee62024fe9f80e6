#pragma once

#include "card_detail/CardDetailModel.h"
#include "card_detail/widgets/CardDetailView.h"
#include "support/BoardFixture.h"
#include "support/Printers.h"
#include "support/TimePrinters.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <functional>
#include <memory>

namespace plenko::test {

// A card detail view over the board fixture, in a shown and active window, with the fixture's fake
// workspace for opening and revealing files.
class DetailViewTest : public BoardFixture {
protected:
    void TearDown() override;

    // A detail model over the fixture's files and workspace.
    std::unique_ptr<CardDetailModel> makeDetail() const;
    // Loads the board and opens the view on the board's copy of the card, its detail loaded.
    CardDetailView& openView(const Card& card);
    // The board's copy of a card, as the last load left it.
    Card boardCard(const QString& cardID) const;
    // Hands the view the board's copy of its card again, as the window does after a load.
    void handBoardCard();

    // Runs the event loop until condition holds; false when it does not within a generous bound, which
    // only a failing test reaches.
    static bool eventually(const std::function<bool()>& condition);
    // Waits until the detail has no load running, and everything already sent to the database and the
    // board has ended.
    void settle();

    std::unique_ptr<CardDetailModel> detail; // the inspector's, outliving the view
    std::unique_ptr<QWidget> window;
    CardDetailView* view = nullptr;
};

} // namespace plenko::test
