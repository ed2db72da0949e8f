/*
 * Describes eight ledger reports as rows of one table and turns the row for a report, together
 * with the user's filter, into SQL, print variables and the document to preview. The table is
 * built once on first use and looked up by form name. The LedgerStats methods then read the chosen
 * entry as k_ and the session as s_, so reports differ mostly by data, while the two summaries
 * have their own queries. Queries are returned as text with positional parameters, and each
 * condition must append its parameter at the moment it appends its placeholder. The column lists
 * name fields that the queries select, so a column and the extra select text behind it have to
 * change together.
 */
#include "reports/ledger_stats.h"

#include "core/like_pattern.h"
#include "core/session.h"
#include "core/system_settings.h"
#include "core/text_helpers.h"
#include "posting/print/print_binding.h"

namespace kav {

namespace {

using F = StatsFormat;
using R = StatsRight;

// Shared by the customer and the supplier statement, which differ in the rights they pass: the
// customer side gives Both, TaxSales and DiscountSales, the supplier side Cbj, TaxPurchase and
// DiscountPurchase. The untaxed amount gl_je goes with the tax right, not the price right, so it
// appears and disappears together with the tax columns. gc_name does not come from the ledger
// view: a kind using this list must select it in its extra columns.
std::vector<StatsColumn> statementColumns(R price, R tax, R discount)
{
    return { { "gl_djh", "单据号" }, { "gl_kdrq", "出库日期" }, { "ghs_name", "相关单位" }, { "g_sn", "商品编号" },
        { "g_name", "商品名称" }, { "gc_name", "类别名称" }, { "gl_dj", "单价", F::Amount, price },
        { "gl_sl", "数量", F::Quantity, R::Always, true }, { "gl_dzl", "折扣", F::Text, discount },
        { "gl_tax", "税率", F::Text, tax }, { "gl_taxdj", "含税单价", F::Amount, tax },
        { "gl_je", "金额", F::Amount, tax }, { "gl_taxje", "税额", F::Amount, tax, true },
        { "gl_zje", "总金额", F::Amount, price, true }, { "dw_name", "单位" }, { "gg_name", "规格型号" },
        { "color_name", "颜色", F::Text, R::Colour }, { "ck_name", "仓库名称" }, { "gl_bz", "备注" },
        { "gl_note", "单据备注" } };
}

// Common columns of the receipt and return reports. The two switches must agree with the kind's
// query: category needs gc_name and goodsRemark needs g_bz, and both come from the joined goods
// tables. The return kinds, which do without that join, therefore pass false for both.
std::vector<StatsColumn> stockColumns(const char* dateCaption, R price, R colour, bool category, bool goodsRemark)
{
    std::vector<StatsColumn> v = { { "gl_djh", "单据号" }, { "gl_kdrq", dateCaption }, { "ghs_name", "相关单位" },
        { "g_sn", "商品编号" }, { "g_name", "商品名称" }, { "gl_dj", "单价", F::Amount, price },
        { "gl_sl", "数量", F::Quantity, R::Always, true }, { "gl_zje", "总金额", F::Amount, price, true },
        { "dw_name", "单位" }, { "gg_name", "规格型号" }, { "color_name", "颜色", F::Text, colour } };
    // Inserted at this point, not at the end, so that the category stands before the warehouse
    // name on screen.
    if (category)
        v.push_back({ "gc_name", "商品类别" });
    v.push_back({ "ck_name", "仓库名称" });
    v.push_back({ "gl_bz", "备注" });
    v.push_back({ "gl_note", "单据备注" });
    if (goodsRemark)
        v.push_back({ "g_bz", "商品备注" });
    return v;
}

// The prefix a. is the alias of qmv_goodslist in documents(); a query that names the ledger
// differently cannot use this list. The kinds copy it when the table is first built, so
// ledgerStatsKinds() must not be called while static objects are still being initialised.
const QStringList kGoodsSearch = { "a.g_sn", "a.g_name", "a.g_jm" };

// The entries are positional aggregates, so a value added or dropped in the middle shifts those
// after it, and several neighbours are plain booleans the compiler cannot tell apart. The first
// entry of the party kinds has a special role: the SalesOnly join, the handler filter and the
// restricted search all take it as the sales kind, so it must exist and stay first wherever one of
// these is used.
std::vector<LedgerStatsKind> makeKinds()
{
    std::vector<LedgerStatsKind> v;

    LedgerStatsKind fhcb { "TF_Fhcb", "发货成本统计", StatsParty::CustomersAndDepartments, { "xs" }, { "ly" },
        "客户/部门：", "商品信息：", StatsCategory::Exact, false, false, true, StatsCustomerJoin::None,
        "a.gl_zcb as zje,c.gc_name as gc_name", kGoodsSearch, {}, "a.id desc",
        { { "所有单据(&V)", "" }, { "销售出库单(&W)", "xs" }, { "顾客退货单(&X)", "xt" }, { "部门领用单(&Y)", "ly" },
            { "部门退回单(&Z)", "lt" } },
        true,
        // Department and production documents preview on the layouts the
        // settings chose for the operator: the fixed layouts with costs told
        // an operator without the cost-price right what goods cost.
        { { "XS", "spxs", "XS", nullptr, &ReportFiles::spxs }, { "XT", "xsth", "XT", nullptr, &ReportFiles::xsth },
            { "LY", "LY", "LY", nullptr, &ReportFiles::bmly }, { "LT", "LY", "LY", nullptr, &ReportFiles::bmth } },
        // A requisition's or department return's price and total are its
        // cost: with the sale-price right alone they told an operator without
        // the cost right what goods cost, so they need both rights.
        { { { "gl_djh", "单据号" }, { "gl_kdrq", "出库日期" }, { "ghs_name", "相关单位" }, { "g_sn", "商品编号" },
              { "g_name", "商品名称" }, { "gc_name", "类别名称" }, { "gl_dj", "单价", F::Amount, R::Both },
              { "gl_cbj", "成本价", F::Amount, R::Both }, { "gl_sl", "数量", F::Quantity, R::Always, true },
              { "gl_zje", "总金额", F::Amount, R::Both, true, true }, { "zje", "总成本", F::Amount, R::Both, true },
              { "dw_name", "单位" }, { "gg_name", "规格型号" }, { "color_name", "颜色", F::Text, R::Colour },
              { "ck_name", "仓库名称" }, { "gl_bz", "备注" } },
            "fhcbdjb.fr3", "fhcbdjb", false },
        StatsView { { { "ghs_name", "相关单位" }, { "g_sn", "商品编号" }, { "g_name", "商品名称" },
                        { "gc_name", "类别名称" }, { "dw_name", "单位" }, { "gg_name", "规格型号" },
                        { "color_name", "颜色", F::Text, R::Colour }, { "zsl", "数量", F::Quantity, R::Always, true },
                        // The summary's cost needs the cost right: shown to
                        // everyone, it told an operator without that right
                        // what the goods sent cost.
                        { "zje", "成本", F::Amount, R::Cbj, true } },
            "fhcbhzb.fr3", "fhcbhzb", true },
        R::Both, StatsPrintParty::Title, true, false };
    v.push_back(fhcb);

    // The rate of a line is profit times 100 over the sale amount: a profit of 50 on 200 gives 25.
    // The iif returns 0 for a zero amount instead of dividing by it. The customer's address and
    // telephone come from alias e, which exists because this kind asks for the All join.
    LedgerStatsKind xsml { "TF_Xsmltj", "销售毛利统计表", StatsParty::CustomersOnly, { "xs", "xt" }, {}, "客户名称：",
        "商品或客户地址：", StatsCategory::WhenNamed, true, false, true, StatsCustomerJoin::All,
        "a.gl_zcb as glcbj,a.gl_lr as xslr,c.gc_name as gc_name,"
        "iif(a.gl_zje<>0,a.gl_lr*100.00/a.gl_zje,0) as lrl,e.kh_address as kh_address,e.kh_tele as kh_tele",
        { "a.g_sn", "a.g_name", "a.g_jm", "a.ck_name" }, {}, "a.id desc",
        { { "所有单据(&X)", "" }, { "销售出库单(&Y)", "xs" }, { "顾客退货单(&Z)", "xt" } }, true,
        { { "XS", "spxs", "XS", nullptr, &ReportFiles::spxs }, { "XT", "xsth", "XT", nullptr, &ReportFiles::xsth } },
        { { { "gl_djh", "单据号" }, { "ghs_name", "客户名称" }, { "g_sn", "商品编号" }, { "g_name", "商品名称" },
              { "gc_name", "商品类别" }, { "gl_sl", "数量", F::Quantity, R::Always, true },
              { "gl_dj", "销售价", F::Amount, R::Xsj }, { "gl_zje", "销售额", F::Amount, R::Xsj, true },
              { "gl_cbj", "成本价", F::Amount, R::Cbj }, { "glcbj", "成本额", F::Amount, R::Cbj, true },
              // The margin rate with the sale amount gives the cost: it needs
              // both rights, as the profit does, not none.
              { "xslr", "毛利", F::Amount, R::Both, true }, { "lrl", "毛利率", F::Rate, R::Both },
              { "gl_kdrq", "销售日期" }, { "dw_name", "单位" }, { "gg_name", "规格型号" },
              { "color_name", "颜色", F::Text, R::Colour }, { "ck_name", "仓库名称" }, { "kh_address", "客户地址" },
              { "kh_tele", "客户电话" }, { "gl_bz", "备注" } },
            "xsmldjb.fr3", "xsmldjb", true },
        StatsView {
            { { "kh_name", "客户名称" }, { "g_sn", "商品编号" }, { "g_name", "商品名称" }, { "gc_name", "商品类别" },
                { "dw_name", "单位" }, { "gg_name", "规格型号" }, { "color_name", "颜色", F::Text, R::Colour },
                // The summary's figures follow the rights of the same figures
                // in the document table: shown to everyone, its cost, profit
                // and margin told an operator without the cost right what
                // goods cost.
                { "zsl", "销售数量", F::Quantity, R::Always, true }, { "zje", "销售额", F::Amount, R::Xsj, true },
                { "glzcb", "销售成本", F::Amount, R::Cbj, true }, { "zlr", "毛利", F::Amount, R::Both, true },
                { "lrl", "毛利率", F::Rate, R::Both }, { "kh_address", "客户地址" } },
            "xsmlhzb.fr3", "xsmlhzb", true },
        R::Both, StatsPrintParty::None, true, false };
    // Set by name after the positional list. It is also set for the receipt and the issue
    // statistics; the other five kinds keep the default of the type.
    xsml.marksTreeNodes = true;
    v.push_back(xsml);

    // A statement lists documents without a summary, hence nullopt. Printing with
    // StatsPrintParty::Customer makes printVariables() fill the kh variables, which the layout
    // needs to address the customer.
    LedgerStatsKind fhdzd { "TF_Fhdzd", "发货对帐单", StatsParty::CustomersAndDepartments, { "xs", "xt" },
        { "ly", "lt" }, "客户/部门：", "商品信息：", StatsCategory::WithSubcategories, true, false, true,
        StatsCustomerJoin::None, "c.gc_name as gc_name", kGoodsSearch, {}, "a.gl_kdrq desc,a.id",
        { { "所有单据(&V)", "" }, { "销售出库单(&W)", "xs" }, { "顾客退货单(&X)", "xt" }, { "部门领用单(&Y)", "ly" },
            { "部门退回单(&Z)", "lt" } },
        true,
        // Department and production documents preview on the layouts the
        // settings chose for the operator: the fixed layouts with costs told
        // an operator without the cost-price right what goods cost.
        { { "XS", "spxs", "XS", nullptr, &ReportFiles::spxs }, { "XT", "xsth", "XT", nullptr, &ReportFiles::xsth },
            { "LY", "LY", "LY", nullptr, &ReportFiles::bmly }, { "LT", "LY", "LY", nullptr, &ReportFiles::bmth } },
        { statementColumns(R::Both, R::TaxSales, R::DiscountSales), "fhdzd.fr3", "fhdzd", false }, std::nullopt,
        R::Both, StatsPrintParty::Customer, false, false };
    v.push_back(fhdzd);

    // Counterpart of the customer statement for suppliers. Prices here are purchase prices, so the
    // cost right alone opens them, where the customer statement asks for both rights.
    LedgerStatsKind shdzd { "TF_Shdzd", "收货对帐单", StatsParty::SuppliersAndDepartments, { "cj", "ct" },
        { "sc", "st" }, "供货商/部门：", "商品信息：", StatsCategory::WithSubcategories, true, false, true,
        StatsCustomerJoin::None, "c.gc_name as gc_name", kGoodsSearch, {}, "a.gl_kdrq desc,a.id",
        { { "所有单据(&V)", "" }, { "采购入库单(&W)", "cj" }, { "采购退货单(&X)", "ct" }, { "生产入库单(&Y)", "sc" },
            { "次品返工单(&Z)", "st" } },
        true,
        // Department and production documents preview on the layouts the
        // settings chose for the operator: the fixed layouts with costs told
        // an operator without the cost-price right what goods cost.
        { { "CJ", "cgjh", "CJ", nullptr, &ReportFiles::cgjh }, { "CT", "cgth", "CT", nullptr, &ReportFiles::cgth },
            { "SC", "SC", "SC", nullptr, &ReportFiles::scrk }, { "ST", "SC", "SC", nullptr, &ReportFiles::sctk } },
        { statementColumns(R::Cbj, R::TaxPurchase, R::DiscountPurchase), "shdzd.fr3", "shdzd", false }, std::nullopt,
        R::Cbj, StatsPrintParty::Supplier, false, false };
    v.push_back(shdzd);

    // g_bz is selected from the goods table d because stockColumns() is asked for the goods remark
    // here. The search also covers document number and notes, so a key can find rows by their
    // document as well as by their goods.
    LedgerStatsKind rktj { "TF_Rktj", "入库统计表", StatsParty::SuppliersAndDepartments, { "cj" }, { "sc" },
        "供货商/部门：", "商品信息：", StatsCategory::WithSubcategories, false, false, true, StatsCustomerJoin::None,
        "c.gc_name as gc_name,d.g_bz as g_bz",
        { "a.g_sn", "a.g_name", "a.gg_name", "a.g_jm", "a.gl_djh", "a.gl_note", "a.gl_bz" }, {}, "a.gl_kdrq desc,a.id",
        { { "所有单据(&X)", "" }, { "采购入库单(&Y)", "cj" }, { "生产入库单(&Z)", "sc" } }, false,
        { { "CJ", "cgjh", "CJ", nullptr, &ReportFiles::cgjh }, { "SC", "SC", "SC", nullptr, &ReportFiles::scrk } },
        { stockColumns("入库日期", R::Cbj, R::Always, true, true), "rktjb.fr3", "rktjb", true }, std::nullopt, R::Cbj,
        StatsPrintParty::None, false, true };
    rktj.marksTreeNodes = true;
    v.push_back(rktj);

    // Reads the ledger view alone: without the goods join there is no c or d alias, so the
    // category must stay None and the extra columns empty.
    LedgerStatsKind rkth { "TF_Rkthtj", "退货统计表", StatsParty::SuppliersAndDepartments, { "ct" }, { "st" },
        "供货商/部门：", "商品名称或编码：", StatsCategory::None, false, false, false, StatsCustomerJoin::None, "",
        { "a.g_sn", "a.g_name", "a.g_jm", "a.gg_name", "a.gl_djh" }, {}, "a.gl_kdrq desc,a.id",
        { { "所有单据(&X)", "" }, { "采购退单(&Y)", "ct" }, { "次品返工单(&Z)", "st" } }, false,
        { { "CT", "cgth", "CT", nullptr, &ReportFiles::cgth }, { "ST", "SC", "SC", nullptr, &ReportFiles::sctk } },
        { stockColumns("退货日期", R::Cbj, R::Always, false, false), "thtjb.fr3", "thtjb", true }, std::nullopt, R::Cbj,
        StatsPrintParty::None, false, true };
    v.push_back(rkth);

    // Sales rows and department rows share one list, but a customer's address and area exist just
    // for sales. The left join leaves them null on department rows, and ifnull turns that into
    // empty text. The document number stands in the separate search list, so a key is compared
    // with it on sales rows and not on department rows.
    LedgerStatsKind cktj { "TF_Cktj", "出库统计表", StatsParty::CustomersAndDepartments, { "xs" }, { "ly" },
        "客户/部门：", "商品信息：", StatsCategory::WithSubcategories, false, true, true, StatsCustomerJoin::SalesOnly,
        "c.gc_name as gc_name,d.g_sccs as g_sccs,ifnull(e.kh_address,'') as kh_address,"
        "ifnull(e.z_name,'') as z_name",
        { "a.g_sn", "a.g_name", "a.g_jm", "a.gl_note", "a.gl_bz", "a.gg_name" }, { "a.gl_djh" }, "a.gl_kdrq desc,a.id",
        { { "所有单据(&X)", "" }, { "销售出库单(&Y)", "xs" }, { "部门领用单(&Z)", "ly" } }, false,
        { { "XS", "spxs", "XS", nullptr, &ReportFiles::spxs }, { "LY", "LY", "LY", nullptr, &ReportFiles::bmly } },
        { { { "gl_djh", "单据号" }, { "gl_kdrq", "出库日期" }, { "ghs_name", "相关单位" }, { "g_sn", "商品编号" },
              { "g_name", "商品名称" }, { "gl_dj", "单价", F::Amount, R::Both },
              { "gl_sl", "数量", F::Quantity, R::Always, true }, { "gl_zje", "总金额", F::Amount, R::Both, true },
              { "dw_name", "单位" }, { "gg_name", "规格型号" }, { "color_name", "颜色", F::Text, R::Colour },
              { "gc_name", "商品类别" }, { "u_name", "经办人" }, { "ck_name", "仓库名称" }, { "g_sccs", "产品产地" },
              { "kh_address", "客户地址" }, { "z_name", "所属地区" }, { "gl_bz", "备注" }, { "gl_note", "单据备注" } },
            "cktjb.fr3", "cktjb", false },
        std::nullopt, R::Both, StatsPrintParty::None, false, false };
    cktj.marksTreeNodes = true;
    v.push_back(cktj);

    // Uses the same column builder as the supplier returns, but with both price rights, and with
    // the colour column tied to the colour setting instead of being shown at all times.
    LedgerStatsKind cktk { "TF_Cktktj", "退库统计表", StatsParty::CustomersAndDepartments, { "xt" }, { "lt" },
        "客户/部门：", "商品名称或编码：", StatsCategory::None, false, false, false, StatsCustomerJoin::None, "",
        { "a.g_sn", "a.g_name", "a.g_jm", "a.gg_name", "a.gl_djh" }, {}, "a.gl_kdrq desc,a.id",
        { { "所有单据(&X)", "" }, { "顾客退货单(&Y)", "xt" }, { "部门退回单(&Z)", "lt" } }, false,
        { { "XT", "xsth", "XT", nullptr, &ReportFiles::xsth }, { "LT", "LY", "LY", nullptr, &ReportFiles::bmth } },
        { stockColumns("退库日期", R::Both, R::Colour, false, false), "tktjb.fr3", "tktjb", false }, std::nullopt,
        R::Both, StatsPrintParty::None, false, false };
    v.push_back(cktk);
    return v;
}

// Tells departments by the lower-case 'd' that parties() puts before their codes; the two must
// change together. The test is case-sensitive, and an empty code, meaning no party chosen, is not
// a department. Callers strip the letter before comparing with ghs_sn.
bool isDepartment(const QString& code)
{
    return code.startsWith(QLatin1Char('d'));
}

} // namespace

const std::vector<LedgerStatsKind>& ledgerStatsKinds()
{
    // Built on the first call and never changed afterwards, so references and pointers into it
    // stay valid until static objects are destroyed at exit.
    static const std::vector<LedgerStatsKind> v = makeKinds();
    return v;
}

// Compares the form name exactly, including case. An unknown name gives nullptr, which the caller
// must check; a found pointer refers to the shared table and must not be deleted.
const LedgerStatsKind* findLedgerStatsKind(const QString& form)
{
    for (const LedgerStatsKind& k : ledgerStatsKinds())
        if (form == QString::fromUtf8(k.form))
            return &k;
    return nullptr;
}

// Translates the right named by a column into the current settings. They are read anew at each
// call, so an answer is not remembered here when the settings change.
bool LedgerStats::allowed(StatsRight right) const
{
    const SystemSettings& st = s_.settings;
    switch (right) {
    case R::Always:
        return true;
    case R::Cbj:
        return st.canSeeCbj;
    case R::Xsj:
        return st.canSeeXsj;
    // Needed where one figure would reveal the other, as with profit: seeing it beside the sale
    // amount gives the cost by subtraction.
    case R::Both:
        return st.canSeeCbj && st.canSeeXsj;
    case R::Colour:
        return st.cs_cs026();
    case R::TaxSales:
        return isPriceColVisible(st.text(QStringLiteral("cs_hs")), QStringLiteral("xs"), st.priceRights());
    case R::TaxPurchase:
        return isPriceColVisible(st.text(QStringLiteral("cs_hs")), QStringLiteral("cj"), st.priceRights());
    case R::DiscountSales:
        return st.cs_jhzk() && st.canSeeXsj;
    case R::DiscountPurchase:
        return st.cs_jhzk() && st.canSeeCbj;
    }
    // Reached just by a value without a case above; such a right is refused, so a new enumerator
    // hides its columns until it is handled here.
    return false;
}

// Builds the row list of a report from its table entry. Placeholders are bound by position, so the
// order of the blocks below is also the order of the parameters; moving one block means moving its
// text and its push together.
SqlQuery LedgerStats::documents(const StatsFilter& filter) const
{
    SqlQuery q;
    q.sql = QStringLiteral("select a.*");
    // Tests for an empty string, not for a null pointer: a kind without extra columns must hold
    // "".
    if (*k_.extraColumns)
        q.sql += QLatin1Char(',') + QString::fromUtf8(k_.extraColumns);
    q.sql += QStringLiteral(" from qmv_goodslist a");
    // Inner joins, so a ledger row whose goods item or class no longer exists drops out of the
    // reports that join. Aliases c and d come from here, and the category conditions and extra
    // columns rely on them.
    if (k_.joinGoods)
        q.sql += QStringLiteral(" join qmv_goods d on d.g_sn=a.g_sn join qmv_goodsclass c on c.gc_sn=d.gc_sn");
    // Only a customer's rows take its data: a department's code may equal a
    // customer's.
    if (k_.customerJoin == StatsCustomerJoin::All)
        q.sql += QStringLiteral(" left join qmv_khxx e on e.kh_sn=a.ghs_sn");
    else if (k_.customerJoin == StatsCustomerJoin::SalesOnly)
        q.sql += QStringLiteral(" left join qmv_khxx e on e.kh_sn=a.ghs_sn and ")
            + kindIn(QStringLiteral("a.gl_flag"), { k_.partyKinds.first() });
    // Both ends of the period are included, and rows without a document number are left out.
    q.sql += QStringLiteral(" where a.gl_djh<>'' and a.gl_kdrq>=? and a.gl_kdrq<=?");
    // This assigns the whole list instead of appending, so anything above that came to need a
    // parameter would lose it. The joins get by without placeholders.
    q.params = { filter.period.fromText(), filter.period.toText() };
    // Rows of a sale whose customer is gone are not listed (the customer is
    // joined for its address); other rows do not depend on a customer.
    if (k_.customerJoin == StatsCustomerJoin::All)
        q.sql += QStringLiteral(" and e.kh_sn is not null");
    else if (k_.customerJoin == StatsCustomerJoin::SalesOnly)
        q.sql += QStringLiteral(" and (e.kh_sn is not null or not ")
            + kindIn(QStringLiteral("a.gl_flag"), { k_.partyKinds.first() }) + QLatin1Char(')');
    // A kind that offers no warehouse choice passes an empty name, so a value left in the filter
    // cannot narrow its list unseen. The call itself is made for each kind, since the scope also
    // depends on the session.
    addWarehouseScope(q, s_, QStringLiteral("a"), k_.warehouseFilter ? filter.warehouse : QString());

    switch (k_.category) {
    case StatsCategory::None:
        break;
    case StatsCategory::WithSubcategories:
        addCategory(q, QStringLiteral("d.gc_sn"), filter.category);
        break;
    // Differs from WithSubcategories in the last argument alone.
    case StatsCategory::Exact:
        addCategory(q, QStringLiteral("d.gc_sn"), filter.category, false);
        break;
    // The category counts when the filter says it was named; otherwise its code is ignored even if
    // one is set.
    case StatsCategory::WhenNamed:
        if (filter.categoryNamed)
            addCategory(q, QStringLiteral("d.gc_sn"), filter.category);
        break;
    }

    const QString key = cleanSearchKey(filter.key);
    QStringList fields = k_.searchFields;
    // The case has no else, so rows of another kind yield null, and a comparison with null is
    // never true. In the issue statistics a key found in the document number thus selects a sales
    // row, while a department row has to match through one of the ordinary search fields.
    for (const QString& f : k_.partyKindOnlySearch)
        fields << QStringLiteral("(case when %1 then %2 end)")
                      .arg(kindIn(QStringLiteral("a.gl_flag"), { k_.partyKinds.first() }), f);
    addSearch(q, fields, key);

    if (k_.handlerFilter) {
        // With a name given, the condition applies to department rows too. The name is bound as a
        // pattern, and the doubled backslash is a single one in the SQL, matching the escaping
        // done by likeContaining().
        if (!filter.handler.isEmpty()) {
            q.sql += QStringLiteral(" and a.u_name like ? escape '\\'");
            q.params.push_back(likeContaining(filter.handler));
        } else {
            // Sales rows are listed only with a handler name.
            q.sql += QStringLiteral(" and (a.u_name is not null or not ")
                + kindIn(QStringLiteral("a.gl_flag"), { k_.partyKinds.first() }) + QLatin1Char(')');
        }
    }

    // The party rule: a department picks the department kinds, any other
    // party the customer or supplier kinds, and no party all of them.
    QStringList kinds = k_.partyKinds + k_.departmentKinds;
    // Example with the issue statistics: "d05" leaves the kinds at ly and the party at "05", "K01"
    // keeps the code and leaves xs, and an empty code keeps both kinds. Without the change of
    // kinds, department "05" would also bring the sales of a customer "05".
    QString party = filter.partyCode;
    if (!party.isEmpty()) {
        // For a report with customers only, a leading 'd' is part of the code and must not be cut
        // off.
        if (k_.party != StatsParty::CustomersOnly && isDepartment(party)) {
            kinds = k_.departmentKinds;
            party = party.mid(1);
        } else {
            kinds = k_.partyKinds;
        }
    }
    q.sql += QStringLiteral(" and ") + kindIn(QStringLiteral("a.gl_flag"), kinds);
    // Tested again after the prefix was cut: a bare "d" leaves nothing to compare, and the list
    // then holds the rows of all departments.
    if (!party.isEmpty()) {
        q.sql += QStringLiteral(" and a.ghs_sn=?");
        q.params.push_back(party);
    }
    q.sql += QStringLiteral(" order by ") + QString::fromUtf8(k_.order);
    return q;
}

// Has a query for two forms: TF_Fhcb is recognised by name and anything else gets the gross profit
// query. A further kind with a summary view needs its own branch here, with result names that
// match the view's columns.
SqlQuery LedgerStats::summary(const StatsFilter& filter) const
{
    SqlQuery q;
    const QString form = QString::fromUtf8(k_.form);
    if (form == QLatin1String("TF_Fhcb")) {
        // Cost issued per goods item and party name; no search, no number condition.
        q.sql = QStringLiteral("select a.g_name as g_name,a.dw_name as dw_name,a.gg_name as gg_name,"
                               "a.color_name as color_name,c.gc_name as gc_name,b.* from qmv_goods a,qmv_goodsclass c,"
                               "(select a.g_sn as g_sn,a.ghs_name as ghs_name,sum(a.gl_sl) as zsl,sum(a.gl_zcb) as zje "
                               "from qmv_goodslist a where a.gl_kdrq>=? and a.gl_kdrq<=?");
        q.params = { filter.period.fromText(), filter.period.toText() };
        // No warehouse name is passed, in line with the document list of this report, which offers
        // no warehouse choice either.
        addWarehouseScope(q, s_, QStringLiteral("a"));
        QStringList kinds = k_.partyKinds + k_.departmentKinds;
        QString party = filter.partyCode;
        if (!party.isEmpty()) {
            kinds = isDepartment(party) ? k_.departmentKinds : k_.partyKinds;
            if (isDepartment(party))
                party = party.mid(1);
        }
        q.sql += QStringLiteral(" and ") + kindIn(QStringLiteral("a.gl_flag"), kinds);
        if (!party.isEmpty()) {
            q.sql += QStringLiteral(" and a.ghs_sn=?");
            q.params.push_back(party);
        }
        // Grouping by name and not by code adds up parties that share a name in one line. The
        // outer select supplies the descriptive goods fields, so they need not be grouped.
        q.sql += QStringLiteral(" group by a.g_sn,a.ghs_name) b where a.g_sn=b.g_sn and a.gc_sn=c.gc_sn");
        // Placed after the subquery is closed: here a is qmv_goods, while inside the brackets the
        // same letter stood for the ledger. Its parameters follow those of the subquery, as its
        // text does.
        addCategory(q, QStringLiteral("a.gc_sn"), filter.category, false);
        q.sql += QStringLiteral(" order by a.g_sn");
        return q;
    }
    // Gross profit per goods item and customer; the rate from the sums. The
    // sales sum is compared after rounding: a sale and its full return net to
    // a residue such as 5.6e-17 rather than 0, and the rate would come out as
    // an absurd figure of many digits instead of 0.
    q.sql = QStringLiteral(
                "select a.g_name as g_name,b.gc_name as gc_name,a.dw_name as dw_name,a.gg_name as gg_name,"
                "a.color_name as color_name,c.kh_name as kh_name,c.kh_address as kh_address,c.kh_tele as kh_tele,d.*,"
                "iif(round(d.zje,8)<>0,d.zlr*100.00/d.zje,0) as lrl from qmv_goods a,qmv_goodsclass b,qmv_khxx c,"
                "(select x.g_sn as g_sn,x.ghs_sn as ghs_sn,sum(x.gl_zcb) as glzcb,sum(x.gl_sl) as zsl,sum(x.gl_zje) as "
                "zje,"
                "sum(x.gl_lr) as zlr from qmv_goodslist x where ")
        + kindIn(QStringLiteral("x.gl_flag"), k_.partyKinds) + QStringLiteral(" and x.gl_kdrq>=? and x.gl_kdrq<=?");
    q.params = { filter.period.fromText(), filter.period.toText() };
    // Repeats the search fields of the TF_Xsmltj entry under alias x. A field added there must be
    // added here too, or the two views would answer the same key with different rows.
    addSearch(q, { "x.g_sn", "x.g_name", "x.g_jm", "x.ck_name" }, cleanSearchKey(filter.key));
    addWarehouseScope(q, s_, QStringLiteral("x"), filter.warehouse);
    if (!filter.partyCode.isEmpty()) {
        q.sql += QStringLiteral(" and x.ghs_sn=?");
        q.params.push_back(filter.partyCode);
    }
    // These are inner joins: a group whose customer, goods item or class is gone does not appear,
    // as in the document list of the same report.
    q.sql
        += QStringLiteral(" group by x.g_sn,x.ghs_sn) d where a.gc_sn=b.gc_sn and a.g_sn=d.g_sn and c.kh_sn=d.ghs_sn");
    // Follows the WhenNamed rule of the document list, so both views cover the same categories.
    if (filter.categoryNamed)
        addCategory(q, QStringLiteral("b.gc_sn"), filter.category);
    q.sql += QStringLiteral(" order by a.g_sn desc");
    return q;
}

// Supplies the pick list for the party field. Forbidden customers and suppliers are left out, and
// the code column is what later arrives as partyCode in the filter.
SqlQuery LedgerStats::parties() const
{
    SqlQuery q;
    switch (k_.party) {
    case StatsParty::CustomersOnly:
        q.sql = QStringLiteral("select kh_sn as code,kh_name as name,kh_tele as tele,kh_address as address,"
                               "kh_lxr as lxr,kh_jm as jm from qmv_khxx where kh_forbid=0 order by code");
        break;
    // A union matches columns by position, so the department half fills contact fields with empty
    // text to reach six, and takes its column names from the first half. The 'd' before the
    // department code keeps it apart from an equal customer code; the final order applies to the
    // merged list.
    case StatsParty::CustomersAndDepartments:
        q.sql = QStringLiteral("select kh_sn as code,kh_name as name,kh_tele as tele,kh_address as address,"
                               "kh_lxr as lxr,kh_jm as jm from qmv_khxx where kh_forbid=0 union "
                               "select 'd'||de_sn,de_name,'','','','' from qmv_dept order by code");
        break;
    case StatsParty::SuppliersAndDepartments:
        q.sql = QStringLiteral("select ghs_sn as code,ghs_name as name,ghs_tele as tele,ghs_address as address,"
                               "ghs_lxr as lxr,ghs_jm as jm from qmv_ghsxx where ghs_forbid=0 union "
                               "select 'd'||de_sn,de_name,'','','','' from qmv_dept order by code");
        break;
    }
    return q;
}

// Collects what the layouts print besides the rows. Company data and the period are set for each
// report; the rest depends on the kind's print party.
ReportVariables LedgerStats::printVariables(const StatsFilter& filter, const QString& partyText, bool summaryView) const
{
    ReportVariables v = companyVariables(s_.settings.company);
    v.set(QStringLiteral("date1"), filter.period.from.toString(QStringLiteral("yyyy-MM-dd")));
    v.set(QStringLiteral("date2"), filter.period.to.toString(QStringLiteral("yyyy-MM-dd")));
    const QString party = partyText.trimmed();
    const bool department = isDepartment(filter.partyCode);
    switch (k_.printParty) {
    case StatsPrintParty::None:
        break;
    case StatsPrintParty::Title:
        // The caption is supplied for the document view and left unset for the summary.
        if (!summaryView)
            v.set(QStringLiteral("title"), QString::fromUtf8(k_.caption));
        break;
    case StatsPrintParty::Customer:
    case StatsPrintParty::Supplier: {
        const bool customer = k_.printParty == StatsPrintParty::Customer;
        // The prefix picks one of two parallel sets of names, khName to khAddress or ghsName to
        // ghsAddress.
        const QString p = customer ? QStringLiteral("kh") : QStringLiteral("ghs");
        if (customer)
            v.set(QStringLiteral("title"), party);
        // The text shown in the party field is the starting value. It remains for a department,
        // whose contact fields then print empty because no record is read.
        QString name = party, lxr, tele, address;
        if (filter.partyCode.isEmpty()) {
            name = customer ? QStringLiteral("所有客户") : QStringLiteral("所有供货商");
        } else if (!department) {
            // A picked customer or supplier prints as its record reads: one
            // deleted since the pick prints with an empty name and contacts.
            const Rows r = customer
                ? s_.db().rows(QStringLiteral("select kh_name,kh_lxr,kh_tele,kh_address from qmv_khxx where kh_sn=?"),
                    { filter.partyCode })
                : s_.db().rows(
                    QStringLiteral("select ghs_name,ghs_lxr,ghs_tele,ghs_address from qmv_ghsxx where ghs_sn=?"),
                    { filter.partyCode });
            name.clear();
            if (!r.empty()) {
                // Both selects return name, contact, telephone and address in this order, which is
                // what lets one block read either result.
                name = r.text(0, 0);
                lxr = r.text(0, 1);
                tele = r.text(0, 2);
                address = r.text(0, 3);
            }
        }
        v.set(p + QStringLiteral("Name"), name);
        v.set(p + QStringLiteral("Lxr"), lxr);
        v.set(p + QStringLiteral("Tele"), tele);
        v.set(p + QStringLiteral("Address"), address);
        break;
    }
    }
    return v;
}

// Finds the preview by the first two characters of the document number, ignoring case: a number
// starting with "xs" takes the XS entry. If none fits, the result is false and out is left as it
// was, so the caller must look at the result first.
bool LedgerStats::documentFor(const QString& number, ReportDocument& out) const
{
    const QString prefix = number.left(2).toUpper();
    for (const StatsPreview& p : k_.previews) {
        if (prefix != QString::fromUtf8(p.prefix))
            continue;
        // A fixed file takes precedence over the operator's setting. The entries in this table
        // leave it null, so returns, department and production documents get their file from the
        // settings.
        QString file;
        if (p.fixedFile)
            file = QString::fromUtf8(p.fixedFile);
        // Sales bills and purchase receipts keep an empty file, so that the
        // template choice, when the settings ask for it, decides.
        else if (p.setting && prefix != QLatin1String("XS") && prefix != QLatin1String("CJ"))
            file = s_.settings.reportFiles.*(p.setting);
        out = { number, QString::fromUtf8(p.header), QString::fromUtf8(p.lines), file };
        return true;
    }
    return false;
}

// Decides whether a row stays when a document kind is chosen from the menu. The empty code of the
// first menu entry keeps each row. Otherwise case is ignored, and containsKind sets how strict the
// match is: for kind "xs", a flag "XS" passes either way, while a longer flag such as "xs2" passes
// just with containsKind.
bool LedgerStats::keepsKind(const QString& flag, const QString& kind) const
{
    if (kind.isEmpty())
        return true;
    const QString f = flag.toLower();
    return k_.containsKind ? f.contains(kind.toLower()) : f == kind.toLower();
}

} // namespace kav
