#pragma once

#include <QString>

namespace plenko {

class ContentUnavailableView;

// What a window shows until start-up has built the model it shows.
ContentUnavailableView* makeStartupPlaceholder();
// The same text alone, for menus and sections.
QString startupPlaceholderText();

} // namespace plenko
