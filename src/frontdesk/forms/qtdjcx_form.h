#pragma once

#include "frontdesk/forms/sheet_list_window.h"
#include "frontdesk/qtdjcx.h"

namespace kav {

class TF_QtMainForm;

// "暂存配置单据查询": the sheets the front desk stored; a saved one can be
// recalled into the front desk (取单), deleted or submitted.
class TF_Qtdjcx : public SheetListWindow {
    Q_OBJECT
public:
    TF_Qtdjcx(Session& session, TF_QtMainForm* desk, Prompt* prompt = nullptr);

    void btnSearch1Click() { search(); }
    void btnQudanClick();
    void btn_DeleClick();
    void btn_ZjtjClick();
    void btn_YulanClick();

protected:
    SqlQuery listQuery(const QDate& from, const QDate& to, const QString& key) const override;
    void showLines() override { setPzccnr(); }

private:
    void setPzccnr();
    QString currentNumber() const;
    ShownRow currentSheet() const;
    // The current row shows a sheet saved and not submitted.
    bool currentShownSaved() const;

    SavedSheets logic_;
    TF_QtMainForm* desk_;
};

} // namespace kav
