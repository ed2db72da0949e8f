#pragma once

#include "docui/trade_doc_form.h"

#include <functional>

class QToolButton;

namespace kav {

class DocLineEditorDialog;
class DocPickerDialog;

// The stock documents with a department as their party (requisitions,
// department returns, production receipts and returns) on the trade
// document window: the department box with its list, the document's total
// in the amount box (no paid amount, no account), the handler and the note,
// the saved document's print and the date change of TF_ModiDateLy.
class DeptDocForm : public TradeDocForm {
    Q_OBJECT
public:
    // The trade window's options with the department list and its add dialog;
    // a kind's window sets its labels and picker.
    static Options departmentOptions();
    // The captions the department windows share: window "部门领用" gives the
    // tabs "部门领用单", "待审核领用单" and "部门领用查询", the explanation of
    // the pending tab, and the short pending menu with its items.
    static Captions departmentCaptions(const QString& window, const QString& partyLabel);

    DeptDocForm(Session& session, const DocKind& kind, const Captions& captions, const Options& options,
        QWidget* parent = nullptr, Prompt* prompt = nullptr);
    ~DeptDocForm() override;

    // The frame's set-up; the handler shown before stays chosen while it is listed.
    void FormActivate() override;
    // Closing forgets the department chosen: the next opening starts at the
    // first department of the list.
    void done(int result) override;

    // The department list for the name filter of the query tab; the draft's
    // department stays.
    QToolButton* SpeedButton1 = nullptr;

protected:
    double payableAmount() const override;
    bool paidFollowsPayable() const override { return true; }
    void partyChosen() override;
    void buildEntryBottom(QGridLayout* grid) override;
    // After buildPartyPanel(): the query tab's key and department boxes take
    // every key (only the pending tab's refuse the characters of a search);
    // with `departmentLength` above 0 the department box takes at most that
    // many characters.
    void freeQueryBoxes(int departmentLength);
    // After buildPartyPanel(): the department list button beside the query
    // tab's department box.
    void buildQueryDepartmentButton();
    void resetEntryHeader() override;
    void applyKindRights() override;
    ReportVariables draftVariables() const override;
    void openDateChange(const QString& number) override;
    // While the department list shows, F8 opens the department add dialog on
    // every tab, also where the list has no add button (the query tabs).
    bool extraKey(QKeyEvent* e) override;

    // The shared line editor of the kind under `caption` (registered name
    // `formName`), set up by `configure` before it shows; a new line's draft
    // number is taken over.
    bool openGoodsLineEditor(const LineEditorTarget& target, const QString& caption, const QString& formName,
        const std::function<void(DocLineEditorDialog&)>& configure = {});
    // The picker of a document whose lines are costed: the goods with their
    // stock, staged rows (name, unit, cost price, quantity, amount and `last`)
    // that change only through the line editor, the cost and the amount shown
    // to those who see costs.
    void setCostedPickerColumns(DocPickerDialog* picker, const GridColumn& last) const;
    // The line editor of a line that is its cost price times its quantity: no
    // tax, discount, total or purchase history; the price reads "成本价：".
    static void setCostLineEditor(DocLineEditorDialog& d);
    // A line column of a quantity or an amount with its footer sum.
    GridColumn qtySum(const char* field, const char* caption, int width = 70) const;
    GridColumn amountSum(const char* field, const char* caption, bool allowed, int width = 90) const;
    // 明细表: the stock-ledger rows of the kind, the department in ghs_name;
    // `prices` whether price and amount show.
    std::vector<GridColumn> ledgerRowColumns(const QString& dateCaption, const QString& deptCaption, bool prices,
        const QString& warehouseCaption = QStringLiteral("仓库名称")) const;

    // The handler shown before an activation and no longer listed after it:
    // false keeps the first handler of the list, true leaves none chosen.
    bool goneHandlerLeavesNone_ = false;

private:
    // The department the next draft starts with: the one last chosen.
    QString lastDept_, lastDeptName_;
};

} // namespace kav
