#pragma once

namespace kav {

// Registers by name the shared document dialogs that take their input from
// the session's dialog slots: TF_User2, TF_Djbz, TF_Ckxlh, TF_PrinSele.
void registerDocumentForms();

} // namespace kav
