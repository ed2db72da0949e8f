#pragma once

#include "../core/services_fixture.h"
#include "core/prompt.h"
#include "masterdata/partners/partner_editor.h"
#include "masterdata/partners/partner_kind.h"

namespace kavtest {

// A fresh account set with the administrator logged in, a scripted prompt and
// helpers that add parties the way the dialogs do.
class PartnerTest : public ServicesTest {
protected:
    kav::PartnerEditor editor(const kav::PartnerKind& kind)
    {
        kav::PartnerEditor e(s(), prompt, kind);
        e.setToday(QDate(2026, 3, 5));
        return e;
    }
    QString addCustomer(const QString& name, double amount = 0, const QString& type = QStringLiteral("1000"))
    {
        kav::PartnerInput in;
        in.name = name;
        in.amount = amount;
        in.typeCode = type;
        return editor(kav::customerKind()).add(in);
    }
    QString addSupplier(const QString& name, double amount = 0)
    {
        kav::PartnerInput in;
        in.name = name;
        in.amount = amount;
        return editor(kav::supplierKind()).add(in);
    }
    QString value(const QString& sql, const kav::Params& params = {}) { return db().value(sql, params); }

    kav::ScriptedPrompt prompt;
};

} // namespace kavtest
