#pragma once

namespace kav {

// Registers the sales windows with the main window's form registry.
void registerSalesForms();

} // namespace kav
