#pragma once

namespace kav {

// Registers the system-settings windows (parameters, roles, operators,
// account sets, backup, data clearing, log) with the form registry.
void registerSettingsForms();

} // namespace kav
