/*
 * Builds the page's text styles through viewFont, which takes a size and optionally a weight.
 */
#include "time/widgets/AnalyticsFonts.h"

#include "board_views/ViewFont.h"

namespace plenko::analytics {

QFont headlineFont()
{
    return viewFont(13, QFont::DemiBold);
}

QFont bodyFont()
{
    return viewFont(13);
}

QFont captionFont()
{
    return viewFont(10);
}

} // namespace plenko::analytics
