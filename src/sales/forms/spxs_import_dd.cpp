/*
 * Adapts the shared order import dialog to sales orders. The base class receives the table names
 * from salesOrderTables() and the wording from captions(); the constructor then only lays out the
 * order grid and the line grid. Rights and number formats are read from the session once, during
 * construction, and shape the columns of both grids.
 */
#include "sales/forms/spxs_import_dd.h"

#include "core/number_format.h"
#include "core/session.h"
#include "core/text_helpers.h"
#include "sales/spdd.h"
#include "widgets/data_grid.h"

namespace kav {

namespace {

OrderImportDialog::Captions captions()
{
    // The list fills Captions by position, so entries must keep the struct's member order; two
    // swapped strings would still compile.
    OrderImportDialog::Captions c { QStringLiteral("导入销售订单"), QString(), QStringLiteral("客户/单据号："),
        QStringLiteral("客户名称"), QStringLiteral("仓库名称"), QStringLiteral("应收金额"),
        QStringLiteral("销售数量"), true, QStringLiteral("单据明细："), false };
    c.allTimeFrom = QDate(2010, 1, 1);
    return c;
}

} // namespace

TF_Spxs_ImportDD::TF_Spxs_ImportDD(Session& session, QWidget* parent, Prompt* prompt)
    : OrderImportDialog(session, salesOrderTables(), captions(), parent, prompt)
{
    setObjectName(QStringLiteral("TF_Spxs_ImportDD"));
    // The sales orders list number first and name no approver; their lines
    // show the sold quantity before the ordered one.
    const SystemSettings& st = session_.settings;
    const bool prices = st.canSeeXsj;
    // The discount rate needs the sale price right as well as cs_jhzk, because price and rate
    // would otherwise be separable.
    const bool disc = prices && st.flag(QStringLiteral("cs_jhzk"));
    const NumberFormatSettings nf = st.numberFormat();
    const CellFormat a = cellFormat(setJeColFormat(nf)), q = cellFormat(setSlColFormat(nf));
    auto qty = [&](const char* f, const char* c) {
        GridColumn col(QString::fromUtf8(f), QString::fromUtf8(c), 70);
        col.formatted(q).sum().footerFormat = cellFormat(setSlSumFormat(nf));
        return col;
    };
    // The right covers the whole column, so the footer sum goes with the amounts.
    auto money = [&](const char* f, const char* c) {
        GridColumn col(QString::fromUtf8(f), QString::fromUtf8(c), 85);
        col.formatted(a).allow(prices).sum().footerFormat = cellFormat(setHjjeSumFormat(nf));
        return col;
    };
    auto plain
        = [](const char* f, const char* c, int w) { return GridColumn(QString::fromUtf8(f), QString::fromUtf8(c), w); };
    // A false flag gives an empty cell, so only imported orders stand out.
    const CellFormat flag
        = [](const QVariant& x) { return isTrueValue(x.toString()) ? QStringLiteral("√") : QString(); };
    gridOrders->setColumns({ plain("gl_djh", "单据号", 120).count(), plain("ls_xsrq", "开单日期", 130),
        plain("kh_name", "客户名称", 170), plain("ck_name", "仓库名称", 90), money("ls_yfje", "应收金额"),
        plain("ls_qk", "已导入", 50).formatted(flag), plain("u_name", "经办人", 70), plain("a_name", "操作员", 70),
        plain("gl_djh2", "原始单号", 100).allow(st.cs_ysdh()), plain("ls_note", "备注", 150) });
    // The unit price takes the money format and right but no footer sum, unlike the ls_zje total.
    gridOrderLines->setColumns({ plain("g_sn", "商品编号", 90).count(), plain("g_name", "商品名称", 170),
        plain("gg_name", "规格型号", 90), plain("dw_name", "单位", 45),
        plain("ls_dj", "单价", 80).formatted(a).allow(prices), plain("ls_dzl", "打折率", 55).allow(disc),
        qty("ls_cksl", "销售数量"), qty("ls_sl", "订单数量"), qty("dsl", "剩余数量"), money("ls_zje", "总金额") });
}

} // namespace kav
