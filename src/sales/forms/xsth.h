#pragma once

#include "docui/docframe.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QToolButton;

namespace kav {

class DocPickerDialog;

// "销售退货": the sales return window on the document frame. Beside the
// frame's tabs it has the customer panel, the amounts due and paid back with
// the payment account and invoice, and the whole-document return of an
// approved sales bill (F7, or handed over by the sales bill window in
// zdthRequested).
class TF_Xsth : public DocFrameForm {
    Q_OBJECT
public:
    TF_Xsth(Session& session, QWidget* parent = nullptr, Prompt* prompt = nullptr);
    ~TF_Xsth() override;

    // Header and amounts.
    QLineEdit* tkh = nullptr;
    QToolButton* btnSeleKh = nullptr;
    QLineEdit* tyfje = nullptr;
    QLineEdit* tsfje = nullptr;
    QComboBox* comYhzh = nullptr;
    QFrame* accountPanel = nullptr;
    QLineEdit* tfpno = nullptr;
    QLineEdit* tfpje = nullptr;
    QLabel* lfpno = nullptr;
    // Customer panel.
    QFrame* RzPanelKh = nullptr;
    QLineEdit* tkey = nullptr;
    DataGrid* gridKh = nullptr;
    QPushButton* btnKhModi = nullptr;
    QPushButton* btnKhOK = nullptr;
    QPushButton* btnKhExit = nullptr;

    void FormActivate() override;
    void reject() override;
    void updateBottomJe() override;
    void showCustomerPanel(const QString& filter);
    void chooseCustomer();
    void btnKhModiClick();
    // "整单退货(F7)": the sales-document query chooses an approved bill.
    void btnZdthClick();
    // Fills the draft from the approved sales bill `sale` (whole-document return).
    void fillFromSale(const QString& sale);

protected:
    void buildEntryHeader(QGridLayout* grid) override;
    void buildEntryBottom(QGridLayout* grid) override;
    void fillKindLists() override;
    void resetEntryHeader() override;
    DocHeaderInput headerInput() const override;
    void applyKindRights() override;
    bool beforePicker() override;
    std::vector<GridColumn> entryColumns() const override;
    std::vector<GridColumn> pendingColumns() const override;
    std::vector<GridColumn> pendingLineColumns() const override;
    std::vector<GridColumn> docViewColumns() const override;
    std::vector<GridColumn> ledgerColumns() const override;
    std::vector<GridColumn> summaryColumns() const override;
    std::vector<GridColumn> detailColumns() const override;
    DocPickerDialog* picker() override;
    bool openLineEditor(const LineEditorTarget& target) override;
    ReportVariables draftVariables() const override;
    void bindSaved(Report& report, const QString& number) override;
    void openDateChange(const QString& number) override;
    bool extraKey(QKeyEvent* e) override;
    void escapeKey() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void reloadCustomers();
    void fillHandlers();
    std::vector<GridColumn> lineColumns(bool pending) const;
    std::vector<GridColumn> ledgerFigures() const;

    DocPickerDialog* picker_ = nullptr;
};

} // namespace kav
