#pragma once

#include "masterdata/partners/forms/partner_list_form.h"

namespace kav {

// The supplier list "供货商信息", with the copy of customers into suppliers.
class TF_Ghsgl : public PartnerListForm {
    Q_OBJECT
public:
    TF_Ghsgl(Session& session, QWidget* parent = nullptr, Prompt* prompt = nullptr);

    QPushButton* btnCopy;
    void btnCopyClick();

protected:
    std::vector<GridColumn> columns() const override;
    void openAdd() override;
    void openModi(const QString& code) override;
    void openSearch() override;
    QString importForm() const override { return QStringLiteral("TF_Ghsgl_Import"); }
};

} // namespace kav
