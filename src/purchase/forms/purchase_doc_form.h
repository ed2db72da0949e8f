#pragma once

#include "docui/docframe.h"

class QComboBox;
class QFrame;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace kav {

class DocPickerDialog;
class SupplierPanel;

// The purchase document windows with a supplier, an amount paid and a
// settlement (receipts, orders) on the document frame: the supplier box with
// its floating supplier list, the amounts payable and paid, the settlement
// and the payment account shown while the paid amount is entered. A kind's
// window adds its own controls around these.
class PurchaseDocForm : public DocFrameForm {
    Q_OBJECT
public:
    struct Options {
        QString dateLabel; // "收货日期："
        QString supplierAdd; // caption of the supplier list's add button; none when empty
        bool supplierSort = false; // the supplier list's order combo
        QString warehouseLabel = QStringLiteral("收货仓库：");
        QString payableLabel = QStringLiteral("应付金额：");
        QString paidLabel = QStringLiteral("实付金额：");
        QString accountLabel = QStringLiteral("同时选择付款账户：");
        QString picker = QString(); // the goods picker ("TF_Cgjh_Add")
        QString pickerCaption = QString(); // its caption ("增加商品(采购进货)")
    };

    PurchaseDocForm(Session& session, const DocKind& kind, const Captions& captions, const Options& options,
        QWidget* parent = nullptr, Prompt* prompt = nullptr);
    ~PurchaseDocForm() override;

    // Header and amounts.
    QLineEdit* tghs = nullptr;
    QToolButton* btnSeleGhs = nullptr;
    QLineEdit* tyfje = nullptr;
    QLineEdit* tsfje = nullptr;
    QComboBox* comJsfs = nullptr;
    QComboBox* comYhzh = nullptr;
    QFrame* accountPanel = nullptr;
    // Supplier panel.
    SupplierPanel* RzPanelGhs = nullptr;
    QLineEdit* tkey = nullptr;
    QComboBox* comSx = nullptr; // only with Options::supplierSort
    DataGrid* gridGhs = nullptr;
    QPushButton* btnGhsAdd = nullptr;
    QPushButton* btnGhsModi = nullptr;
    QPushButton* btnGhsOK = nullptr;
    QPushButton* btnGhsExit = nullptr;

    // A right-aligned box for amounts.
    static QLineEdit* amountBox(QWidget* parent);

    void updateBottomJe() override;
    void showSupplierPanel(const QString& filter);
    void chooseSupplier();
    void btnGhsAddClick();
    void btnGhsModiClick();

protected:
    // After buildFrame(): the supplier panel over the entry tab and the text
    // boxes that refuse the search characters.
    void buildSupplierPanel();
    // Lines of the entry, pending and query grids.
    struct LineColumnSet {
        bool pending = false; // number and operator columns
        QString qtyCaption = QStringLiteral("数量");
        bool serials = false; // 序列号
        bool orderNo = false; // 订单编号 (with purchase orders on)
        bool received = false; // 采购数量 and 剩余数量 of order lines
        bool editable = true;
    };
    std::vector<GridColumn> purchaseLineColumns(const LineColumnSet& set) const;
    // An amount column of the lists (shown to those who see purchase prices).
    GridColumn moneyColumn(const char* field, const char* caption) const;
    // The pending list's first columns: number, date, supplier, warehouse,
    // payable and paid amounts.
    std::vector<GridColumn> pendingHeadColumns() const;

    void buildEntryHeader(QGridLayout* grid) override;
    void buildEntryBottom(QGridLayout* grid) override;
    void fillKindLists() override;
    void resetEntryHeader() override;
    DocHeaderInput headerInput() const override;
    void applyKindRights() override;
    // The shared goods picker under Options::picker, the draft print of
    // receipts and returns, a saved document's print and the date change.
    DocPickerDialog* picker() override;
    ReportVariables draftVariables() const override;
    void bindSaved(Report& report, const QString& number) override;
    void openDateChange(const QString& number) override;
    bool extraKey(QKeyEvent* e) override;
    void escapeKey() override;
    bool eventFilter(QObject* o, QEvent* e) override;

    Options options_;

private:
    void reloadSuppliers();

    DocPickerDialog* sharedPicker_ = nullptr;
};

} // namespace kav
