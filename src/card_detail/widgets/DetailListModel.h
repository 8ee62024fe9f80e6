#pragma once

#include "card_detail/CardDetailModel.h"
#include "widgets/KeyedListModel.h"

#include <QPointer>

namespace plenko {

// A keyed list over one list of the card detail. A load stores the detail's lists one after another, so
// while it runs the list waits and takes them once, when it has ended; a change made outside a load
// (a tick, a removal) is taken at once.
template <typename Row>
class DetailListModel : public KeyedListModel<Row> {
public:
    using Read = const QList<Row>& (CardDetailModel::*)() const;
    using Changed = void (CardDetailModel::*)();

    DetailListModel(CardDetailModel& detailModel, typename KeyedListModel<Row>::KeyOf key, Read read, Changed changed,
        QObject* parent)
        : KeyedListModel<Row>(key, parent)
        , detail(&detailModel)
        , rowsOf(read)
    {
        this->apply((detailModel.*read)());
        QObject::connect(&detailModel, changed, this, [this] { follow(); });
        QObject::connect(&detailModel, &CardDetailModel::isLoadingChanged, this, [this] {
            if (stale && detail && !detail->isLoading())
                follow();
        });
    }

protected:
    const QPointer<CardDetailModel> detail;

private:
    void follow()
    {
        if (!detail)
            return;
        if (detail->isLoading()) {
            stale = true;
            return;
        }
        stale = false;
        this->apply((detail.data()->*rowsOf)());
    }

    const Read rowsOf;
    bool stale = false;
};

} // namespace plenko
