#pragma once

namespace kav {

// Registers the front-desk and repair windows with the main window's form registry.
void registerFrontdeskForms();

} // namespace kav
