#pragma once

namespace kav {

// Registers the stock document windows with the main window's form registry.
void registerStockForms();

} // namespace kav
