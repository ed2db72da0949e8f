#pragma once

#include "posting/documents/order_import.h"
#include "widgets/modal_dialog.h"

#include <QDate>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QRadioButton;
class QStackedWidget;

namespace kav {

class DataGrid;
class TradeDocForm;

// "导入采购订单" / "导入销售订单": opened by a bill window (its parent), lists
// approved orders with their open quantities and copies a whole order
// (单据表) or chosen order lines (明细表) into the bill, with the order's
// header data into the bill's header controls. Each order kind names its
// captions and columns (TF_Cgjh_ImportDD, TF_Spxs_ImportDD).
class OrderImportDialog : public ModalDialog {
    Q_OBJECT
public:
    struct Captions {
        QString window; // "导入采购订单"
        QString warehouseFilter; // "收货仓库："; empty: no warehouse filter
        QString keyLabel; // "供货商/单据号："
        QString partyColumn; // "供货商名称"
        QString warehouseColumn; // "入库仓库"
        QString dueColumn; // "订单金额"
        QString doneColumn; // "采购数量"
        bool salePrices = false; // prices show with the sale-price right (else the cost right)
        // Title of the focused order's lines, followed by its number and its
        // party's name; empty: "单据的详细信息：", the number and the warehouse.
        QString linesTitle = {};
        // A double click on an order imports it at once (false: only "确定" does).
        bool importOnDoubleClick = true;
        // The party column of the line view; empty: partyColumn.
        QString linePartyColumn = {};
        // "确定" in the line view with no line selected closes the dialog
        // (false: nothing happens).
        bool closesWithoutSelection = false;
        // The search box swallows the characters that upset a search (false:
        // it takes every character; the search text is cleaned when run).
        bool keyRefusesSearchChars = false;
        // The first day of the preset "所有时间(&A)".
        QDate allTimeFrom = QDate(2000, 1, 1);
    };
    OrderImportDialog(Session& session, const OrderTables& tables, const Captions& captions, QWidget* parent = nullptr,
        Prompt* prompt = nullptr);

    OrderImport& logic() { return logic_; }

    QDateEdit* tdate1 = nullptr;
    QDateEdit* tdate2 = nullptr;
    QComboBox* comCk = nullptr;
    QLineEdit* tkey = nullptr;
    QCheckBox* chkDone = nullptr; // "显示已完成单据"
    QRadioButton* rDjb = nullptr;
    QRadioButton* rMxb = nullptr;
    QCheckBox* chkOriginal = nullptr; // "导入单据的原始数量"
    QStackedWidget* pages = nullptr;
    DataGrid* gridOrders = nullptr;
    DataGrid* gridOrderLines = nullptr;
    QLabel* lOrder = nullptr;
    DataGrid* gridLines = nullptr;

    void btnSearchClick();
    void setOrderLines();
    void btnOKClick();
    // "添加选中商品(&Z)": the selected lines; nothing at all when none is selected.
    void addSelectedClick();
    void btnExportClick();

    QWidget* lowerPanel = nullptr; // the focused order's caption and lines

protected:
    void FormActivate() override;
    void resizeEvent(QResizeEvent* e) override;
    bool extraKey(QKeyEvent* e) override;

private:
    void takeOver(const OrderImport::Result& r, bool whole);
    // The ids of the selected lines of the line view, none when no line is
    // selected (the current row alone does not count).
    QList<qint64> selectedLineIds() const;

    const OrderTables& tables_;
    Captions captions_;
    OrderImport logic_;
    TradeDocForm* bill_ = nullptr;
};

} // namespace kav
