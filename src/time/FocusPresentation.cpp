#include "time/FocusPresentation.h"

namespace plenko {

FocusPresentation FocusPresentation::applying(const Event& event) const
{
    switch (event.kind()) {
    case Event::Kind::sessionStarted:
        return running(*event.session());
    case Event::Kind::ratingRaised:
        return rating(*event.session());
    case Event::Kind::sessionAdopted:
        // Adoption happens at start-up, where nothing is presented yet; it never raises a presentation.
        return *this;
    case Event::Kind::ratingResolved:
        // Only the rating of the named session closes.
        if (presentationKind == Kind::rating && presented->id == *event.sessionID())
            return hidden();
        return *this;
    case Event::Kind::sessionEndedSilently:
        return hidden();
    }
    return *this;
}

} // namespace plenko
