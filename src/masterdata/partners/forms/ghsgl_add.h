#pragma once

#include "masterdata/partners/forms/partner_dialog.h"
#include "masterdata/partners/partner_kind.h"

namespace kav {

// "添加供货商"; the new supplier's code is in savedCode() after a save.
class TF_Ghsgl_Add : public PartnerDialog {
    Q_OBJECT
public:
    TF_Ghsgl_Add(Session& session, QWidget* parent = nullptr, Prompt* prompt = nullptr)
        : PartnerDialog(session, parent, prompt, supplierKind(), {})
    { }
};

// "修改供货商" on the supplier with the code `code` (the opener's current row).
class TF_Ghsgl_Modi : public PartnerDialog {
    Q_OBJECT
public:
    TF_Ghsgl_Modi(Session& session, const QString& code, QWidget* parent = nullptr, Prompt* prompt = nullptr)
        : PartnerDialog(session, parent, prompt, supplierKind(), code)
    { }
};

} // namespace kav
