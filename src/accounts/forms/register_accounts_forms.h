#pragma once

namespace kav {

// Registers the accounts and cash windows with the main window's form registry.
void registerAccountsForms();

} // namespace kav
