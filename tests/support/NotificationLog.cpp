/*
 * Connects the notify signals of an object's properties to one slot, which works back from the
 * signal that fired to the property's name.
 */
#include "support/NotificationLog.h"

#include <QMetaMethod>
#include <QMetaProperty>

namespace plenko::test {

NotificationLog::NotificationLog(const QObject* observed)
{
    const QMetaObject* meta = observed->metaObject();
    const QMetaMethod slot = metaObject()->method(metaObject()->indexOfSlot("record()"));
    // Starting at propertyOffset() leaves out inherited properties, such as QObject's objectName.
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (property.hasNotifySignal())
            connect(observed, property.notifySignal(), this, slot);
    }
}

void NotificationLog::record()
{
    // sender() is null outside a signal's call, so record() must not be called directly.
    const QMetaObject* meta = sender()->metaObject();
    const int signal = senderSignalIndex();
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (property.hasNotifySignal() && property.notifySignalIndex() == signal) {
            recorded.append(QString::fromLatin1(property.name()));
            return;
        }
    }
}

} // namespace plenko::test
