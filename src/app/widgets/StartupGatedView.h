#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

namespace plenko {

// A window's content over one model that start-up builds: the start-up placeholder while the model is
// absent, the view over it once it exists, and a new view when a retry builds a new model. Call
// refresh whenever the model may have changed.
class StartupGatedView final : public QWidget {
    Q_OBJECT

public:
    using Model = std::function<QObject*()>;
    using View = std::function<QWidget*(QObject& model)>;

    StartupGatedView(Model model, View view, QWidget* parent = nullptr);

    void refresh();
    // The placeholder or the view.
    QWidget* content() const { return shown; }
    bool showsPlaceholder() const { return placeholderShown; }

private:
    const Model model;
    const View view;
    QWidget* shown = nullptr;
    QPointer<QObject> shownModel;
    bool placeholderShown = false;
};

} // namespace plenko
