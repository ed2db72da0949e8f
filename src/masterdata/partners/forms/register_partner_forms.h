#pragma once

namespace kav {

// Registers the customer list TF_Khgl and the supplier list TF_Ghsgl with the
// form registry, so the main window's system panel can open them.
void registerPartnerForms();

} // namespace kav
