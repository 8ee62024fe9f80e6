/*
 * Answers one key with a constant generated at build time, decoded from UTF-8, and every other key
 * with nothing.
 */
#include "platform/InfoDictionary.h"

#include "InfoDictionaryValues.h"

namespace plenko {

std::optional<QVariant> BundledInfoDictionary::object(const QString& key) const
{
    if (key == QStringLiteral("PlenkoAppGroupIdentifier"))
        return QVariant(QString::fromUtf8(generated::appGroupIdentifier));
    return std::nullopt;
}

} // namespace plenko
