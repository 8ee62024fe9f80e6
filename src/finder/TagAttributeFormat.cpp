/*
 * Pairs each tag attribute's name with the functions that read and write it, as one constant per
 * format, built on first use and shared by reference afterwards.
 */
#include "finder/TagAttributeFormat.h"

#include "platform/FinderTagList.h"
#include "platform/XdgTagList.h"

namespace plenko {

const TagAttributeFormat& TagAttributeFormat::finder()
{
    static const TagAttributeFormat format {
        QByteArray(finderTagAttributeName), decodeFinderTagList, encodeFinderTagList, finderTagName};
    return format;
}

const TagAttributeFormat& TagAttributeFormat::xdg()
{
    static const TagAttributeFormat format {
        QByteArray(xdgTagAttributeName), decodeXdgTagList, encodeXdgTagList, xdgTagName};
    return format;
}

} // namespace plenko
