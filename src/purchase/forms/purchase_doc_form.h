#pragma once

#include "docui/trade_doc_form.h"

class QComboBox;
class QFrame;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace kav {

class PartyPanel;

// The purchase document windows (receipts, orders, returns) on the trade
// document window: the supplier, the amounts payable and paid with the
// settlement, and the purchase line columns. A kind's window adds its own
// controls around these.
class PurchaseDocForm : public TradeDocForm {
    Q_OBJECT
public:
    // The trade window's options with the supplier, its dialogs, the purchase
    // settlement and the purchase-price right; a kind's window sets its labels.
    static Options purchaseOptions();

    PurchaseDocForm(Session& session, const DocKind& kind, const Captions& captions, const Options& options,
        QWidget* parent = nullptr, Prompt* prompt = nullptr);
    ~PurchaseDocForm() override;

    // The supplier box and list under their purchase names.
    QLineEdit* tghs = nullptr;
    QToolButton* btnSeleGhs = nullptr;
    PartyPanel* RzPanelGhs = nullptr;
    QLineEdit* tkey = nullptr;
    QComboBox* comSx = nullptr; // only with Options::supplierSort
    DataGrid* gridGhs = nullptr;
    QPushButton* btnGhsAdd = nullptr;
    QPushButton* btnGhsModi = nullptr;
    QPushButton* btnGhsOK = nullptr;
    QPushButton* btnGhsExit = nullptr;

    void showSupplierPanel(const QString& filter) { showPartyPanel(filter); }
    void chooseSupplier() { chooseParty(); }
    void btnGhsAddClick() { addPartyClick(); }
    void btnGhsModiClick() { modifyPartyClick(); }

protected:
    // After buildFrame(): the supplier panel over the entry tab.
    void buildSupplierPanel();
    // Lines of the entry, pending and query grids.
    struct LineColumnSet {
        bool pending = false; // number and operator columns
        QString qtyCaption = QStringLiteral("数量");
        bool serials = false; // 序列号
        bool orderNo = false; // 订单编号 (with purchase orders on)
        bool received = false; // 采购数量 and 剩余数量 of order lines
        bool editable = true;
        // The discount and the price after it follow the price, the amount
        // the quantity, before the tax columns (an order's entry lines);
        // else the quantity follows the price and the discount the tax.
        bool discountBesidePrice = false;
        // The unit follows the colour (an order's pending lines); else it
        // follows the goods name.
        bool unitAfterColour = false;
    };
    std::vector<GridColumn> purchaseLineColumns(const LineColumnSet& set) const;
    // The pending list's first columns: number, date, supplier, warehouse,
    // payable and paid amounts.
    std::vector<GridColumn> pendingHeadColumns() const;

    double payableAmount() const override;
    bool paidFollowsPayable() const override;
    bool newGoodsOnF9() const override { return true; }
    DocHeaderInput headerInput() const override;
    // The draft print of receipts and returns.
    ReportVariables draftVariables() const override;
};

} // namespace kav
