#pragma once

#include "masterdata/imports/forms/import_mapped_form.h"
#include "masterdata/imports/import_partners.h"

namespace kav {

// The customer and supplier imports: page one maps the sheet's columns, page
// two lists the rows to import. One window told which kind of party it makes.
class PartnerImportForm : public MappedImportForm {
    Q_OBJECT
public:
    PartnerImportForm(Session& session, QWidget* parent, Prompt* prompt, const PartnerKind& kind);

    PartnerImport& logic() { return static_cast<PartnerImport&>(base()); }

protected:
    void FormActivate() override;
    int fieldsPage() const override { return 0; }
    int rowsPage() const override { return 1; }
    QString rowsTitle(int n) const override;

private:
    QString party_;
};

// "导入客户数据", opened by the customer list.
class TF_Khgl_Import : public PartnerImportForm {
    Q_OBJECT
public:
    TF_Khgl_Import(Session& session, QWidget* parent, Prompt* prompt = nullptr);
};

// "导入供货商信息", opened by the supplier list.
class TF_Ghsgl_Import : public PartnerImportForm {
    Q_OBJECT
public:
    TF_Ghsgl_Import(Session& session, QWidget* parent, Prompt* prompt = nullptr);
};

} // namespace kav
