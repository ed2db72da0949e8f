#pragma once

namespace kav {

// Registers the stock query and report windows with the main window's form registry.
void registerReportsForms();

} // namespace kav
