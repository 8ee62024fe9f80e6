#pragma once

#include "board/BoardModel.h"
#include "support/BoardFixture.h"

#include <QtTest/QSignalSpy>

#include <memory>

namespace plenko::test {

// The fixture's board, with the loads it runs counted.
class BoardOperationTest : public BoardFixture {
protected:
    void SetUp() override
    {
        BoardFixture::SetUp();
        loads = std::make_unique<QSignalSpy>(model.get(), &BoardModel::isLoadingChanged);
    }

    // Loads that ran since the last call: each turns isLoading on and off again.
    int loadsRun()
    {
        const int count = static_cast<int>(loads->count()) / 2;
        loads->clear();
        return count;
    }

    std::unique_ptr<QSignalSpy> loads;
};

} // namespace plenko::test
