#pragma once

namespace kav {

// Registers the purchase windows with the main window's form registry.
void registerPurchaseForms();

} // namespace kav
