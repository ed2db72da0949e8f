#pragma once

class QWidget;

namespace kav {

class Session;

// Registers the Excel imports, the bulk goods tools and the bill-of-materials
// windows under their class names. The goods list, the customer list and the
// supplier list open them by those names (TF_Spxxgl_Import, TF_Khgl_Import,
// TF_Ghsgl_Import, TF_Spxxgl_ImportDj, ..., TF_Cppl).
void registerImportForms();

// Entry points for callers that open these windows directly. Each runs its
// window modally with `parent` as owner; true once it has been shown.
bool openGoodsImport(Session& session, QWidget* parent);
bool openCustomerImport(Session& session, QWidget* parent);
bool openSupplierImport(Session& session, QWidget* parent);
bool openBillsOfMaterials(Session& session, QWidget* parent);

} // namespace kav
