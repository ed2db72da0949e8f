#include "sales/forms/spdd.h"

#include "core/session.h"
#include "docui/docframe_line_editor.h"
#include "docui/docframe_picker.h"
#include "docui/frame_menus.h"
#include "docui/order_query_tab.h"
#include "posting/documents/order_docs.h"
#include "sales/forms/spdd_modi.h"
#include "sales/sales_rules.h"
#include "sales/spdd.h"
#include "sales/spxs.h"
#include "widgets/data_grid.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

namespace kav {

namespace {

DocFrameForm::Captions captions()
{
    DocFrameForm::Captions c = DocFrameForm::Captions::tabs(QStringLiteral("销售订单"), QStringLiteral("销售订单"),
        QStringLiteral("待审核销售订单"), QStringLiteral("销售订单查询"));
    c.pickerNeedsWarehouse = true;
    c.resetFreesWarehouse = true; // a new draft opens the warehouse choice, left lines or not
    c.partyLabel = QStringLiteral("客户名称：");
    c.importCaption = QStringLiteral("从Excel导入商品销售单(&E)");
    c.exportCaption = QStringLiteral("导出商品销售单到Excel(&X)");
    c.importExportButton = QStringLiteral("导入导出");
    c.entryMenu = frameEntryMenu();
    c.importForm = QStringLiteral("TF_Spdd_Import");
    // Over the focused order's lines: its customer; the order list's menu
    // holds the void item alone.
    c.docLinesLabel = QStringLiteral("单据的详细信息：");
    // Entering the pending tab keeps its boxes.
    c.pendingEntryClearsBoxes = false;
    c.docListMenuOwn = true;
    // Orders carry no serial link under their lines.
    c.serialLink.clear();
    // The window's keys are its function keys and Esc: Enter moves no focus
    // and acts on no row.
    c.enterActsOnRows = false;
    c.enterMovesFocus = false;
    // The window sees F2 before the lines do: the picker opens on a price or
    // quantity cell too.
    c.linesKeysToWindow = true;
    // A double click on any cell of a line opens its line editor.
    c.lineDoubleClickOnEditable = true;
    return c;
}

TradeDocForm::Options options()
{
    TradeDocForm::Options o;
    o.partyLabel = QStringLiteral("客户名称：");
    o.dateLabel = QStringLiteral("订货日期：");
    o.warehouseLabel = QStringLiteral("出货仓库：");
    o.payableLabel = QStringLiteral("应收金额：");
    o.paidLabel = QStringLiteral("实收金额：");
    o.accountLabel = QStringLiteral("同时选择收款账户：");
    o.settlementKind = QStringLiteral("xs");
    o.partyAdd = QStringLiteral("添加客户(F8)");
    o.partyRight = 3;
    o.partyAddForm = QStringLiteral("TF_Khgl_Add");
    o.partyModiForm = QStringLiteral("TF_Khgl_Modi");
    o.takeAddedParty = true;
    o.prices = TradeDocForm::Options::Prices::Sales;
    o.accountOnPayable = true;
    o.dateHidesAccount = true;
    o.partyButtonHidesAccount = true;
    o.amountBoxesFormatted = true;
    o.partyListOnTabs = true;
    // The pending tab's customer list is searched by name, short code, code,
    // telephone and address.
    o.partyListSearch = { QStringLiteral("kh_name"), QStringLiteral("kh_jm"), QStringLiteral("kh_sn"),
        QStringLiteral("kh_tele"), QStringLiteral("kh_address") };
    // The customer search and every text box of the tabs take every
    // character typed.
    o.partyKeyRefusesSearchChars = false;
    o.textTakesEveryChar = true;
    o.picker = QStringLiteral("TF_Spdd_Add");
    o.pickerCaption = QStringLiteral("增加商品(销售订单)");
    o.pickerPerUse = true;
    o.order = &salesOrderTables();
    // A customer is taken by 确定(F5) or a double click, not by Enter.
    o.partyEnterChooses = false;
    // The handler button shows with the settlement combo's focus too.
    o.handlerButtonWithSettlement = true;
    return o;
}

} // namespace

TF_Spdd::TF_Spdd(Session& session, QWidget* parent, Prompt* prompt)
    : SalesDocForm(session, salesOrderKind(), captions(), options(), parent, prompt)
{
    setObjectName(QStringLiteral("TF_Spdd"));
    buildFrame();
    btnAddOld->setText(QStringLiteral("商品添加(F2)"));
    buildCustomerPanel();
    setupGrids();
}

TF_Spdd::~TF_Spdd() = default;

double TF_Spdd::payableAmount() const
{
    return sales::dueAmount(session_, kind().lineTable, QStringLiteral("ls_zje"), djh());
}

bool TF_Spdd::paidFollowsPayable() const
{
    return sales::paidFollowsDue(session_);
}

void TF_Spdd::fillKindLists()
{
    SalesDocForm::fillKindLists();
    // No invoice, no kit materials, no new goods on an order.
    for (QWidget* w : { static_cast<QWidget*>(tfpno), static_cast<QWidget*>(tfpje), static_cast<QWidget*>(lfpno) })
        w->hide();
    const bool external = session_.settings.flag(QStringLiteral("cs_ysdh"));
    LSN2->setVisible(external);
    tsn2->setVisible(external);
}

void TF_Spdd::applyKindRights()
{
    SalesDocForm::applyKindRights();
    btnAddNew->hide();
}

void TF_Spdd::configurePicker(DocPickerDialog* picker)
{
    // The order's staged prices may always be changed.
    picker->setKindColumns([this](DocPickerDialog& p) { configureSalesOrderPicker(p, columnRules()); });
    salesOrderPickerTexts(*picker);
    // The warehouse box is shown by cs_kc alone; its tick is the one a fresh
    // window has (picker()).
    picker->warehouseBoxByBinding = false;
    picker->chkCk->setText(QStringLiteral("显示当前仓库的商品"));
    picker->chkGhs->setText(QStringLiteral("显示当前客户的商品"));
    picker->warehouseBoxByNegativeStock = true;
    // The window keeps the program's font size, not the forms' setting.
    picker->keepFont(QApplication::font());
}

DocPickerDialog* TF_Spdd::picker()
{
    // A fresh window has the warehouse box ticked.
    DocPickerDialog* p = SalesDocForm::picker();
    p->chkCk->setChecked(true);
    return p;
}

bool TF_Spdd::openLineEditor(const LineEditorTarget& target)
{
    DocLineEditorDialog d(session_, kind(), target, QStringLiteral("商品信息(销售订单)"), this, prompt_);
    d.setObjectName(QStringLiteral("TF_Spdd_Sele"));
    // The price box and its levels follow the setting cs_xgdj; the price with
    // tax and the total stay open.
    configureSalesEditor(d, columnRules(), !session_.settings.flag(QStringLiteral("cs_xgdj")), SalesSerialPage::None);
    return runLineEditor(d, target);
}

ReportVariables TF_Spdd::draftVariables() const
{
    return orders::draftPrintVariables(session_, salesOrderTables(), headerInput(), payableAmount(), paidAmount());
}

void TF_Spdd::openDateChange(const QString& number)
{
    TF_Spdd_Modi d(session_, number, this, prompt_);
    // The pending list is put back on the order, under its new number.
    if (d.exec() == QDialog::Accepted)
        session_.dlg.dateChgDjh = d.savedNumber();
}

// ------------------------------------------------------------------ grids

std::vector<GridColumn> TF_Spdd::entryColumns() const
{
    std::vector<GridColumn> c = SalesDocForm::entryColumns();
    for (GridColumn& col : c)
        if (col.field == QLatin1String("ls_sl"))
            col.caption = QStringLiteral("订单数量");
    return c;
}

std::vector<GridColumn> TF_Spdd::pendingLineColumns() const
{
    std::vector<GridColumn> c = SalesDocForm::pendingLineColumns();
    for (GridColumn& col : c)
        if (col.field == QLatin1String("ls_sl"))
            col.caption = QStringLiteral("订单数量");
    return c;
}

SalesColumnRules TF_Spdd::columnRules() const
{
    SalesColumnRules r = SalesDocForm::columnRules();
    // The source number columns of the pending and query lists, with the box.
    r.external = session_.settings.flag(QStringLiteral("cs_ysdh"));
    // Orders carry no serial numbers; the entry lines show the discount as
    // "折扣" with the price after it.
    r.serials = false;
    r.entryDiscountedPrice = true;
    return r;
}

std::vector<GridColumn> TF_Spdd::pendingColumns() const
{
    const SalesColumnRules r = columnRules();
    return { GridColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 124).count(),
        GridColumn(QStringLiteral("ls_xsrq"), QStringLiteral("开单日期"), 138),
        GridColumn(QStringLiteral("kh_name"), QStringLiteral("客户名称"), 180),
        GridColumn(QStringLiteral("ck_name"), QStringLiteral("仓库名称"), 90), moneyColumn("ls_yfje", "应收金额"),
        moneyColumn("ls_sfje", "实收金额"), GridColumn(QStringLiteral("ls_kmmc"), QStringLiteral("结算方式"), 80),
        GridColumn(QStringLiteral("u_name"), QStringLiteral("经办人"), 70),
        GridColumn(QStringLiteral("a_name"), QStringLiteral("操作员"), 70),
        GridColumn(QStringLiteral("gl_djh2"), QStringLiteral("原始单号"), 100).allow(r.external),
        GridColumn(QStringLiteral("ls_note"), QStringLiteral("备注"), 150) };
}

std::vector<GridColumn> TF_Spdd::docViewColumns() const
{
    const SalesColumnRules r = columnRules();
    return { GridColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 124).count(),
        GridColumn(QStringLiteral("ls_xsrq"), QStringLiteral("开单日期"), 138),
        GridColumn(QStringLiteral("kh_name"), QStringLiteral("客户名称"), 180),
        GridColumn(QStringLiteral("ck_name"), QStringLiteral("仓库名称"), 90), moneyColumn("ls_yfje", "应收金额"),
        moneyColumn("ls_sfje", "实收金额"),
        GridColumn(QStringLiteral("ls_qk"), QStringLiteral("作废"), 45).formatted(OrderQueryTab::voidFormat()),
        GridColumn(QStringLiteral("ls_checker"), QStringLiteral("审核人"), 70),
        GridColumn(QStringLiteral("ls_chkrq"), QStringLiteral("审核日期"), 90),
        GridColumn(QStringLiteral("gl_djh2"), QStringLiteral("原始单号"), 100).allow(r.external),
        GridColumn(QStringLiteral("a_name"), QStringLiteral("操作员"), 70),
        GridColumn(QStringLiteral("u_name"), QStringLiteral("经办人"), 70),
        GridColumn(QStringLiteral("ls_note"), QStringLiteral("备注"), 150) };
}

namespace {

// The figures of order lines in the order of `fields`: price, discount, price
// after discount, sold, ordered and open quantities, amounts. The discount
// shows whenever discounts are on; the tax amount is "税金" below the order
// list and "税额" in the detail view.
std::vector<GridColumn> orderFigures(
    const SalesColumnRules& r, bool discounts, const QString& taxCaption, std::initializer_list<const char*> fields)
{
    auto qty = [&](const char* f, const char* c) {
        GridColumn col(QString::fromUtf8(f), QString::fromUtf8(c), 70);
        col.formatted(r.qty).sum().footerFormat = r.qtySum;
        return col;
    };
    auto money = [&](const char* f, const QString& c, bool allowed) {
        GridColumn col(QString::fromUtf8(f), c, 85);
        col.formatted(r.amount).allow(allowed).sum().footerFormat = r.amountSum;
        return col;
    };
    const std::vector<GridColumn> all {
        GridColumn(QStringLiteral("ls_dj"), QStringLiteral("单价"), 80).formatted(r.amount).allow(r.sale),
        GridColumn(QStringLiteral("ls_dzl"), QStringLiteral("折扣"), 55).allow(discounts),
        GridColumn(QStringLiteral("dj"), QStringLiteral("折后价"), 75).formatted(r.amount).allow(r.sale),
        qty("ls_cksl", "销售数量"), qty("ls_sl", "订单数量"), qty("dsl", "剩余数量"),
        money("ls_je", QStringLiteral("金额"), r.tax),
        GridColumn(QStringLiteral("ls_tax"), QStringLiteral("税率"), 55).allow(r.tax),
        GridColumn(QStringLiteral("ls_taxdj"), QStringLiteral("含税单价"), 80).formatted(r.amount).allow(r.tax),
        money("ls_taxje", taxCaption, r.tax), money("ls_zje", QStringLiteral("总金额"), r.sale)
    };
    std::vector<GridColumn> c;
    for (const char* f : fields)
        for (const GridColumn& col : all)
            if (col.field == QString::fromUtf8(f))
                c.push_back(col);
    return c;
}

} // namespace

std::vector<GridColumn> TF_Spdd::ledgerColumns() const
{
    const SalesColumnRules r = columnRules();
    std::vector<GridColumn> c { GridColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 120).count(),
        GridColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90),
        GridColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 160),
        GridColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 90),
        GridColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 60).allow(r.colour),
        GridColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 45) };
    for (const GridColumn& f : orderFigures(r, session_.settings.cs_jhzk(), QStringLiteral("税金"),
             { "ls_dj", "ls_dzl", "dj", "ls_cksl", "ls_sl", "dsl", "ls_je", "ls_tax", "ls_taxdj", "ls_taxje",
                 "ls_zje" }))
        c.push_back(f);
    c.push_back(GridColumn(QStringLiteral("a_name"), QStringLiteral("操作员"), 70));
    c.push_back(GridColumn(QStringLiteral("ls_bz"), QStringLiteral("备注"), 120));
    return c;
}

std::vector<GridColumn> TF_Spdd::summaryColumns() const
{
    // Orders have no summary view.
    return { GridColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90) };
}

std::vector<GridColumn> TF_Spdd::detailColumns() const
{
    const SalesColumnRules r = columnRules();
    std::vector<GridColumn> c { GridColumn(QStringLiteral("ls_xsrq"), QStringLiteral("开单日期"), 130).count(),
        GridColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 120),
        GridColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90),
        GridColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 160) };
    for (const GridColumn& f : orderFigures(r, session_.settings.cs_jhzk(), QStringLiteral("税额"),
             { "ls_dj", "ls_dzl", "ls_tax", "ls_taxdj", "ls_je", "ls_taxje", "ls_cksl", "ls_sl", "dsl", "ls_zje" }))
        c.push_back(f);
    for (GridColumn col :
        { GridColumn(QStringLiteral("ls_qk"), QStringLiteral("作废"), 45).formatted(OrderQueryTab::voidFormat()),
            GridColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 45),
            GridColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 90),
            GridColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 60),
            GridColumn(QStringLiteral("kh_name"), QStringLiteral("客户名称"), 150),
            GridColumn(QStringLiteral("ck_name"), QStringLiteral("仓库名称"), 80),
            GridColumn(QStringLiteral("u_name"), QStringLiteral("经办人"), 70),
            GridColumn(QStringLiteral("ls_checker"), QStringLiteral("审核人"), 70),
            GridColumn(QStringLiteral("ls_chkrq"), QStringLiteral("审核日期"), 90),
            GridColumn(QStringLiteral("ls_note"), QStringLiteral("备注"), 120) })
        c.push_back(col);
    return c;
}

} // namespace kav
