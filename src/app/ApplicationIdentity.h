#pragma once

namespace plenko {

class InstallLayout;

// Tells the desktop which application this is: the name of its desktop entry (the application identifier that
// Wayland compositors match windows with), and its icon from the icon theme, else from the installation's own
// folder, so that a copy installed into any prefix shows it.
void applyApplicationIdentity(const InstallLayout& layout);

} // namespace plenko
