/*
 * Words each kind of tag failure for the user and adds the log detail that the wording lacks. Both
 * methods switch on kind and read just the fields that its factory filled in; the others hold
 * empty values or 0.
 */
#include "finder/FinderTagError.h"

#include "platform/ExtendedAttributes.h"

namespace plenko {

QString FinderTagError::description() const
{
    using Operation = ExtendedAttributeError::Operation;
    // There is no default case, so a compiler that checks enum switches can point out a kind added
    // without a text.
    switch (kind) {
    case Kind::tagContainsNewline:
        return QStringLiteral("a folder tag may not contain a newline: ") + quotedDebugForm(tag);
    case Kind::pathUnrepresentable:
        return QStringLiteral("could not form a filesystem path for ") + url.path();
    case Kind::writeFailed:
        // The attribute layer words a failed call the same way.
        return ExtendedAttributeError::fromErrorNumber(Operation::write, errorNumber).description();
    case Kind::readFailed:
        return ExtendedAttributeError::fromErrorNumber(Operation::read, errorNumber).description();
    case Kind::tagsUnreadable:
        return QStringLiteral("the folder tags could not be read, so they were left alone rather than overwritten");
    }
    Q_UNREACHABLE();
}

QString FinderTagError::technicalDetail() const
{
    switch (kind) {
    case Kind::writeFailed:
    case Kind::readFailed:
        return QStringLiteral("errno %1").arg(errorNumber);
    case Kind::pathUnrepresentable:
        return url.toString(QUrl::FullyEncoded);
    case Kind::tagContainsNewline:
    case Kind::tagsUnreadable:
        // The readable text already says everything for these two, so the detail stays empty.
        break;
    }
    return {};
}

QString FinderTagError::quotedDebugForm(const QString& text)
{
    QString quoted = QStringLiteral("\"");
    // Goes by code points rather than UTF-16 units, so a character outside the basic plane, such
    // as an emoji, is copied whole and not as two surrogates.
    for (const char32_t character : text.toUcs4()) {
        switch (character) {
        case U'\\':
            quoted += QStringLiteral("\\\\");
            break;
        case U'"':
            quoted += QStringLiteral("\\\"");
            break;
        case U'\n':
            quoted += QStringLiteral("\\n");
            break;
        case U'\r':
            quoted += QStringLiteral("\\r");
            break;
        case U'\t':
            quoted += QStringLiteral("\\t");
            break;
        case U'\0':
            quoted += QStringLiteral("\\0");
            break;
        default:
            if (character < 0x20 || character == 0x7F)
                quoted += QStringLiteral("\\u{%1}").arg(static_cast<uint>(character), 0, 16);
            else
                quoted += QString::fromUcs4(&character, 1);
        }
    }
    return quoted + QLatin1Char('"');
}

} // namespace plenko
