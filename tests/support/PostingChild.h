#pragma once

#include <QProcess>
#include <QString>

namespace plenko::test {

// A notification posted by another process: the running test executable started again, filtered to a
// child test whose body calls postIfChild(). Outside such a run the child test does nothing.
class PostingChild {
public:
    // In the child test's body: posts the name it was given and checks that the post went out.
    static void postIfChild();

    // Starts the child test (a gtest filter) that posts name in the notification folder directory.
    void start(const QString& childTest, const QString& directory, const QString& name);

    QProcess process;
};

} // namespace plenko::test
