/*
 * Turns a caught exception into text by rethrowing it and letting the handlers, tried in order,
 * pick the wording. The pointer must hold an exception, since rethrowing a null one is undefined.
 */
#include "core/Error.h"

namespace plenko {

QString describe(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const Error& e) {
        return e.description();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

QString describeForLog(const std::exception_ptr& error)
{
    QString detail;
    try {
        std::rethrow_exception(error);
    } catch (const Error& e) {
        detail = e.technicalDetail();
    } catch (...) {
    }
    const QString text = describe(error);
    // Only an Error supplies a detail, giving "text [detail]"; otherwise the text stands alone.
    return detail.isEmpty() ? text : text + QStringLiteral(" [") + detail + u']';
}

} // namespace plenko
