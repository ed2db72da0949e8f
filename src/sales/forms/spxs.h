#pragma once

#include "sales/forms/sales_doc_form.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kav {

class DocPickerDialog;

// "商品销售": the sales bill window on the trade document window: the
// customer, the receivable and received amounts with the settlement and the
// receiving account, freight and packing, the invoice, the whole-bill
// discount, gifts, kit materials, the order import button, and the query
// tab's hand-over of a bill to the sales return (zdthRequested).
class TF_Spxs : public SalesDocForm {
    Q_OBJECT
public:
    TF_Spxs(Session& session, QWidget* parent = nullptr, Prompt* prompt = nullptr);
    ~TF_Spxs() override;

    QLineEdit* tssje = nullptr; // 实收金额 (the trade window's paid box)
    QLineEdit* tyf = nullptr;
    QLineEdit* tbzf = nullptr;
    QLabel* lyf = nullptr;
    QLabel* lbzf = nullptr;
    QLabel* lfpje = nullptr; // "发票金额：" before the invoice amount
    QCheckBox* chkYf = nullptr; // "我方付费", hidden and always checked
    QLineEdit* tdzl = nullptr; // 整单折扣
    QPushButton* btnZpAdd = nullptr; // "添加赠品"
    QPushButton* btnZpAdd2 = nullptr; // "添加赠品" of the pending tab
    QPushButton* btnCgdImport = nullptr; // "导入订单"
    QPushButton* btn_Zdth = nullptr; // "整单退货"

    // "添加赠品": the gift picker for the draft (or the selected pending bill).
    void btnZpAddClick(bool pending = false);
    // Every key released in the whole-bill discount box.
    void tdzlKeyUp();
    void btnCgdImportClick();
    void btn_ZdthClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    double payableAmount() const override;
    bool paidFollowsPayable() const override;
    void buildBottomExtras(QGridLayout* grid) override;
    void fillKindLists() override;
    // The date box's format by cs_cs014, the date and time it shows kept.
    void showDateFormat();
    void resetEntryHeader() override;
    DocHeaderInput headerInput() const override;
    void applyKindRights() override;
    DocPickerDialog* picker() override;
    void configurePicker(DocPickerDialog* picker) override;
    bool openLineEditor(const LineEditorTarget& target) override;
    double wholeDiscount(bool pending) const override;
    ReportVariables draftVariables() const override;
    bool hasKitMaterials() const override { return true; }
    QString kitRemark(const QString& productName, const QString& kits) const override;
    SalesColumnRules columnRules() const override;

private:
    DocPickerDialog* giftPicker_ = nullptr; // only while "添加赠品" runs
};

} // namespace kav
