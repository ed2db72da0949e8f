/*
 * Fits the shared partner list to customers by overriding its hooks for the grid columns, the
 * import form name and the opening of the add, modify and search windows.
 */
#pragma once

#include "masterdata/partners/forms/partner_list_form.h"

namespace kav {

// The customer list "客户信息".
class TF_Khgl : public PartnerListForm {
    Q_OBJECT
public:
    TF_Khgl(Session& session, QWidget* parent = nullptr, Prompt* prompt = nullptr);

protected:
    std::vector<GridColumn> columns() const override;
    void openAdd() override;
    void openModi(const QString& code) override;
    void openSearch() override;
    QString importForm() const override { return QStringLiteral("TF_Khgl_Import"); }
};

} // namespace kav
