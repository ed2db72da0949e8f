#pragma once

#include "posting/documents/trade_doc_query.h"
#include "widgets/grid_column.h"
#include "widgets/modal_dialog.h"

#include <functional>
#include <memory>
#include <vector>

class QComboBox;
class QDateEdit;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QToolButton;
class QVBoxLayout;

namespace kav {

class DataGrid;
class Report;

// The query window of approved trading documents of two kinds (purchase
// receipts and returns, sales bills and returns): the document table with
// the ledger rows of the selected document, the summary per goods item with
// its ledger rows, and the detail table; viewing and printing documents,
// list prints, export, un-approval, the date and header change, the payment
// of one document and the choice of the document a return window returns
// whole. The steps are TradeDocQuery's; a window of one pair of kinds gives
// its texts, rights, dialogs and columns.
class TradeQueryForm : public ModalDialog {
    Q_OBJECT
public:
    // Window state that outlives one opening (kept by each window class).
    struct State {
        QString filterKind; // "", a branch's flag, TradeQueryFilter::kOwing
        QString filterCkSn, filterAName, filterGcSn; // the advanced search's filters
    };

    struct Config {
        // The window's caption, the search box's label, the kind filter's
        // first item and the payment's button and menu item.
        struct Texts {
            QString caption; // "进退货查询"
            QString searchLabel; // "按供货商/单据号/单据备注查询："
            QString firstKindItem; // "进货单(&X)"
            QString payButton, payItem; // "采购付款", "单据付款(&Y)"
        } texts;
        // Captions of the document list: the party's name, the amounts due,
        // paid and paid later, and the note.
        struct ListCaptions {
            QString party; // "供货商名称"
            QString due, paid, later; // "应付金额", "实付金额", "付款金额"
            QString note; // "备注"
        } list;
        struct Rights {
            QString module; // "cggl"
            std::vector<int> unapprove; // any enables "取消审核", all "全部取消"
            int wholeReturn = 2;
            QString paySetting; // cs_barunique: payments of one document offered
            int pay = 5; // wlzk position
        } rights;
        // Dialogs by their registered names.
        struct Dialogs {
            QString search, searchCaller; // "TF_Cgth_Zdth_Search", "cgth_zdth"
            QString date, pay; // "TF_ModiDateJh", "TF_Yfkgl_Fk"
        } dialogs;
        // The list prints of the three views.
        struct Templates {
            QString docList, summary, detail; // "jthcxdjb.fr3"...
        } templates;
        QStringList exportDocItems, exportSumItems; // the export menus
        // An opener that names itself so in callerForm hands the search
        // box's text in callerMode ("cgjh"); empty: none does.
        QString keyCaller;
        bool originalNumberAlways = true; // "原始单号" listed also without cs_ysdh
        bool makerShown = false; // the summary's "生产厂商" starts shown
        bool enterSearches = true; // Enter in the search box runs the query
        bool keepKindFilter = false; // the activation keeps filterKind (and resets the advanced ones)
        bool linesReturnItem = true; // the lines list's menu offers "退货(&Z)"
        bool printNeedsSalePrices = false; // list prints need the sale-price right besides the cost one
    };

    TradeQueryForm(Session& session, const TradeQueryKind& kind, const Config& config, State& state,
        QWidget* parent = nullptr, Prompt* prompt = nullptr);
    ~TradeQueryForm() override;

    TradeDocQuery& query() { return query_; }

    // The query bar.
    QDateEdit* tdate1 = nullptr;
    QDateEdit* tdate2 = nullptr;
    QToolButton* btnMenu = nullptr;
    QMenu* PopupMenu_Date = nullptr; // the date presets under btnMenu
    QLineEdit* tKey = nullptr;
    QRadioButton* rDjb = nullptr;
    QRadioButton* rHzb = nullptr;
    QRadioButton* rMxb = nullptr;
    QPushButton* btnSearch = nullptr;
    // The button bar.
    QPushButton* btn_ChaKan = nullptr;
    QPushButton* btn_Search = nullptr; // "高级查询"
    QPushButton* btn_Prin = nullptr;
    QPushButton* btn_Lxdy = nullptr;
    QPushButton* btn_Export = nullptr;
    QToolButton* btn_Filter = nullptr; // "数据过滤"
    QPushButton* btn_UnChk = nullptr;
    QPushButton* btn_UnChkAll = nullptr;
    QPushButton* btn_Modi = nullptr;
    QPushButton* btn_Pay = nullptr;
    QPushButton* btn_Zdth = nullptr;
    QPushButton* btn_Exit = nullptr;
    QComboBox* comDateKind = nullptr; // "开单日期", "审核日期"
    QComboBox* comSort = nullptr; // "倒序", "顺序"
    // The lists.
    DataGrid* gridDocs = nullptr;
    DataGrid* gridLines = nullptr;
    DataGrid* gridSum = nullptr;
    DataGrid* gridGoods = nullptr;
    DataGrid* gridDetail = nullptr;
    QLabel* lDoc = nullptr; // above the lower list
    QLabel* lHint = nullptr;

    enum class View { Documents, Summary, Detail, Chart };
    View view() const;
    TradeQueryFilter filter() const;

    // Handlers.
    void runQuery();
    void setDocLines();
    void setGoodsRows();
    void viewDocument();
    void printList();
    void printAll();
    void exportList();
    void unapproveOne();
    void unapproveAll();
    void changeDate();
    void payDocument();
    void returnWhole();
    void advancedSearch();
    void setKindFilter(const QString& kind);

    // Document and list previews go here instead of a window when set (tests, screenshots).
    std::function<void(Report&)> previewHook;
    // The last list report prepared.
    Report* lastReport() const { return report_.get(); }

protected:
    void FormActivate() override;
    bool extraKey(QKeyEvent* e) override;

    // Columns of the lists: the document list and the summary are the same
    // in every window but for the captions and rights of Config.
    std::vector<GridColumn> docColumns() const;
    virtual std::vector<GridColumn> lineColumns() const = 0;
    std::vector<GridColumn> summaryColumns() const;
    virtual std::vector<GridColumn> goodsColumns() const = 0;
    virtual std::vector<GridColumn> detailColumns() const = 0;
    // A fourth view of the window (the sales chart): its radio button and
    // panel, placed after the three lists; its query runs in runChart.
    void addExtraView(QRadioButton* radio, QWidget* panel);
    virtual void runChart() { }
    // Refusals of the commands in the extra view ("" to go on).
    virtual QString refuseInExtraView(const QString&) const { return {}; }

    // Shared grid formats of the settings.
    CellFormat amountFormat() const;
    CellFormat qtyFormat() const;
    CellFormat amountSumFormat() const;
    CellFormat qtySumFormat() const;
    // A money column with its footer sum.
    GridColumn money(const char* field, const char* caption, bool allowed, int width = 85) const;
    GridColumn money(const QString& field, const QString& caption, bool allowed, int width = 85) const;
    GridColumn qty(const char* field, const char* caption) const;
    bool priceColumnsVisible(const QString& setting) const;
    // Who sees cost prices, sale prices, the tax columns, and the documents'
    // amounts (sale prices for sales documents, else cost prices).
    bool costShown() const;
    bool saleShown() const;
    bool taxShown() const;
    bool amountsShown() const;
    // The figures of ledger rows: price, quantity, amount, tax rate, price
    // with tax, tax, total; prices and totals by `prices`, the tax columns by `tax`.
    std::vector<GridColumn> figureColumns(bool prices, bool tax) const;
    // The goods columns of ledger and summary rows.
    std::vector<GridColumn> goodsInfoColumns(bool withUnit) const;
    // Unit (`withUnit`), model (规格型号) and colour of the goods.
    std::vector<GridColumn> goodsTraitColumns(bool withUnit) const;
    // Who approved the document of a ledger row, when, and its handler.
    std::vector<GridColumn> approvalColumns() const;
    // The lists one after another.
    static std::vector<GridColumn> joined(std::initializer_list<std::vector<GridColumn>> parts);
    void setupGrids();

    const Config config_;
    State& state_;
    TradeDocQuery query_;
    QVBoxLayout* body_ = nullptr;
    QHBoxLayout* viewBar_ = nullptr; // the view's radio buttons, the date kind and order
    QRadioButton* rExtra_ = nullptr;
    QWidget* extraPanel_ = nullptr;
    QWidget* lowerPanel_ = nullptr; // the caption and the lower lists

private:
    void buildBar();
    void buildLists();
    void applyRights();
    void setView(View v);
    // The number of the current row of the list of this view ("" when empty).
    QString currentNumber() const;
    // The same with the header row when the document list is current.
    DocRef currentDoc() const;
    DataGrid* currentList() const;
    void showReport(Report& report);
    bool openDialog(const QString& formName);
    void reloadDocuments(const QString& locate = {});

    std::unique_ptr<Report> report_;
    QString printDirect_;
    QString batchPrinting_;
    bool payOffered_ = false;
};

} // namespace kav
