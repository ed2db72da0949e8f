#pragma once

#include "widgets/modal_dialog.h"

namespace kav {

// The partner windows are the program's common dialog.
using PartnerForm = ModalDialog;

} // namespace kav
