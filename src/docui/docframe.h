#pragma once

#include "posting/documents/doc_service.h"
#include "posting/documents/goods_picker.h"
#include "posting/documents/line_editor.h"
#include "report/report_variables.h"
#include "widgets/grid_column.h"
#include "widgets/modal_dialog.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPrinter;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;
class QVBoxLayout;

namespace kav {

class DataGrid;
class DocLineEditorDialog;
class Prompt;
class Report;
class Session;
class TF_Spxs_Clsele;

// The document window every kind shares: an entry tab (draft lines under a
// provisional number, header controls, barcode panel, save), a pending tab
// (saved documents, their lines, approval, deletion, printing) and a query tab
// (document, summary and detail views, un-approval, printing, export). The
// business steps are DocumentService's; a kind's window derives from this
// class and supplies its header controls, columns, dialogs and print values
// through the virtual hooks below.
//
// Set-up is explicit: FormActivate() runs when the window is shown by the
// program, initTab() after each save; closing a dialog of the window or a
// print preview changes nothing.
class DocFrameForm : public ModalDialog {
    Q_OBJECT
public:
    struct Captions {
        QString window; // "采购进货"
        QString entryTab, pendingTab, queryTab;
        QString partyLabel; // "供货商："
        // The caption before the entry tab's number.
        QString numberLabel = QStringLiteral("单号");
        // The pending tab's party box caption (empty: partyLabel; the label
        // over the pending document's lines keeps partyLabel) and key box caption.
        QString pendingPartyLabel;
        QString pendingKeyLabel = QStringLiteral("请输入单据相关信息进行查询：");
        // The pending document's lines' menu: add, change, delete (empty: no menu).
        QStringList pendingLinesMenu
            = { QStringLiteral("增加商品(&X)"), QStringLiteral("修改商品(&Y)"), QStringLiteral("删除商品(&Z)") };
        // The link under the lines of the pending and the queried document.
        QString serialLink = QStringLiteral("查看序列号");
        QStringList pendingNotes; // the explanation beside the pending buttons
        // The entry tab's picker refuses with "请添加仓库信息！" while the
        // warehouse list is empty (false: it opens all the same).
        bool pickerNeedsWarehouse = false;
        // The explanation of the kinds that post on approval, naming their
        // document ("采购单").
        static QStringList approvalNotes(const QString& docName);
        // The window's caption and its three tabs.
        static Captions tabs(const QString& window, const QString& entry, const QString& pending, const QString& query);
        QString importCaption; // "从Excel导入采购进货单(&E)"; empty: no import
        QString exportCaption; // "导出采购进货单到Excel(&X)"; empty: no export
        QString importExportButton = QStringLiteral("导入、导出"); // the drop-down button of the two
        QString importForm; // the import window's class name
        // Items of the lines grid's menu: add, change, delete, the print
        // submenu and its print and preview; and the pending list's approve item.
        QStringList entryMenu
            = { QStringLiteral("新增商品(&V)"), QStringLiteral("修改商品(&W)"), QStringLiteral("删除商品(&X)"),
                  QStringLiteral("打印单据(&Y)"), QStringLiteral("打印单据(&Y)"), QStringLiteral("预览单据(&Z)") };
        QString approveItem = QStringLiteral("单据审核(&W)");
        // The pending list's view and date-change items.
        QString viewItem = QStringLiteral("查看单据(&X)");
        QString dateItem = QStringLiteral("更改日期(&Z)");
        // The radio of the query tab's per-party view ("部门表"), shown when
        // the kind lists one (DocKind::lists.parties).
        QString partyView;
        // The label over the lines of a summary row: this text and the goods
        // name, or with `summaryByParty` "<party name>--<goods name>" and the
        // lines of that party only.
        QString summaryLinesLabel = QStringLiteral("单据详细信息：");
        bool summaryByParty = false;
        // 导出 in the summary view writes the lines of the focused row.
        bool exportSummaryLines = false;
        // A double click on the rows under a summary line previews their
        // document (false: only the button and the other lists do).
        bool summaryLinesOpen = true;
        // A search of the detail view leaves the focus on its list (false:
        // where it was; the document and summary views always take it).
        bool detailSearchFocusesList = true;
        // Entering the pending tab empties its party and key boxes before it
        // searches (false: the boxes keep their text).
        bool pendingEntryClearsBoxes = true;
        // "修改商品" and "删除商品" under the pending list are enabled only
        // while the selected document has lines (false: whenever a document
        // is selected, "删除商品" as "删除单据" is; without lines they do nothing).
        bool pendingLineButtonsNeedLines = true;
        // After "修改商品" on the pending tab the pending list is reopened on
        // the document (false: it stays as it stands; the document's total
        // there shows the change at the next search).
        bool pendingModifyReopensList = true;
        // Above the pending document's lines: the party caption and name,
        // "单据编号：" and its number, or no label at all.
        enum class PendingLinesLabel { Party, Number, None };
        PendingLinesLabel pendingLinesLabel = PendingLinesLabel::Party;
        // The pending list's menu: all its commands, or (`pendingMenuShort`)
        // approve and delete only.
        bool pendingMenuShort = false;
        // The pending list's menu holds view, delete and approve, in that
        // order, and nothing else.
        bool pendingMenuViewDeleteApprove = false;
        // The entry tab's 打印 previews the draft (false: a drop-down of
        // print and preview).
        bool entryPrintPreviewOnly = false;
        QString deleteItem = QStringLiteral("删除单据(&Y)");
        // The pending tab's date-change button.
        QString dateButton = QStringLiteral("修改");
        // The document list print's title begins with the party text of the
        // query tab, or this text when it is empty ("所有客户"); empty: with
        // the party caption.
        QString listTitleAll;
        // The query tab prints every listed document at once ("连续打印").
        bool queryBatchPrint = false;
        // Enter in the query tab's boxes runs its search (elsewhere only
        // 查询(F2), F2, a view, a date range or a chosen party do).
        bool queryEnterSearches = false;
        // F2 on the query tab runs its search (false: F2 does nothing there).
        bool f2SearchesQuery = true;
        // F2 opens the entry tab's picker whatever tab shows, while its
        // button is enabled (false: F2 acts by the tab shown).
        bool f2PickerOnEveryTab = false;
        // F9 adds new goods whatever tab shows, while 老商品添加 is enabled and
        // 新商品添加 is not hidden (false: only on the entry tab).
        bool f9NewGoodsOnEveryTab = false;
        // A double click on a row of the query tab's detail view previews its
        // document (false: only the button does there).
        bool detailRowPreviews = true;
        // The window sees the keys of its draft and pending lines first: F2
        // opens the picker (on the pending tab: searches) on a cell that edits
        // in place too (false: F2 there edits the cell).
        bool linesKeysToWindow = false;
        // A double click on a draft or pending line opens its line editor on
        // every cell (false: a cell that edits in place edits on it).
        bool lineDoubleClickOnEditable = false;
        // Enter on a row of the window's lists acts as a double click on it
        // does (false: only the double click acts; Enter does nothing there).
        bool enterActsOnRows = true;
        // Enter moves the focus to the next control (false: the window's keys
        // are its function keys and Esc; Enter presses only a focused button).
        bool enterMovesFocus = true;
        // Above the focused document's lines: this label and the party's name;
        // empty: "单据详细信息：", the number and the party's name.
        QString docLinesLabel;
        // The document list's menu holds only the window's own items
        // (docViewMenu), not 查看单据 and 取消审核.
        bool docListMenuOwn = false;
        // The lines' menu has the item that hides and shows the barcode panel
        // (false: a hidden panel stays hidden while the window lives).
        bool barcodePanelToggle = true;
        // That item's caption while the panel is visible and while it is hidden.
        QString hidePanelItem = QStringLiteral("隐藏条码输入面板(&Z)");
        QString showPanelItem = QStringLiteral("显示条码输入面板(&Z)");
        // That item is enabled as the add button is (false: always).
        bool panelItemFollowsAdd = false;
        // The activation puts today into the date box before it refills the
        // lists (false: the entry tab's own set-up at the activation dates
        // the draft, see activateEntry()).
        bool activationDatesEntry = true;
        // The entry tab's reset (a new draft) leaves the warehouse choice
        // enabled, also when lines an earlier draft left under the new number
        // show (false: those lines keep it locked as any lines do).
        bool resetFreesWarehouse = false;
        // The entry tab's reset shows the lines an earlier draft left under
        // the new number without running the totals: the amounts stay 0, the
        // buttons for lines stay hidden (false: the lines' totals and buttons).
        bool resetLeavesTotals = false;
        // The barcode panel's place on the entry tab: 16 pixels from the
        // left, at this top while the window is at most 650 pixels high, else
        // this gap above the bottom of the entry tab.
        int barcodePanelTop = 388;
        int barcodePanelGap = 150;
        // The query tab's lower panel is sized as the pending tab's lines
        // panel (false: it shares the tab's height with the list above it).
        bool queryLinesPlaced = false;
        // The pending tab's filter is the key box alone: no party box and no
        // date-order combo (false: both beside the key box).
        bool pendingKeyFilterOnly = false;
        // 查看单据 of the pending tab needs lines of the selected document
        // too (false: a row of the list is enough).
        bool pendingPreviewNeedsLines = false;
        // The barcode panel's item of the entry lines' menu stands apart,
        // after a separator.
        bool panelItemSetApart = false;
        // "连续打印" of the pending list (false: no such button).
        bool pendingBatchPrint = true;
        // An order import shows 修改, 删除 and 打印 whether or not it left
        // lines on the draft (false: the lines decide, as after any change).
        bool orderImportShowsButtons = false;
        // The same, for the import of a whole order only.
        bool wholeOrderImportShowsButtons = false;
    };

    DocFrameForm(Session& session, const DocKind& kind, const Captions& captions, QWidget* parent = nullptr,
        Prompt* prompt = nullptr);
    ~DocFrameForm() override;

    // The entry tab's kind and its service.
    DocumentService& service() const { return *service_; }
    const DocKind& kind() const { return *kind_; }
    // The kind of a saved document by its number's prefix, among the kinds
    // the window serves (the entry tab's kind when none matches), and its service.
    const DocKind& kindOf(const QString& djh) const;
    DocumentService& serviceOf(const QString& djh) const;
    // The kind the query tab shows (the entry tab's kind unless switched).
    const DocKind& queryKind() const { return queryKind_ ? *queryKind_ : *kind_; }
    DocumentService& queryService() const { return serviceOf(queryKind().code); }

    // The shared set-up (each time the window shows) and the entry tab's reset.
    void FormActivate() override;
    void initTab();
    // Lines of the draft `djh` of this operator into the entry grid.
    void openGridViewData(const QString& djh);
    // After a refused write into the draft (told): its lines as they are
    // now, or a new draft when the same login saved it on another PC.
    void rereadDraft();
    // The pending list's current document: its number and header row.
    DocRef pendingDoc() const;
    // The query tab's current approved document (its document view).
    DocRef queryDoc() const;
    // Totals of the entry tab after every change of its lines.
    virtual void updateBottomJe();
    // The pending tab's list and the lines of its selected document.
    void btnSearch2Click();
    void setShspList();
    void updateCheckShdjYfje();
    // The query tab.
    void btnSearch1Click();

    // The provisional number and the date of the entry tab.
    QString djh() const;
    QString docDate() const;
    QString warehouseCode() const;
    // The code of the selected pending document ("" when none).
    QString pendingDjh() const;
    // The party of the draft ("" for kinds without one).
    virtual QString partyCode() const { return {}; }

    // Entry tab.
    QTabWidget* cxPage = nullptr;
    QWidget* cxTab1 = nullptr;
    QWidget* cxTab2 = nullptr;
    QWidget* cxTab3 = nullptr;
    QLabel* lTitle = nullptr;
    QLabel* jsn = nullptr;
    QDateEdit* dateCg = nullptr;
    QComboBox* comCk = nullptr;
    QComboBox* comUser = nullptr;
    QLineEdit* tnote = nullptr;
    QLineEdit* tsn2 = nullptr;
    QLabel* LSN2 = nullptr;
    QPushButton* btnAddOld = nullptr;
    QPushButton* btnAddNew = nullptr;
    QPushButton* btnModi = nullptr;
    QPushButton* btnDel = nullptr;
    QToolButton* btnPrin = nullptr;
    QPushButton* btnImportCl = nullptr;
    QToolButton* btnImportExport = nullptr; // "导入、导出"
    QToolButton* btnUser = nullptr; // handler choice beside comUser
    QToolButton* btnDjbz = nullptr; // remark presets beside tnote
    QPushButton* btnOK = nullptr;
    QPushButton* btnExit = nullptr;
    DataGrid* gridLines = nullptr;
    QFrame* RzPanel_Tm = nullptr;
    QLineEdit* tSptm = nullptr;
    QAction* actNoDupScan = nullptr; // "同一条码不能重复添加商品(&Y)"
    QAction* actEditAfterScan = nullptr; // "添加完商品后打开修改窗口(&Z)"
    QAction* actTogglePanel = nullptr; // "隐藏条码输入面板(&Z)"

    // Pending tab.
    QLineEdit* tGhsName = nullptr;
    QLineEdit* tchkKey = nullptr;
    QComboBox* comSort = nullptr;
    QPushButton* btnSearch2 = nullptr;
    DataGrid* cxGrid2View = nullptr;
    DataGrid* cxGrid3View = nullptr;
    QWidget* pendingLinesPanel = nullptr; // cxGrid3View and the bar above it
    // The query tab's lower panel: the bar of the focused document or goods
    // row and the lists under it (cxGrid32View, cxGrid34View).
    QWidget* queryLinesPanel = nullptr;
    QLabel* lShPartyName = nullptr;
    QLabel* lShParty = nullptr; // its caption
    QLabel* lGhsName = nullptr; // the captions of tGhsName, tchkKey and comSort
    QLabel* lChkKey = nullptr;
    QLabel* lComSort = nullptr;
    QPushButton* btn_Check = nullptr;
    QPushButton* btn_ChaKan = nullptr;
    QPushButton* btn_Date = nullptr;
    QPushButton* btn_Dele = nullptr;
    QPushButton* btn_Prin = nullptr;
    QPushButton* btn_Lxdy = nullptr;
    QPushButton* btn_Export = nullptr;
    QPushButton* btn_Exit = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnTab2Modi = nullptr;
    QPushButton* btnDele = nullptr;
    QPushButton* linkMx = nullptr;

    // Query tab.
    QDateEdit* tdate11 = nullptr;
    QDateEdit* tdate12 = nullptr;
    QToolButton* btnMenu1 = nullptr;
    QLabel* lDate3 = nullptr; // the caption before the dates
    QLabel* lHint3 = nullptr; // the kind's red hint beside the views
    QLabel* lKhName1 = nullptr;
    QLineEdit* tKhName1 = nullptr;
    QHBoxLayout* queryFilterRow = nullptr; // where a kind adds its own query filters
    QHBoxLayout* pendingFilterRow = nullptr; // the pending tab's party and key boxes
    QLineEdit* tKey3 = nullptr;
    QLabel* lKey3 = nullptr;
    QPushButton* btnSearch1 = nullptr;
    QRadioButton* rDjb = nullptr;
    QRadioButton* rHzb = nullptr;
    QRadioButton* rMxb = nullptr;
    QRadioButton* rBmb = nullptr; // the per-party view, hidden unless the kind has one
    DataGrid* cxGrid31View = nullptr;
    DataGrid* cxGrid32View = nullptr;
    DataGrid* cxGrid33View = nullptr;
    DataGrid* cxGrid34View = nullptr;
    DataGrid* cxGrid5View = nullptr;
    DataGrid* cxGrid36View = nullptr; // the per-party view
    QLabel* khmsg = nullptr;
    QPushButton* linkMx3 = nullptr;
    QPushButton* btn_Chakan3 = nullptr;
    QPushButton* btn_Prin3 = nullptr;
    QPushButton* btn_Export3 = nullptr;
    QPushButton* btn_UnChk = nullptr;
    QPushButton* btn_UnChkAll = nullptr;
    QPushButton* btn_Lxdy3 = nullptr; // only with Captions::queryBatchPrint
    QPushButton* btn_Exit3 = nullptr;
    QHBoxLayout* queryButtons = nullptr; // where a kind adds its optional query actions

    // Handlers.
    void reject() override; // Esc, "退出": asks about an unsaved draft
    void btnOKClick();
    void dateCgChange();
    void dateCgExit(); // leaving the date box
    void btnAddOldClick();
    void btnAddNewClick();
    void btnModiClick();
    void btnDelClick();
    void tSptmKeyDown();
    void btnImportClClick();
    void btnUserClick();
    void btnDjbzClick();
    void importLines();
    void exportLines();
    void printDraft(bool preview);
    void btn_CheckClick();
    void approveSelectedClick();
    void btn_ChaKanClick();
    void btn_DeleClick();
    void btn_PrinClick();
    void btn_LxdyClick();
    // Prints the documents `numbers` one after the other without preview.
    void printEach(const QStringList& numbers);
    void btn_ExportClick();
    void btn_DateClick();
    void btnAddClick();
    void btnTab2ModiClick();
    void btnDeleClick();
    // "查看序列号" of a line of the pending document or of a ledger row.
    void showSerials(DataGrid* grid);
    void btn_Chakan3Click();
    void btn_Prin3Click();
    void btn_Export3Click();
    void btn_UnChkClick();
    void btn_UnChkAllClick();
    void btn_Lxdy3Click();
    void setDjDetailList();
    // The items of the right-click menus of the document list and of the
    // detail view for their current row (none: no menu).
    void docListMenu(QMenu& menu);
    void detailListMenu(QMenu& menu);
    void setGoodsList();
    // The barcode panel's visibility.
    void setBarcodePanelVisible(bool on);

    // The right-click menus of the entry lines, of the pending list and of
    // the pending document's lines (none: no menu).
    void fillEntryMenu(QMenu& m);
    void fillPendingMenu(QMenu& m);
    void fillPendingLinesMenu(QMenu& m);

    // Views of the query tab.
    enum class View { Documents, Summary, Detail, Parties };
    View view() const;
    // The query tab offers no summary view (the orders' query has documents
    // and lines only): its radio is gone, and a summary asked for shows the
    // documents.
    void withoutSummaryView();
    // Previews a saved document (setPrinPara mode "2").
    void previewSaved(const QString& number);
    // Prints a saved document without the print dialog (the print on save).
    void printSavedAtOnce(const QString& number);
    // The last report the window prepared (tests look at it).
    Report* lastReport() const { return report_.get(); }
    // Previews go here instead of a window when set (tests, screenshots).
    std::function<void(Report&)> previewHook;
    // Stands for the print dialog of a draft's print when set (tests): it
    // sets the printer up and answers whether to print.
    std::function<bool(QPrinter&)> printDialogHook;

protected:
    // Hooks of the kind's window -------------------------------------------
    // Header controls above the lines and the amounts below them.
    virtual void buildEntryHeader(QGridLayout* grid) = 0;
    virtual void buildEntryBottom(QGridLayout* grid) = 0;
    // Blocks of the entry tab the kinds' windows name in their builders:
    // "经办人：" at (row, col) and the handler box with its picker button
    // beside it; and the bottom row of the kinds without amounts: the handler,
    // then the note (200 characters, as its column) without the search
    // characters and without its presets button.
    void addHandlerBox(QGridLayout* grid, int row, int col);
    void addHandlerAndNoteRow(QGridLayout* grid);
    // Lists that the activation refills (party list, accounts...).
    virtual void fillKindLists() { }
    // The entry tab at an activation, after the lists are refilled and
    // before the rights are applied: a new draft.
    virtual void activateEntry() { initTab(); }
    // The pending tab was entered, before its search runs; the query tab's
    // search starts.
    virtual void pendingTabEntered() { }
    virtual void querySearchStarts() { }
    // The kind's part of a new draft (party default, amounts 0).
    virtual void resetEntryHeader() { }
    // The header as the entry tab shows it.
    virtual DocHeaderInput headerInput() const;
    // Rights and visibility of the kind's own controls, at every activation.
    virtual void applyKindRights() { }
    // Columns of the grids.
    virtual std::vector<GridColumn> entryColumns() const = 0;
    virtual std::vector<GridColumn> pendingColumns() const = 0;
    virtual std::vector<GridColumn> pendingLineColumns() const = 0;
    virtual std::vector<GridColumn> docViewColumns() const = 0;
    virtual std::vector<GridColumn> ledgerColumns() const = 0;
    virtual std::vector<GridColumn> summaryColumns() const = 0;
    virtual std::vector<GridColumn> detailColumns() const = 0;
    virtual std::vector<GridColumn> partyViewColumns() const { return {}; }
    // The lines below a summary row (the ledger's columns unless the kind
    // lists them otherwise).
    virtual std::vector<GridColumn> summaryLineColumns() const { return ledgerColumns(); }
    // Run when a query view is chosen, before it searches.
    virtual void queryViewChosen() { }
    // The goods picker of the kind, created once and kept; the frame sets
    // its target before each use.
    virtual class DocPickerDialog* picker() = 0;
    // The picker of one of the window's kinds (a pending document of another
    // kind than the entry tab's); a window of one kind has just picker().
    virtual class DocPickerDialog* pickerFor(const DocKind&) { return picker(); }
    // Run when the picker of a pending document has closed.
    virtual void pendingPickerClosed() { }
    // The pending list and the lines of one pending document (a window of
    // several kinds lists them together under common column names).
    virtual SqlQuery pendingListQuery(const PendingFilter& f) const { return service_->pendingQuery(f); }
    virtual SqlQuery pendingLinesQuery(const QString& djh) const { return serviceOf(djh).pendingLinesQuery(djh); }
    // The pending list's date column.
    virtual QString pendingDateColumn() const { return kind_->dateCol; }
    // The whole discount of the draft or of the focused pending document that
    // the picker's staged rows take; 1 for kinds without one.
    virtual double wholeDiscount(bool /*pending*/) const { return 1.0; }

    // A window that serves several kinds (loss and overflow in one window)
    // adds the others in its constructor and switches the entry tab between
    // them at run time: the draft of the new kind under a new number of
    // today, the entry grid's columns anew. The pending and query tabs find a
    // document's kind by its number.
    void addKind(const DocKind& kind);
    void switchKind(const DocKind& kind);
    // The query tab's kind; its grids take their columns anew.
    void setQueryKind(const DocKind& kind);
    // Opens the kind's line editor; true when it wrote the line.
    virtual bool openLineEditor(const LineEditorTarget& target) = 0;
    // Runs a line editor the kind has set up on `target`; a new line may
    // have begun the draft under the editor's number, which the entry tab
    // then shows. True when it wrote the line.
    bool runLineEditor(DocLineEditorDialog& dialog, const LineEditorTarget& target);
    // Report variables of the unsaved draft (setPrinPara mode "1").
    virtual ReportVariables draftVariables() const = 0;
    // The template-variant choice before a document print (TF_PrinSele when
    // the kind's printChoiceSetting is on); false to stop.
    virtual bool chooseTemplate();
    // The kind's checks of the draft before it is printed or previewed; false stops.
    virtual bool beforeDraftPrint() { return true; }
    // Loads the template, lines and header of a saved document into `report`
    // (the print binding of the posting dialogs, by the kind of its number);
    // throws on a bad template.
    virtual void bindSaved(Report& report, const QString& number);
    // The kind's date-change dialog of a pending document.
    virtual void openDateChange(const QString&) { }
    // The entry tab after a saved date change of a pending document: a new
    // number (of today for the stock kinds, else of the entry tab's date)
    // and the draft lines under it.
    virtual void entryAfterPendingDateChange();
    // The date change of a pending stock document (TF_ModiDate): the date and
    // note as the pending list shows them in `dateCol` and `noteCol`.
    void changeStockDocumentDate(const QString& number, const QString& dateCol, const QString& noteCol);
    // Whether the kind scans barcodes into the entry tab.
    virtual bool hasBarcodePanel() const { return true; }
    // F9 on the entry tab adds new goods (新商品添加) where the kind's window
    // says so; otherwise the key does nothing there.
    virtual bool newGoodsOnF9() const { return false; }
    // The kind's checks before the picker opens on the entry tab, before and
    // after the check that warehouses exist; false stops.
    virtual bool beforeWarehouseCheck() { return true; }
    // The boxes whose focus shows the handler button (DocKind::handlerButtonOnFocus).
    virtual QList<QWidget*> handlerButtonBoxes() const;
    // A grid of draft or pending lines takes the window's keys and double
    // click as the captions say (linesKeysToWindow, lineDoubleClickOnEditable).
    void linesFollowWindowKeys(DataGrid* lines);
    // A new date renumbers the draft (false: the number waits, as a kind not
    // yet chosen does).
    virtual bool dateRenumbers() const { return true; }
    virtual bool beforePicker() { return true; }
    // Whether the kit-materials button exists for the kind, and the remark a
    // kit leaves on the document.
    virtual bool hasKitMaterials() const { return false; }
    virtual QString kitRemark(const QString& productName, const QString& kits) const
    {
        return productName + QLatin1Char(' ') + kits;
    }
    // The query tab's filter as its controls show it; a kind with filters of
    // its own adds them.
    virtual QueryFilter queryFilter() const;
    // Items a kind adds to the document view's right-click menu.
    virtual void docViewMenu(QMenu&) { }
    // Items a kind adds to the line view's right-click menu.
    virtual void detailViewMenu(QMenu&) { }
    // The party of the selected pending document, for the picker and editor.
    QString pendingParty() const;
    QString pendingWarehouse() const;

    // The shared grid formats of the settings.
    CellFormat amountFormat() const;
    CellFormat qtyFormat() const;
    CellFormat amountSumFormat() const;
    CellFormat qtySumFormat() const;
    // Whether the tax, discount and colour columns show. The tax columns
    // take the price-column rule (an empty cs_hs counts as on); the discount
    // columns read cs_jhzk as it stands (an empty one is off), or by the
    // price-column rule where a kind's list takes that one. Both need the
    // right to see the kind's prices.
    bool taxColumnsVisible() const;
    bool discountColumnsVisible() const;
    bool discountColumnsVisibleByPriceRule() const;
    bool colourVisible() const;

    // Shows or hides 修改/删除/打印 by whether the draft has lines.
    void setButtons();
    // Shows 修改/删除/打印 whatever the lines (each does nothing on an empty
    // draft); 打印 only where printing before a save is allowed.
    void showDraftButtons();
    // Before the window closes: the question about an unsaved draft (Yes
    // saves, No drops it); false when the operator cancels.
    bool confirmClose();
    bool closing_ = false; // the close question's save runs
    bool barcodePanelStarted_ = false; // the first activation has shown the barcode panel
    // The kind's constructor builds the tabs first (they call the hooks
    // above), adds its own controls, then sets the grids' columns.
    void buildFrame();
    void setupGrids();
    // The grids' columns and the controls that go by the rights and the
    // settings of the moment, at the build and at every showing
    // (activationLayout): the frame's, then the kind's (kindLayout).
    void layOutGrids();
    void activationLayout() override;
    virtual void kindLayout() { }
    // Where the picker's lines go: the entry tab's draft or the pending document.
    PickerTarget pickerTarget(bool pending) const;
    // Opens the picker on the entry tab or on the pending document; true
    // when the picker was confirmed.
    bool openPicker(bool pending);
    // Opens a dialog registered by class name with this window as its
    // parent; false when no such dialog is registered.
    bool openShared(const QString& formName);
    // Runs a report through the preview hook or the preview window.
    void showReport(Report& report);
    bool loadTemplate(Report& report, const QString& file);

    bool extraKey(QKeyEvent* e) override;
    void saveKey() override { btnOKClick(); }
    void resizeEvent(QResizeEvent* e) override;

    const DocKind* kind_;
    const DocKind* queryKind_ = nullptr;
    Captions captions_;
    bool summaryView_ = true; // the query tab offers 汇总表
    // One service per kind the window serves; service_ is the entry tab's.
    std::vector<std::unique_ptr<DocumentService>> services_;
    DocumentService* service_ = nullptr;
    std::unique_ptr<Report> report_;
    QString lastDjDate_;
    // The number whose lines the entry grid lists, and those lines as it last
    // read them: the save stores them or refuses.
    QString linesNumber_;
    QString linesSeen_;
    QString activateSkip_ = QStringLiteral("0");
    bool dateGuard_ = false;
    // The answer to the later-than-today question of the date box (kinds
    // that ask it once): "0" not asked, "1" refused, "2" accepted.
    QString futureDateAnswer_ = QStringLiteral("0");
    TF_Spxs_Clsele* kitPicker_ = nullptr;

private:
    void buildEntryTab();
    // The date a refused later day gives way to, put into the date box.
    void putRefusedDateBack();
    // The calendar closed up or the date box was left: a refused day gives
    // way once more and the later-than-today question is open again.
    void settleFutureDate();
    void buildPendingTab();
    void buildQueryTab();
    QFrame* buildBarcodePanel(QWidget* parent);
    void placeBarcodePanel();
    // The pending document's lines panel and its grid, by the window's
    // height; the query tab's lower panel too where the kind sizes it so.
    void placeLowerPanels();
    void applyRights();
    void setQueryView(View v);
    // The grid of a view.
    DataGrid* viewGrid(View v) const;
    void setDateRange(const QDate& from, const QDate& to);
    // A saved document previewed, or printed without the print dialog;
    // without a number nothing happens, or with `emptyToo` an empty document.
    void outputSaved(const QString& number, bool preview, bool emptyToo = false);
    // The document numbers a list shows, in its order.
    static QStringList listedNumbers(const DataGrid* grid);
};

} // namespace kav
