/*
 * Registers the accounts windows under their form names; where several names share one window
 * class, the factory passes in the kind object that sets them apart.
 */
#include "accounts/forms/register_accounts_forms.h"

#include "accounts/forms/account_doc_list.h"
#include "accounts/forms/dept.h"
#include "accounts/forms/fyjsr.h"
#include "accounts/forms/party_statement_form.h"
#include "accounts/forms/xjyh.h"
#include "widgets/form_registry.h"

namespace kav {

void registerAccountsForms()
{
    registerForm<TF_Dept>(QStringLiteral("TF_Dept"));
    registerForm<TF_Xjyh>(QStringLiteral("TF_Xjyh"));
    registerForm<TF_Fyjsr>(QStringLiteral("TF_Fyjsr"));
    // One list window for the four kinds of account documents, one statement
    // window for both sides.
    const std::pair<const char*, const AccountDocKind* (*)()> lists[] = {
        { "TF_Yskdj", [] { return &receivableKind(); } },
        { "TF_Yfkdj", [] { return &payableKind(); } },
        { "TF_Ysksk", [] { return &receiptKind(); } },
        { "TF_Yfkfk", [] { return &paymentKind(); } },
    };
    // The kind accessor runs once, at registration, and the factory keeps the resulting address,
    // so the kind object must outlive the registry entry.
    for (const auto& [name, kind] : lists) {
        const AccountDocKind* k = kind();
        const QString formName = QString::fromUtf8(name);
        registerForm(formName, [k, formName](const FormContext& c) -> QDialog* {
            auto* w = new AccountDocList(c.session, *k, c.parent, c.prompt);
            // One class serves four names, so each window is given the name it was registered
            // under.
            w->setObjectName(formName);
            return w;
        });
    }
    // k is captured by value because the loop variable is gone by the time a factory runs.
    for (const StatementKind* k : { &receivableStatement(), &payableStatement() })
        registerForm(k->formName, [k](const FormContext& c) -> QDialog* {
            return new PartyStatementForm(c.session, *k, c.parent, c.prompt);
        });
}

} // namespace kav
