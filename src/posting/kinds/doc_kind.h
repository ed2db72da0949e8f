#pragma once

#include "core/db/db.h"
#include "core/lookups.h"
#include "posting/kinds/approval_types.h"
#include "posting/kinds/doc_types.h"
#include "posting/kinds/posting_kind.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

namespace kav {

class Prompt;
class Session;

// One document kind of the document frame: its tables, columns, texts and
// the hooks through which it differs from the others, grouped by concern
// (save, lines, picker, lists, print). A new kind is a new DocKind value in
// its own kind file; the service, the picker, the line editor and the frame
// windows stay as they are, and no shared code asks for a kind's code.
struct DocKind {
    // Identity.
    QString code; // number prefix, stock-check kind and print line kind ("CJ")
    QString context; // picker context of the entry tab ("cgjh"); the pending tab adds "sh"
    QString ledgerFlag; // gl_flag of its stock-ledger rows ("cj"); empty when it posts none
    QString headerTable, lineTable;

    // Header columns.
    QString dateCol, statusCol, checkerCol, chkDateCol, noteCol, handlerCol;
    QString warehouseCol = QStringLiteral("ck_sn");
    QString contractCol; // contract code column, empty when the kind has none
    // The entry tab shows the partner's own number ("原始单号：", gl_djh2) when
    // the setting cs_ysdh is on; false: never, whatever the setting says.
    bool sourceNumberBox = false;
    DocLineColumns line;
    // The second serial column of the line table (serials on one line); empty
    // when the table has none.
    QString serials2Col = QStringLiteral("g_xlh2");
    // Line columns of the cost price of the line's unit and of the whole
    // line; empty when the kind keeps no cost on its lines.
    QString lineCost, lineTotalCost;
    // Line column of the cost per base unit (the line editor's cost box); empty
    // when the kind keeps none.
    QString lineBaseCost;
    // Line and staging columns of a sale price kept beside the price (the line
    // editor's sale-price box, proposed by lines.salePrice); empty when none.
    QString lineSalePrice, stagedSalePrice;
    // The sale price is stored as typed (a sales return's retail price);
    // else it is rounded to the amount decimals.
    bool salePriceAsTyped = false;

    PartyKind party = PartyKind::None;
    int warehouses = 1;
    // Returns keep their amounts positive on the lines and store the header
    // negative; pending and query lists show header amounts times this sign.
    double pendingSign = 1;
    // Handlers offered on the entry tab: staff with this flag column.
    QString handlerFlag = QStringLiteral("u_cg");
    // The name its window opens the shared handler and remark dialogs under
    // (the caller name the window hands them, "jh"; found by dialogCaller
    // through the registered kinds' windows); empty: none.
    QString caller;
    // What the handler dialog's choice does to the window's handler list.
    enum class HandlerRefill {
        None, // left alone
        Flagged, // refilled with the staff of handlerFlag (a customer's own salesmen first under cs_xsyh)
        AllStaff, // refilled with every active staff
    };
    HandlerRefill handlerRefill = HandlerRefill::None;
    // The handler button beside the handler combo shows only while the combo
    // (or another box the window names) has the focus; false: always.
    bool handlerButtonOnFocus = false;
    // The remark dialog writes the chosen text into the window's note.
    bool remarkToNote = false;
    // Kind letters of the price-column visibility ("cj" purchase, "xs" sales).
    QString priceColumnKind = QStringLiteral("cj");

    // Rights (module column and positions; 0 = not checked).
    QString rightModule;
    int rightEntry = 0, rightApprove = 0, rightUnapprove = 0, rightDelete = 0, rightPendingAdd = 0;

    // Texts.
    QString emptyText = QStringLiteral("单据中没有业务发生，不能保存！");
    // Asked before an entry-tab line is deleted.
    QString askDeleteDraftLine = QStringLiteral("您确定要删除当前选中的商品吗！");
    QString askSavePending; // the save question when the document stays pending
    QString askSaveApprove; // ... when it is approved on save
    QString saveLogText; // %1 number, %2 line count
    QString deleteLogText; // followed by the number
    QString lastLineLogText; // followed by the number
    QString askApproveOne; // "单据审核"; empty: the shared question
    QString askApproveAll; // "审核全部"; empty: the shared question
    // "连续打印" of the pending tab.
    QString askBatchPrint
        = QStringLiteral("您的操作将打印当前查询中的所有单据，\r\n\r\n将直接打印不做预览，确认打印吗？");
    QString onlyDocViewUnapprove; // "取消审核" outside the document view; empty: the shared text
    QString barcodeNotFound; // a scanned code that stands for no goods
    QString qtyRefusedText; // the line editor's refusal of a quantity of 0 or less

    // Lines as data.
    // The warehouse choice is locked while the draft has lines, so that all
    // of them move stock in one warehouse; false: it stays free (a production
    // receipt, whose lines carry their own cost).
    bool warehouseLockedByLines = true;
    // Only goods taken through the picker lock it (a transfer's
    // out-warehouse): a scan, a line edit or a deletion that leaves lines
    // keeps the choice as it is; an empty grid opens it again.
    bool warehouseLockedByPickerOnly = false;
    // Scans of a goods item already on the draft add to its line (with
    // cs_possk); false: every scan is a new line.
    bool scanAccumulates = true;
    // A new line of a scan keeps its amounts, tax amount, total and cost
    // unrounded even with cs_zjews (a sales return); else they are rounded
    // to the total decimals.
    bool scanNewLineUnrounded = false;
    // Deleting a draft line deletes the operator's other lines of the same
    // goods under the number too.
    bool deleteTakesGoods = false;
    // A scanned text is read up to this text; empty: all of it.
    QString barcodeStop;
    // Lines carry serial numbers: grid and staging edits keep a quantity at
    // least the line's serial count, and the picker copies staged serials.
    bool linesCarrySerials = true;
    // A quantity of 0 makes a line (a stocktake that counts nothing); only a
    // negative one is refused, with qtyRefusedText.
    bool zeroQtyCounts = false;
    // The line editor raises a quantity below the line's serial count to it;
    // false: the kind's line check decides.
    bool serialsRaiseQty = true;
    // How the line editor cleans the serial numbers typed before it stores
    // them (None: as typed).
    TextCleaning serialCleaning = TextCleaning::Name;
    // The serial numbers are asked about before the quantity: a line with
    // serial numbers takes their count, whatever quantity was typed (the
    // kind's line check sets it), and is not refused for its quantity.
    bool serialsBeforeQtyCheck = false;
    // Each goods item stands on a document once (a stocktake): the picker
    // refuses to stage it twice with this text and its "确定" leaves out the
    // goods the document has already. Empty: no such rule.
    QString oncePerGoods;
    // The line editor has a total box and the line keeps the total it shows (a
    // total typed there prices the line); false (returns): no total box, the
    // line's total is its rounded price with tax x quantity x discount.
    bool totalBox = true;
    // The line editor's boxes as the kind's own editor has them.
    struct EditorBoxes {
        // The most characters the operator types into a box (0: as many as
        // its column holds): price, quantity, discount rate, tax rate, price
        // with tax, total, and the sale or retail price beside the price.
        int price = 0, qty = 0, discount = 0, tax = 0, taxPrice = 0, total = 0, salePrice = 0;
        // The price, the price with tax, the total and the sale price show
        // as amounts (currency symbol, grouping, the amount decimals) while
        // the box is not being typed in; false: the plain figure.
        bool amounts = false;
        // The cost and the retail price show as amounts too; false: plain.
        bool costRetailAmounts = false;
        // The colour of the goods shows whatever cs_cs026 says; false: only
        // with it.
        bool colourAlways = false;
        // The goods photo button "查看图片(F4)".
        bool photo = false;
        // The boxes shown in the set's edit formats (amounts: setJeEditFormat,
        // qtyFormat: setSlEditFormat) take the format's decimals and, unless
        // a length of their own is given above, its length (decimals + 13);
        // false: any decimals and length their column holds.
        bool editFormatLimits = false;
        // Decimals the quantity box shows and takes, and the line keeps;
        // -1: the quantity decimals setting.
        int qtyDecimals = -1;
        // Decimals the discount rate and the tax rate boxes take; -1: any.
        int discountDecimals = -1, taxDecimals = -1;
        // While not being typed in, the quantity shows in the settings'
        // quantity format (setSlEditFormat); false: the figure as filled in.
        bool qtyFormat = false;
        // ...or in this display pattern of the kind's own (over qtyFormat).
        QString qtyPattern;
        // The discount rate shows in this display pattern while not being
        // typed in; empty: the figure as filled in.
        QString discountPattern;
        // The quantity box swallows the minus key; false: a minus can be
        // typed there (确定 refuses a quantity below what the kind allows).
        bool qtyRefusesMinus = true;
        // The line note refuses the characters search boxes refuse; false:
        // it takes any character.
        bool noteRefusesSearchChars = false;
        // The history's 数量 column sums in a footer.
        bool historyQtySum = false;
        // The sales history's 销售单价 and 总金额 only with the sale-price
        // right; false: to everyone.
        bool historySaleRight = true;
        // The quotes' prices only with a right: 报价 and 预设售价 with the
        // sale-price right (the cost right where quotes are at cost), 预设进价
        // with the cost right; false: to everyone.
        bool quoteRights = true;
        // 报价 needs that right too; false: 报价 to everyone.
        bool quotePriceRight = true;
        // Enter moves the focus to the editor's next control; false: the
        // editor's keys are F5, Esc (and F4) only, Enter presses nothing but
        // a focused button.
        bool enterMovesFocus = true;
        // The unit combo shows only with auxiliary units on (cs_fzdw);
        // false: always.
        bool unitsBySetting = true;
        // The unit label 单位 hides with the unit combo.
        bool unitLabelWithCombo = false;
        // The unit label shows the goods' base unit whatever unit the line
        // is in; false: the line's unit, following the combo.
        bool unitLabelBase = false;
        // The hint "1为不打折,0.8为打8折" beside the discount rate.
        bool discountHint = true;
        // The quotes' 报价 shows in this display pattern; empty: the
        // settings' amount format.
        QString quotePricePattern;
        // The caption of the price box.
        QString priceCaption = QStringLiteral("参考进价：");
        // The captions of the price with tax and of the sale price.
        QString taxPriceCaption = QStringLiteral("含税单价：");
        QString salePriceCaption = QStringLiteral("售价：");
        // The page of serial numbers (the memo, and the serials to choose
        // from where the kind's editor adds them); false: the editor has none.
        bool serialPage = true;
        // The goods' last purchase price "上次进价：" above the boxes.
        bool lastPurchasePrice = true;
        // The line note "备注："; false: the editor has none.
        bool note = true;
    } editorBoxes;
    // How the line editor cleans a typed line note: on a draft or pending
    // line, and on a staged row of the picker.
    TextCleaning lineNoteCleaning = TextCleaning::Full;
    TextCleaning stagedNoteCleaning = TextCleaning::Full;
    // The line editor trims the typed note before it cleans it; false: the
    // note keeps its leading and trailing blanks.
    bool lineNoteTrimmed = true;
    // What a discount of 0 in the line editor leaves of the arithmetic.
    enum class ZeroDiscount {
        Recomputes, // a 0 typed is a discount like any other: the figures follow it
        DiscountWaits, // a 0 typed recomputes nothing: the price after discount and the total stay
        LineWaits, // nor does a price (or unit) changed while the discount is 0
    };
    ZeroDiscount zeroDiscount = ZeroDiscount::Recomputes;
    // Lines carry a price the operator sets; false (loss and overflow, whose
    // lines stay at price 0): the line editor shows no price, unit, tax,
    // discount or amount.
    bool linesPriced = true;
    // The kit picker shows the purchase price to everyone and the preset sale
    // price only with the sale-price right (a requisition); false: the sale
    // price to everyone and the purchase price only with the cost right.
    bool kitPickerAtCost = false;
    // Price column of the materials of a kit ("g_jj").
    QString kitPriceColumn = QStringLiteral("g_jj");
    // A kit's materials are priced line by line at the document's place
    // instead of by kitPriceColumn: the kind's placed price (lines.placedPrice,
    // a requisition's cost at the date in the warehouse) when it has one, else
    // the party's price (lines.price); they take the kind's own columns there.
    bool kitPricedAtPlace = false;
    // Lines carry a price (false: gift lines, whose price, tax and amounts stay 0).
    bool priced = true;
    // The line editor's total is built on the price with tax rounded to the
    // amount decimals (false: on the price with tax as computed, as orders do).
    bool totalOnRoundedTaxPrice = true;
    // A unit change or a typed total in the line editor starts a state that
    // lasts until a price with tax or a cost is typed (a purchase receipt):
    // the price with tax is kept as computed, not rounded to the amount
    // decimals; a price typed then changes the price alone, the price with
    // tax and the total staying as they are; a tax rate typed then makes the
    // price with tax price x (1 + rate), rounded, and the total follows it.
    bool exactTaxPriceAfterUnit = false;
    // A line discount below the lowest sale discount (cs_zdzk) typed into a
    // grid or a picker's staged row is reported and taken back to 1.
    bool lowestDiscount = false;
    // A saved document prints at once when this setting is on ("cs_djzddy"
    // sales documents and purchase orders, "cs_cs016" purchase receipts);
    // empty: never.
    QString printOnSaveSetting;
    // New lines and staged rows carry the default tax rate (cs_tax).
    bool stageWithTax = false;
    // Rows the picker stages itself (a batch, a quick choice) carry no tax even
    // where new lines and scans take the default rate (a sales return).
    bool pickedWithoutTax = false;
    // The line editor keeps each serial number of a line once: a repeated
    // line goes, the first of them stays (a purchase order).
    bool uniqueSerials = false;
    // With discounts on, a total typed while the quantity or the price with
    // tax is 0 makes the price from the total, as with discounts off (a
    // purchase order); otherwise it changes nothing then.
    bool totalPricesWithoutTaxPrice = false;
    // Stock check at save (getKcbzMsg with the kind's code).
    bool stockCheckAtSave = false;
    // After that check refused the save, or was answered No, the window closes
    // (its question about the unsaved draft first).
    bool closeAfterShortage = false;
    // The picker's staging table: qmv_tempspxf2 keeps a staged row's unit,
    // barcode and base quantity; qmv_tempspxf (kinds whose lines are in base
    // units, without a unit of their own) has no columns for them.
    QString stagingTable = QStringLiteral("qmv_tempspxf2");
    // The staging column that keeps a staged row's note.
    QString stagedNoteCol = QStringLiteral("ts_note");
    // The picker lists staged rows in the order they were staged (false:
    // the row staged last on top).
    bool stagedOldestFirst = false;
    // Staging columns a staged row hands to its line beside the common ones
    // (line column, staging expression; the same name twice copies a column).
    QList<QPair<QString, QString>> stagedCopy;
    // The staged rows hand their lines the common columns and stagedCopy
    // alone: no second serial list and none of the marks of a fresh line.
    bool stagedCopyOnly = false;
    // The picker's confirmation copies every staged row of the operator
    // (false: rows without a goods code are removed first).
    bool stagedCopyKeepsAll = false;
    // The kind whose approved lines the line editor's history lists (a return
    // lists the receipts); nullptr: this kind.
    const DocKind* historyKind = nullptr;
    const DocKind& history() const { return historyKind ? *historyKind : *this; }

    // Approval from the pending tab. The date check (checkDjRq with the
    // stored date) runs before each document of "审核全部" when
    // `approveChecksDate`, and before the one selected document when
    // `approveOneChecksDate` too. With `approveAllCollects` the refusals of
    // "审核全部" are gathered and shown together after the walk.
    bool approveChecksDate = true;
    bool approveOneChecksDate = false;
    bool approveAllCollects = false;
    // A reset of the entry tab drops the operator's left-over lines under the
    // fresh number, so a new document never starts with them.
    bool resetDropsDraft = false;

    // Dates of a fresh start. Returns date every new draft today and open
    // their query range on the first day of the previous month; the other
    // kinds keep the previous document's date after a save unless cs_djrq is
    // 0 (系统日期) and open the range on the first day of this month.
    bool draftAlwaysToday = false;
    // Refusing a date after today puts today into the date box (false: the
    // date last accepted).
    bool futureDateToToday = false;
    // ... and the draft keeps the number it had: today's date is not taken
    // as a change of the date.
    bool futureDateKeepsNumber = false;
    // The date box keeps the answer to its later-than-today question
    // (futureDateAnswer): asked once, the question is not asked again until
    // the calendar closes up or the box is left; then a refusal puts today
    // back once more (the date a refusal puts back) and the question is open
    // again. Activation and the reset of the entry tab open it too.
    bool futureDateAskedOnce = false;
    // After a scan the lines reopen on their first row, which the editor then
    // opens when editing after a scan is ticked (false: on the last row).
    bool scanReopensOnFirst = false;
    // After goods were added to a pending document from the pending tab, the
    // list is reopened on its first document (false: on the document added to).
    bool pendingAddSelectsFirst = false;
    // A new date gives the draft the day's next number of the headers even
    // when another operator's draft lines hold that number (saving moves such
    // a draft on); false: such a number gives way to the day's next number of
    // the lines.
    bool dateTakesHeadersNumber = false;
    // The draft is renumbered by its day only when the date box is left, and
    // then every time, also when the day did not change (a number saved
    // meanwhile by another operator is left); a change of the date alone
    // keeps the number.
    bool dateLeaveRenumbers = false;
    bool queryFromPreviousMonth = false;

    // Lists as data. Columns beyond the joined names that the pending list and
    // the document view select from the header (alias a); the header columns
    // the document view's keyword searches.
    QString pendingExtraSelect;
    // A condition on the header (alias a) the pending list adds; empty: none.
    QString pendingCondition;
    // The columns the pending search's text is matched in (header alias a,
    // warehouse alias c); empty: the number, the warehouse's name and code and
    // the note. With pendingKeyInAll a document is listed only when every one
    // of them contains the text (requisitions: number and note), else when one does.
    QStringList pendingKeyColumns;
    bool pendingKeyInAll = false;
    // The pending list in the order of the numbers; false: by date, number and id.
    bool pendingByNumber = false;
    QString docViewExtraSelect;
    QStringList docViewKeyColumns;
    // The draft's and the pending document's lines show the goods name
    // followed by the line's barcode note and gift mark (g_tmbz, t_zp).
    bool nameWithMarks = false;
    // The summary, its goods rows and the detail view find the party in its
    // list by code, name or short code as it is named now (a party renamed
    // since is found by its new name), list the goods rows by number and the
    // detail rows in ledger order; false: by the ledger rows' own code and
    // name, the goods rows in ledger order, the detail rows by date and number.
    bool ledgerByPartyList = false;
    // Columns beyond the ledger row's that the detail view selects (alias a),
    // and a join they may need (its alias other than a, b and c).
    QString detailExtraSelect;
    QString detailJoin;

    // The query tab as the kind's own window has it.
    struct QueryTab {
        // The caption before the two dates.
        QString dateLabel = QStringLiteral("查询时间：");
        // One search box under this caption serves every view: there is no
        // party box and the caption stays when the view changes. Empty: a
        // party box beside the key box, whose caption follows the view.
        QString searchLabel;
        // The party box's caption; empty: the window's party caption.
        QString partyLabel;
        // The key box's caption in the document (and per-party) view and in
        // the goods views.
        QString docKeyLabel = QStringLiteral("单据编号或备注：");
        QString goodsKeyLabel = QStringLiteral("商品名称或编码：");
        // Entering the tab starts the range anew: this month to today.
        bool resetsRange = false;
        // Entering the tab shows the document table (false: the view the
        // operator chose last stays and is searched again).
        bool docViewOnEnter = true;
        // Entering the tab empties the party box.
        bool clearsPartyOnEnter = false;
        // Above the focused document's lines: %1 its number, %2 its party's name.
        QString docLinesCaption = QStringLiteral("单据详细信息：%1 %2");
        // With one search box, the columns its text is matched in, per view:
        // the document view (header a, party list b), the summary and the
        // detail (ledger rows a, party list p) and the rows under a summary
        // line (ledger rows a, party list p; the text trimmed, not cleaned).
        QStringList docSearch, summarySearch, detailSearch, goodsLinesSearch;
        // Orders of the document view, the detail view and the rows under a
        // summary line; empty: the shared ones.
        QString docOrder, detailOrder, goodsLinesOrder;
        // The detail view leaves out ledger rows without a number.
        bool detailNumberedOnly = true;
        // How the detail view reaches each row's goods item and its category:
        // Inner: a row is listed only with both; ClassLeft: only with its
        // goods item, the category when there is one; Left: every ledger row
        // as stored, the goods' category when there is one.
        enum class GoodsJoin { Inner, ClassLeft, Left };
        GoodsJoin detailGoodsJoin = GoodsJoin::ClassLeft;
        // Entering the tab empties the search box (the search runs either way).
        bool clearsKeyOnEnter = false;
        // The document table's print sets a title (bTitle).
        bool docListTitle = true;
        // 查看单据 on an empty view previews an empty document (false: does nothing).
        bool emptyViewPreview = false;
        // A red hint beside the views, shown with the document table (and
        // with `hintWithSummary` the summary).
        QString hint;
        // The document table's print takes the rows the grid's filter row
        // leaves (false: the view's whole data set, as every other print).
        bool docListPrintFiltered = false;
        // "打印" on an empty view previews an empty list (false: does nothing).
        bool emptyListPrints = false;
        // The summary and detail prints leave the company note (comNote) out.
        bool companyNoteOnDocListOnly = false;
        // "导出" writes .xls workbooks only (false: .xlsx or .xls).
        bool exportXlsOnly = false;
        // The right button on the document list pops up 查看单据 and 取消审核
        // (and the window's own items); on the detail view it pops up
        // 查看单据 and the window's own items only where the window's query
        // names such a menu: the frame's query has the first alone.
        bool docListMenu = true;
        bool detailMenu = false;
        bool hintWithSummary = true;
    } query;

    // The pending tab as the kind's own window has it.
    struct PendingTab {
        // "连续打印" needs the cost-price right, as "打印" beside it does.
        bool batchPrintNeedsCost = true;
        // "打印" on an empty pending list previews an empty list (false: does nothing).
        bool emptyListPrints = false;
        // The party box's "当前供货商" / "当前客户" lists every party, as
        // "全部…" does (false: it is searched as typed).
        bool currentPartyIsAll = true;
    } pendingTab;

    // Printing as data.
    // getPrinSpSql kind of its lines when it is not the code (a scrap
    // document prints its lines as the department return it is stored as).
    QString printLineKind;
    const QString& printLines() const { return printLineKind.isEmpty() ? code : printLineKind; }
    // The rest of its printing is the descriptor of its printed lines'
    // kind: the setPrinDjHead key of its header ("cgjh"), and the setting
    // that makes every print ask for the template variant first (TF_PrinSele;
    // empty: none asks).
    const PostingKind* printingKind() const { return findPostingKind(printLines()); }
    QString printHeadKind() const
    {
        const PostingKind* k = printingKind();
        return k ? k->printing.headKey : QString();
    }
    QString printChoiceSetting() const
    {
        const PostingKind* k = printingKind();
        return k ? k->printChoiceSetting : QString();
    }
    QString pendingTemplate, docListTemplate, summaryTemplate, detailTemplate;
    QString partyTemplate; // the list of the per-party view (lists.parties)
    QString docListTitle; // "采购业务单据表" after the party text
    QString summaryTitle, detailTitle; // bTitle of the summary and detail prints; empty: none

    // Saving, approving and the pending documents.
    struct SaveHooks {
        // Header checks in their order; the first refusal text, empty when all pass.
        std::function<QString(Session&, const DocHeaderInput&)> headerCheck;
        // The kind's own questions at save, before the stock check; false stops.
        std::function<bool(Session&, Prompt&, const DocHeaderInput&)> questions;
        // The kind's own questions after the stock check (a customer's
        // prepayment); false stops.
        std::function<bool(Session&, Prompt&, const DocHeaderInput&)> laterQuestions;
        // Appends the header row with status 0 under in.djh.
        std::function<void(Session&, const DocHeaderInput&)> writeHeader;
        // The payable writeHeader stores for the lines under a number (kinds
        // whose paid amount is typed beside it); unset: none.
        std::function<double(Session&, const QString& djh)> payable;
        // Steps after the header, inside the save's transaction (balancing,
        // marking a source document). A refusal rolls the whole save back.
        std::function<StepResult(Session&, const DocHeaderInput&)> afterHeader;
        // Approval and un-approval of one document (ApproveOptions::shownId:
        // the header row the window showed).
        std::function<ApproveResult(Session&, Prompt&, const QString& djh, const ApproveOptions&)> approve;
        // The approval right after the save when approving on save; unset: `approve`.
        std::function<ApproveResult(Session&, Prompt&, const QString& djh, const ApproveOptions&)> approveAtSave;
        std::function<UnapproveResult(Session&, Prompt&, const QString& djh, const UnapproveOptions&)> unapprove;
        // Amounts of a pending document after its lines changed (updateCheckShdjYfje).
        std::function<void(Session&, const QString& djh)> pendingTotals;
        // Inside the deletion of a pending document (explicit or with its last
        // line): takes back the marks it left on other documents.
        std::function<void(Session&, const QString& djh)> afterDeletePending;
    } save;

    // Lines: what a line of the kind holds and how it is proposed.
    struct LineHooks {
        // The price proposed for a goods item in a unit (empty: the base unit)
        // for the document's party.
        std::function<double(Session&, const QString& party, const QString& goods, const QString& unit)> price;
        // The price proposed at a line's place (a transfer's cost in its sending
        // warehouse at its date); set, the line editor and the picker take it
        // instead of `price`.
        std::function<double(Session&, const LinePlace&)> placedPrice;
        // The price the line editor proposes when its unit changes (unset: `price`).
        std::function<double(Session&, const QString& party, const QString& goods, const QString& unit)> unitPrice;
        // The sale prices of the lines may not be changed (the setting
        // cs_xgdj): grid cells and staged cells of the price and the price with
        // tax refuse a change, and the line editor locks price, price with tax
        // and total.
        std::function<bool(const Session&)> pricesFixed;
        // A scan takes this price instead of the one the barcode's unit carries.
        bool scanTakesPrice = false;
        // A scanned line keeps its price as found (a transfer: the cost times
        // the unit's factor), not rounded to the price decimals.
        bool scanPriceAsFound = false;
        // The line column the total is valued at when scans add up (a transfer
        // valued at its sale price); unset: the price column.
        std::function<QString(const Session&)> valuePrice;
        // The kind's own columns of a line or staged row at `place` (cost,
        // retail price, unit factor; the fixed marks of a fresh row).
        std::function<void(Session&, const LinePlace&, QList<QPair<QString, QVariant>>&)> ownColumns;
        // Quantity that moves stock when a line's quantity becomes q (0 with
        // the kind's "receive later" setting).
        std::function<double(Session&, double q)> moveQty;
        // The same for a quantity typed into the grid, when the grid's rule
        // differs from the editor's (unset: moveQty).
        std::function<double(Session&, double q)> gridMoveQty;
        // A scanned line's amount is the price before it is rounded to the
        // amount decimals (the price, tax and total use the rounded one).
        bool scanAmountUnrounded = false;
        // Another unit in the line editor changes the unit alone: the prices
        // and the amount stay as they are.
        bool unitKeepsPrices = false;
        // A staged row keeps the sale price as typed; a line keeps it rounded
        // to the amount decimals.
        bool stagedSaleUnrounded = false;
        // A total typed with a zero price prices the line after the kind's
        // checks (which then see the zero price); false: before them.
        bool totalPricedAfterChecks = false;
        // A double click on a history or quote row copies its figures in the
        // unit shown (false: the base unit is chosen first).
        bool historyKeepsUnit = false;
        // The goods a scanned barcode stands for in the document; nullopt
        // when none (the message is `barcodeNotFound`).
        std::function<std::optional<BarcodeHit>(Session&, const DocContext&, const QString& barcode)> barcode;
        // The start of a new line or staged row (a stocktake proposes the book
        // quantity and the serial numbers in stock); unset: quantity 1.
        std::function<void(Session&, const LinePlace&, double& qty, QString& serials)> proposal;
        // The line editor shows the goods (code, name, unit, …, stock) only when
        // the goods has a stock row in the warehouse; without one its labels
        // stay empty (a stocktake reads the goods through the stock row).
        bool goodsShownWithStockRow = false;
        // The line editor's checks before a line is written (false: nothing is written).
        std::function<bool(Session&, Prompt&, LineCheck&)> check;
        // The line editor's history of the goods for the party when the kind
        // lists another kind's documents its own way; unset: history().
        std::function<SqlQuery(Session&, const QString& goods, const QString& party)> history;
        // The check of a kit's materials before they are added (their stock,
        // kit_materials::stockCheck); false adds nothing.
        std::function<bool(Session&, Prompt&, const DocContext&, const QString& product, double kits)> kitCheck;
        // The line editor shows the cost per base unit (lineBaseCost) in a box
        // the operator may change, and the line keeps what is typed.
        std::function<bool(Session&)> costEditable;
        // Further pages of the line editor: the party's quotes of the goods
        // (kb_bjrq, kb_bj, g_sj, u_name, kb_note; the page only shows when it has
        // rows) and the goods' purchases (date, gl_djh, price, quantity, total).
        std::function<SqlQuery(Session&, const QString& goods, const QString& party)> quotes;
        // The quotes page shows the goods' preset purchase price g_jj too
        // (to operators who may see costs).
        bool quotesShowPurchasePrice = false;
        // The quotes are a supplier's purchase prices: the page is there
        // whether or not it has rows, and its prices show to operators who
        // may see costs (false: a customer's, by the sale-price right).
        bool quotesAtCost = false;
        std::function<SqlQuery(Session&, const QString& goods)> purchases;
        // A double click on a history row takes its price and quantity into
        // the editor (on a quote row, its price).
        bool historyCopies = false;
        // A history or quote row copied takes the tax rate 0, the price with
        // tax being the price (purchase orders and returns).
        bool historyTakesNoTax = false;
        // The history lists the newest lines by line id, whatever their
        // document numbers (a purchase order).
        bool historyByLineId = false;
        // The line editor refuses a discount of 0 or less with this text
        // before it looks at the quantity (empty: the kind's own check decides).
        QString discountRefusedFirst;
        // The history page lists sales lines (ls_xsrq, gl_djh, ls_dj, ls_sl,
        // ls_zje) as "客户消费该商品记录", with sale prices by their right; the
        // serial page then reads "串号信息".
        bool historyOfSales = false;
        // The sale price proposed for a goods item in a unit (empty: the base
        // unit) of kinds that keep one beside the price (lineSalePrice).
        std::function<double(Session&, const QString& goods, const QString& unit)> salePrice;
    } lines;

    // The goods picker.
    struct PickerHooks {
        // A kind with its own list (goods, stock in the warehouse as kc_sl)
        // replaces the shared list and its check boxes.
        std::function<SqlQuery(Session&, const DocContext&, const PickerListFilter&)> list;
        // The kind's list reads the two boxes, which stay on the picker
        // (false: they, the default quantity and the new goods button go).
        bool listKeepsBoxes = false;
        // A kind with a stage check stages every goods item of a batch once
        // at quantity 1 when the check lets it (no limit, no default
        // quantity, no duplicate question). `answer` lives for one add action
        // ("" not asked).
        std::function<PickerStage(Session&, Prompt&, const DocContext&, const QString& goods, QString& answer)>
            stageCheck;
        // Such a kind refuses batches of more rows than this (0: no limit).
        int stagedBatchLimit = 0;
        // A kind with its own list still offers "添加新商品" (by the right).
        bool newGoods = false;
        // Goods with less than one unit in stock are refused with the first
        // text, or asked about with the second when negative stock is allowed;
        // the first answer holds for the rest of the add action. Empty: no
        // stock question when staging.
        QString shortStockRefusal;
        QString shortStockQuestion;
        // A staged row proposes the first serial number in stock.
        bool firstSerial = false;
        // Goods are picked one at a time, the focused row only, always through
        // the line editor: no batch, no duplicate question, no direct pick on
        // a double click.
        bool oneThroughEditor = false;
        // Goods are picked one at a time as above (the focused row, through the
        // line editor, nothing asked about goods already staged or on the
        // document), but a double click with automatic picking (cs_tmzdsc)
        // still stages the row at once, asking about its stock only.
        bool oneAtATime = false;
        // A single pick counts as added again only when this operator's lines
        // of a draft hold the goods item (every line of a pending document);
        // false: any operator's line under the number counts.
        bool singleDuplicateOwnLines = false;
        // Goods already staged or on the document are added without a question
        // (false: the duplicate question of single picks and batches).
        bool noDuplicateQuestion = false;
        // The search matches the colour too.
        bool searchesColour = true;
        // Enter in the search box moves the focus into the goods list (false:
        // the focus stays in the search box).
        bool enterFocusesList = true;
        // A click on a goods list's column header reads the list again in
        // that order (false: it puts the rows the list read in that order,
        // in the grid, without reading them again).
        bool headerReadsListAgain = true;
        // The staged list's columns by field in the kind's own order, the
        // others left out; empty: the receipt's order.
        QStringList stagedOrder;
        // Staged rows take changes in their cells (false: read-only, as gifts are).
        bool stagedEditable = true;
        // The search box refuses the characters ! " % & ' , = ? [ \ ] ^ and
        // the at sign (false: every character can be typed; the search is
        // bound and its pattern escaped either way).
        bool searchRefusesChars = true;
        // The search follows every change of its text, whatever cs_hcj says,
        // and takes the text trimmed, not upper-cased.
        bool searchAsTyped = false;
        // The picker window's client height, and the width of its staged
        // group while the window is at most 1300 pixels wide (wider: half the
        // width less 100); 0: the two groups share the width.
        int clientHeight = 598;
        int stagedWidth = 0;
        // The characters the search box refuses are swallowed by every
        // control of the picker, not only by the search box.
        bool refusesCharsEverywhere = false;
        // Asked when the picker closes with staged rows.
        QString closeQuestion = QStringLiteral("当前单据还未保存，是否保存？");
        // 确定 with nothing staged does nothing: the picker stays open
        // (false: it copies nothing and closes).
        bool confirmNeedsStaged = false;
        // 确定 starts the copied lines' moving quantity (line.moveQty) at 0
        // while this holds; unset: at the whole quantity.
        std::function<bool(Session&)> copiesNoMoveQty;
    } picker;

    // The query tab's views of kinds that post no ledger rows: the document
    // view, the lines below it and the detail view (unset: the ledger).
    struct ListHooks {
        std::function<SqlQuery(Session&, const QueryFilter&)> docView;
        std::function<SqlQuery(Session&, const QString& djh)> docLines;
        std::function<SqlQuery(Session&, const QueryFilter&)> detail;
        // The summary view and the lines of one goods item below it (unset:
        // the ledger rows of the kind's flag).
        std::function<SqlQuery(Session&, const QueryFilter&)> summary;
        std::function<SqlQuery(Session&, const QString& goods, const QueryFilter&)> goodsLines;
        // A fourth view of quantity and amount per party (a requisition's
        // 部门表: zsl and zje per department); unset: the kind has none.
        std::function<SqlQuery(Session&, const QueryFilter&)> parties;
    } lists;

    // Printing.
    struct PrintHooks {
        // The report file of one document.
        std::function<QString(const Session&)> documentTemplate;
    } print;

    QString pendingContext() const { return context + QStringLiteral("sh"); }
};

} // namespace kav
