#pragma once

#include "masterdata/partners/forms/partner_dialog.h"
#include "masterdata/partners/partner_kind.h"

namespace kav {

// "增加客户". A saved customer leaves "xs9" in callerMode for the sales
// windows, and its code in savedCode().
class TF_Khgl_Add : public PartnerDialog {
    Q_OBJECT
public:
    TF_Khgl_Add(Session& session, QWidget* parent = nullptr, Prompt* prompt = nullptr)
        : PartnerDialog(session, parent, prompt, customerKind(), {})
    { }
};

// "修改客户" on the customer with the code `code` (the opener's current row).
class TF_Khgl_Modi : public PartnerDialog {
    Q_OBJECT
public:
    TF_Khgl_Modi(Session& session, const QString& code, QWidget* parent = nullptr, Prompt* prompt = nullptr)
        : PartnerDialog(session, parent, prompt, customerKind(), code)
    { }
};

} // namespace kav
