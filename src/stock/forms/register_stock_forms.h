#pragma once

namespace kav {

// Registers the stock windows with the main window's form registry.
void registerStockForms();

} // namespace kav
