#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

namespace plenko::test {

// Records, in order, the name of each property of an object whose notify signal fires.
class NotificationLog final : public QObject {
    Q_OBJECT

public:
    explicit NotificationLog(const QObject* observed);

    const QStringList& names() const { return recorded; }
    int count(const QString& property) const { return recorded.count(property); }
    void clear() { recorded.clear(); }

private Q_SLOTS:
    void record();

private:
    QStringList recorded;
};

} // namespace plenko::test
