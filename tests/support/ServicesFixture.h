#pragma once

#include "storage/PlenkoServices.h"
#include "support/DatabaseFixture.h"

namespace plenko::test {

// A services bundle over the fixture's migrated database: the container is the fixture's temporary
// folder, the notifier is the database's own (posting to the fake center) and the migration outcome is
// that of a new file.
class ServicesFixture : public DatabaseFixture {
protected:
    // Every copy shares the fixture's database.
    PlenkoServices services() const;
};

} // namespace plenko::test
