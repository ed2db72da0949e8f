#pragma once

namespace kav {

// Registers every module window the main window can open. Called once at
// start; each module adds its windows here as they are built.
void registerForms();

}  // namespace kav
