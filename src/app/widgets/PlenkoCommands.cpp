/*
 * Turns menu choices into calls on the board model, the timer model or the callbacks in
 * WindowActions. The constructor makes the actions and files them by enum value; addMenus only
 * places those same actions in a menu bar. State flows the other way: watchModels keeps the signal
 * connections on the board and timer the AppModel has now, and their signals run
 * updateEnabledStates, which reads the models afresh. The board is looked up when an action is
 * triggered rather than kept with it, since it can be absent or replaced.
 */
#include "app/widgets/PlenkoCommands.h"

#include "app/AppModel.h"
#include "time/TimerModel.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <tuple>

namespace plenko {

using namespace Qt::StringLiterals;

namespace {

QKeySequence keys(QKeyCombination combination)
{
    return QKeySequence(combination);
}

} // namespace

PlenkoCommands::PlenkoCommands(AppModel& appModel, WindowActions windowActions, QObject* parent)
    : QObject(parent)
    , app(appModel)
    , windows(std::move(windowActions))
{
    constexpr auto ctrl = Qt::ControlModifier;
    constexpr auto ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    constexpr auto ctrlAlt = Qt::ControlModifier | Qt::AltModifier;
    // Turns null when the AppModel is destroyed, so the lambdas that capture it then do nothing.
    const QPointer<AppModel> model(&app);

    QAction* add = makeAction(Command::addFolder, tr("Add Folder…"), u"addFolder"_s);
    add->setShortcut(keys(ctrl | Qt::Key_O));
    connect(add, &QAction::triggered, this, [model] {
        if (model && model->board())
            model->board()->chooseFoldersToAdd();
    });

    QAction* reveal = makeAction(Command::openInFileManager, tr("Open in File Manager"), u"openInFileManager"_s);
    reveal->setShortcut(keys(ctrl | Qt::Key_Return));
    connect(reveal, &QAction::triggered, this, [model] {
        BoardModel* board = model ? model->board() : nullptr;
        if (!board)
            return;
        // The card selected at the moment of the trigger; with none, nothing happens.
        if (const std::optional<Card> card = board->selectedCard())
            board->revealInFinder(*card);
    });

    QAction* settings = makeAction(Command::settings, tr("Settings…"), u"settings"_s);
    settings->setShortcut(keys(ctrl | Qt::Key_Comma));
    // Lets a platform with an application menu, such as macOS, move the item there.
    settings->setMenuRole(QAction::PreferencesRole);
    connect(settings, &QAction::triggered, this, [this] {
        // Calling an empty std::function throws, so a callback left unset makes the command do
        // nothing.
        if (windows.showSettings)
            windows.showSettings();
    });

    QAction* quit = makeAction(Command::quit, tr("Quit Plenko"), u"quit"_s);
    quit->setShortcut(keys(ctrl | Qt::Key_Q));
    quit->setMenuRole(QAction::QuitRole);
    connect(quit, &QAction::triggered, this, [this] {
        if (windows.quit)
            windows.quit();
    });

    QAction* reload = makeAction(Command::refresh, tr("Refresh"), u"refresh"_s);
    reload->setShortcut(keys(ctrl | Qt::Key_R));
    connect(reload, &QAction::triggered, this, [model] {
        if (model && model->board())
            model->board()->reload();
    });

    // "&&" shows one ampersand rather than marking the next letter.
    QAction* taxonomy = makeAction(Command::projectsAndTags, tr("Projects && Tags…"), u"projectsAndTags"_s);
    taxonomy->setShortcut(keys(ctrlShift | Qt::Key_P));
    connect(taxonomy, &QAction::triggered, this, [model] {
        if (model && model->board())
            model->board()->setManagingTaxonomy(true);
    });

    // Shift turns the digit and the full stop into other signs on most layouts, and the key event carries
    // the sign: "!" on US and German keyboards, ">" or ":" for the full stop. French keyboards need Shift
    // for the digit itself, which xkb matches through the key's unshifted "&".
    QAction* analytics = makeAction(Command::analytics, tr("Analytics"), u"analytics"_s);
    // The menu shows the first of the list, so Ctrl+Shift+1 has to stay in front.
    analytics->setShortcuts(
        {keys(ctrlShift | Qt::Key_1), keys(ctrlShift | Qt::Key_Exclam), keys(ctrlShift | Qt::Key_Ampersand)});
    connect(analytics, &QAction::triggered, this, [this] {
        if (windows.showAnalytics)
            windows.showAnalytics();
    });

    QAction* diagnostics = makeAction(Command::diagnostics, tr("Diagnostics"), u"diagnostics"_s);
    diagnostics->setShortcut(keys(ctrlShift | Qt::Key_D));
    connect(diagnostics, &QAction::triggered, this, [this] {
        if (windows.showDiagnostics)
            windows.showDiagnostics();
    });

    const std::array<std::tuple<Command, QString, QString, BoardModel::CardMove>, 4> moves {{
        {Command::moveToTop, tr("Move to Top"), u"moveToTop"_s, BoardModel::CardMove::top},
        {Command::moveUp, tr("Move Up"), u"moveUp"_s, BoardModel::CardMove::up},
        {Command::moveDown, tr("Move Down"), u"moveDown"_s, BoardModel::CardMove::down},
        {Command::moveToBottom, tr("Move to Bottom"), u"moveToBottom"_s, BoardModel::CardMove::bottom},
    }};
    for (const auto& [command, text, name, move] : moves) {
        QAction* item = makeAction(command, text, name);
        // The move is captured by value: the table is local to the constructor and gone when the
        // item is triggered.
        connect(item, &QAction::triggered, this, [this, move = move] { moveSelected(move); });
    }
    // The desktop may take these for switching workspaces; the menu items still work.
    action(Command::moveUp).setShortcut(keys(ctrlAlt | Qt::Key_Up));
    action(Command::moveDown).setShortcut(keys(ctrlAlt | Qt::Key_Down));

    for (const CardStatus status : EnumCases<CardStatus>::values) {
        auto* item = new QAction(title(status), this);
        item->setObjectName(u"status_"_s + rawValue(status));
        connect(item, &QAction::triggered, this, [this, status] { setSelectedStatus(status); });
        // The statuses' values must lie within the array's four slots, 0 to 3.
        statuses[static_cast<size_t>(status)] = item;
    }

    QAction* sort = makeAction(Command::sortByPriority, tr("Sort Columns by Priority"), u"sortByPriority"_s);
    sort->setCheckable(true);
    // Connected to triggered rather than toggled: the setChecked in updateEnabledStates emits only
    // toggled, so refreshing the mark does not write back to the board. Qt flips the mark before
    // it emits triggered, so without a board the update has to put it back to unchecked.
    connect(sort, &QAction::triggered, this, [this, model](bool on) {
        if (model && model->board())
            model->board()->setSortByPriority(on);
        else
            updateEnabledStates();
    });

    QAction* start = makeAction(Command::startTimer, tr("Start Timer on Selected Card"), u"startTimer"_s);
    start->setShortcut(keys(ctrlShift | Qt::Key_T));
    connect(start, &QAction::triggered, this, [model] {
        BoardModel* board = model ? model->board() : nullptr;
        if (!board)
            return;
        if (const std::optional<Card> card = board->selectedCard())
            board->timer().start(*card);
    });

    QAction* stop = makeAction(Command::stopTimer, tr("Stop Timer"), u"stopTimer"_s);
    stop->setShortcuts(
        {keys(ctrlShift | Qt::Key_Period), keys(ctrlShift | Qt::Key_Greater), keys(ctrlShift | Qt::Key_Colon)});
    // Goes through the AppModel's timer, not the board, so that stopping needs no selected card.
    connect(stop, &QAction::triggered, this, [model] {
        if (model && model->timer())
            model->timer()->stop(true);
    });

    connect(&app, &AppModel::boardChanged, this, &PlenkoCommands::watchModels);
    connect(&app, &AppModel::timerChanged, this, &PlenkoCommands::watchModels);
    // Has to come after the last makeAction: the update it ends with dereferences the actions, and
    // a slot not yet filled is null.
    watchModels();
}

PlenkoCommands::~PlenkoCommands() = default;

// The action is a child of this object, which owns it. The array's 15 slots match the 15 commands,
// from addFolder in slot 0 to stopTimer in slot 14, so a new command needs a larger array as well
// as a call here.
QAction* PlenkoCommands::makeAction(Command command, const QString& text, const QString& name)
{
    auto* item = new QAction(text, this);
    item->setObjectName(name);
    actions[static_cast<size_t>(command)] = item;
    return item;
}

QAction& PlenkoCommands::action(Command command) const
{
    return *actions[static_cast<size_t>(command)];
}

QAction& PlenkoCommands::statusAction(CardStatus status) const
{
    return *statuses[static_cast<size_t>(status)];
}

// The menu bar owns the menus and this object the actions, so a destroyed window takes its menus
// along and leaves the actions to the other windows.
void PlenkoCommands::addMenus(QMenuBar& menuBar)
{
    QMenu* file = menuBar.addMenu(tr("&File"));
    file->setObjectName(u"fileMenu"_s);
    file->addAction(&action(Command::addFolder));
    file->addAction(&action(Command::openInFileManager));
    file->addSeparator();
    file->addAction(&action(Command::settings));
    file->addSeparator();
    file->addAction(&action(Command::quit));

    QMenu* view = menuBar.addMenu(tr("&View"));
    view->setObjectName(u"viewMenu"_s);
    view->addAction(&action(Command::refresh));
    view->addSeparator();
    view->addAction(&action(Command::projectsAndTags));
    view->addSeparator();
    view->addAction(&action(Command::analytics));
    view->addAction(&action(Command::diagnostics));

    QMenu* card = menuBar.addMenu(tr("&Card"));
    card->setObjectName(u"cardMenu"_s);
    card->addAction(&action(Command::moveToTop));
    card->addAction(&action(Command::moveUp));
    card->addAction(&action(Command::moveDown));
    card->addAction(&action(Command::moveToBottom));
    card->addSeparator();
    QMenu* status = card->addMenu(tr("Status"));
    status->setObjectName(u"statusMenu"_s);
    for (QAction* item : statuses)
        status->addAction(item);
    // Submenus of destroyed windows have turned null; dropping them keeps the list from growing.
    statusMenus.removeAll(nullptr);
    statusMenus.append(status);
    card->addSeparator();
    card->addAction(&action(Command::sortByPriority));

    QMenu* timer = menuBar.addMenu(tr("&Timer"));
    timer->setObjectName(u"timerMenu"_s);
    timer->addAction(&action(Command::startTimer));
    timer->addAction(&action(Command::stopTimer));

    // A new submenu starts out enabled, so it is brought into line now rather than at the next
    // model signal.
    updateEnabledStates();
}

// Works on its own copy of the card, so the board may change its cards during the move. Sorting by
// priority is not checked here but through the action's enabled state, which a direct call does
// not pass.
void PlenkoCommands::moveSelected(BoardModel::CardMove move) const
{
    BoardModel* board = app.board();
    if (!board)
        return;
    if (const std::optional<Card> card = board->selectedCard())
        board->move(*card, move);
}

void PlenkoCommands::setSelectedStatus(CardStatus status) const
{
    BoardModel* board = app.board();
    if (!board)
        return;
    if (const std::optional<Card> card = board->selectedCard())
        board->setStatus(status, *card);
}

// Reached from both AppModel signals, so it compares first: connecting again to the same board
// would run the update twice for each later signal.
void PlenkoCommands::watchModels()
{
    if (watchedBoard != app.board()) {
        // For a board that was replaced but still lives; a destroyed one has cleared the pointer
        // and its connections itself.
        if (watchedBoard)
            disconnect(watchedBoard, nullptr, this, nullptr);
        watchedBoard = app.board();
        if (watchedBoard) {
            connect(watchedBoard, &BoardModel::selectedCardIDChanged, this, &PlenkoCommands::updateEnabledStates);
            connect(watchedBoard, &BoardModel::cardsChanged, this, &PlenkoCommands::updateEnabledStates);
            connect(watchedBoard, &BoardModel::sortByPriorityChanged, this, &PlenkoCommands::updateEnabledStates);
        }
    }
    if (watchedTimer != app.timer()) {
        if (watchedTimer)
            disconnect(watchedTimer, nullptr, this, nullptr);
        watchedTimer = app.timer();
        if (watchedTimer)
            connect(watchedTimer, &TimerModel::runningChanged, this, &PlenkoCommands::updateEnabledStates);
    }
    // New models do not announce the state they already have, so it is read here.
    updateEnabledStates();
}

// Sets the states from scratch on each call, so the order of the signals does not matter.
// Settings, Quit, Analytics and Diagnostics are left out, as they need no board.
void PlenkoCommands::updateEnabledStates()
{
    const BoardModel* board = app.board();
    const bool selected = board && board->selectedCard();
    // Cards cannot be moved by hand while priority sets the order. With a card selected and
    // sorting on, selected is true and canMove false: the status items work, the four moves do
    // not.
    const bool canMove = selected && !board->sortByPriority();
    const TimerModel* timer = app.timer();

    for (const Command command : {Command::addFolder, Command::refresh, Command::projectsAndTags})
        action(command).setEnabled(board);
    action(Command::openInFileManager).setEnabled(selected);
    action(Command::startTimer).setEnabled(selected);
    for (const Command command : {Command::moveToTop, Command::moveUp, Command::moveDown, Command::moveToBottom})
        action(command).setEnabled(canMove);
    // The items stand in a submenu that is disabled with them; disabling them too keeps a trigger from
    // elsewhere from acting.
    for (QAction* item : statuses)
        item->setEnabled(selected);
    for (const QPointer<QMenu>& menu : std::as_const(statusMenus)) {
        if (menu)
            menu->setEnabled(selected);
    }
    QAction& sort = action(Command::sortByPriority);
    sort.setEnabled(board);
    sort.setChecked(board && board->sortByPriority());
    action(Command::stopTimer).setEnabled(timer && timer->isRunning());
}

} // namespace plenko
