#pragma once

#include "masterdata/kits/bom_import.h"
#include "widgets/import_fixed_form.h"

namespace kav {

// "产品配料导入": the components of the product given in seleSn
// (TF_Cppl_Import), or of the products each sheet row names
// (TF_Cppl_Import2).
class BomImportForm : public FixedImportForm {
    Q_OBJECT
public:
    BomImportForm(Session& session, QWidget* parent, Prompt* prompt, BomImport::Mode mode);

    BomImport& logic() { return logic_; }

private:
    BomImport logic_;
};

class TF_Cppl_Import : public BomImportForm {
    Q_OBJECT
public:
    TF_Cppl_Import(Session& session, QWidget* parent, Prompt* prompt = nullptr)
        : BomImportForm(session, parent, prompt, BomImport::Mode::OneProduct)
    { }
};

class TF_Cppl_Import2 : public BomImportForm {
    Q_OBJECT
public:
    TF_Cppl_Import2(Session& session, QWidget* parent, Prompt* prompt = nullptr)
        : BomImportForm(session, parent, prompt, BomImport::Mode::ManyProducts)
    { }
};

} // namespace kav
