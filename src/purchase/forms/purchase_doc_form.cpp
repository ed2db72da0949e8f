/*
 * Gives the trade document window its purchase side: supplier options, the supplier panel,
 * settlement data for the header and the draft print, and the line columns. A kind's window starts
 * from purchaseOptions(), passes the result to the constructor and later calls
 * buildSupplierPanel(), which fills the purchase names of the panel's controls. When header data
 * is gathered, headerInput() adds the settlement to what the base collected, and draftVariables()
 * prints from that same input. The grids of the various kinds share purchaseLineColumns(), steered
 * by a LineColumnSet.
 */
#include "purchase/forms/purchase_doc_form.h"

#include "core/session.h"
#include "docui/party_panel.h"
#include "purchase/cgjh.h"
#include "purchase/purchase_rules.h"
#include "widgets/data_grid.h"
#include "widgets/number_box.h"

#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>

namespace kav {

// Static, so that a derived constructor can call it, and change the result, while it is still
// preparing the arguments for this base.
TradeDocForm::Options PurchaseDocForm::purchaseOptions()
{
    Options o;
    o.partyLabel = QStringLiteral("供货商：");
    o.settlementKind = QStringLiteral("cg");
    o.partyRight = 2;
    o.partyAddForm = QStringLiteral("TF_Ghsgl_Add");
    o.partyModiForm = QStringLiteral("TF_Ghsgl_Modi");
    o.prices = Options::Prices::Purchase;
    return o;
}

PurchaseDocForm::PurchaseDocForm(Session& session, const DocKind& kind, const Captions& captions,
    const Options& options, QWidget* parent, Prompt* prompt)
    : TradeDocForm(session, kind, captions, options, parent, prompt)
{ }

PurchaseDocForm::~PurchaseDocForm() = default;

// The panel's controls belong to partyPanel; the members set here are further pointers to them.
// They are null until this has run, so nothing may use them earlier.
void PurchaseDocForm::buildSupplierPanel()
{
    buildPartyPanel();
    tghs = tparty;
    btnSeleGhs = btnSeleParty;
    RzPanelGhs = partyPanel;
    tkey = partyPanel->tkey;
    comSx = partyPanel->comSx;
    gridGhs = partyPanel->grid;
    btnGhsAdd = partyPanel->btnAdd;
    btnGhsModi = partyPanel->btnModi;
    btnGhsOK = partyPanel->btnOK;
    btnGhsExit = partyPanel->btnExit;
}

double PurchaseDocForm::payableAmount() const
{
    return purchase::payable(session_, kind_->lineTable, djh());
}

bool PurchaseDocForm::paidFollowsPayable() const
{
    return cgjh::paidFollowsPayable(session_);
}

// Extends the base's header data, so an override in a kind's window has to call this one to keep
// the settlement. The method of payment goes in as its position in comJsfs, which makes the order
// of that list part of the data, and as -1 when nothing is selected. The account goes in as text.
DocHeaderInput PurchaseDocForm::headerInput() const
{
    DocHeaderInput in = TradeDocForm::headerInput();
    in.extra.insert(cgjh_keys::paid, paidAmount());
    in.extra.insert(cgjh_keys::jsfs, comJsfs->currentIndex());
    in.extra.insert(cgjh_keys::account, comYhzh->currentText());
    return in;
}

ReportVariables PurchaseDocForm::draftVariables() const
{
    // The payable amount is taken from what the box tyfje shows, not worked out again through
    // payableAmount(); text that is no number counts as 0. headerInput() is virtual, so a kind's
    // own header data is printed too.
    return cgjh::draftPrintVariables(session_, headerInput(), numberBoxText(tyfje).toDouble(), paidAmount());
}

// ------------------------------------------------------------------ grids

std::vector<GridColumn> PurchaseDocForm::purchaseLineColumns(const LineColumnSet& set) const
{
    const bool cost = session_.settings.canSeeCbj;
    const bool tax = taxColumnsVisible();
    // The discount and the discounted price would give the cost away, so they need the cost right
    // as well as the discount setting.
    const bool disc = discountColumnsVisible() && cost;
    const CellFormat a = amountFormat(), q = qtyFormat();
    // A null stays blank instead of turning into a zero; 0.85 is shown as 0.8500.
    const CellFormat four
        = [](const QVariant& v) { return v.isNull() ? QString() : QString::number(v.toDouble(), 'f', 4); };
    auto editable = [&](GridColumn c) { return set.editable ? c.edit() : c; };
    // The column is a named variable because footerFormat is a plain member: it is assigned at the
    // end of the chain, and the finished column is returned afterwards.
    auto qtySum = [&](const char* field, const QString& caption) {
        GridColumn c(QString::fromUtf8(field), caption, 70);
        c.formatted(q).sum().footerFormat = qtySumFormat();
        return c;
    };
    std::vector<GridColumn> c;
    if (set.pending)
        c.push_back(GridColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 120));
    c.push_back(GridColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90).count());
    c.push_back(GridColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 170));
    const GridColumn unit(QStringLiteral("dw_name"), QStringLiteral("单位"), 45);
    if (!set.unitAfterColour)
        c.push_back(unit);
    c.push_back(GridColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 90));
    c.push_back(GridColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 60).allow(colourVisible()));
    if (set.unitAfterColour)
        c.push_back(unit);
    // These three columns are made ahead because they have two possible places. With
    // discountBesidePrice the order is price, discount, discounted price, quantity, amount, tax
    // rate, taxed price; without it price, quantity, tax rate, taxed price, discount, discounted
    // price, amount. The two conditions below exclude each other, so each column is added once.
    const GridColumn dzl
        = editable(GridColumn(QStringLiteral("jh_dzl"), QStringLiteral("折扣"), 55).formatted(four).allow(disc));
    const GridColumn dj = GridColumn(QStringLiteral("dj"), QStringLiteral("折后价"), 75).formatted(a).allow(disc);
    GridColumn je(QStringLiteral("jh_je"), QStringLiteral("金额"), 85);
    je.formatted(a).allow(tax).sum().footerFormat = amountSumFormat();
    c.push_back(editable(GridColumn(QStringLiteral("jh_dj"), QStringLiteral("单价"), 80).formatted(a).allow(cost)));
    if (set.discountBesidePrice)
        c.insert(c.end(), { dzl, dj });
    c.push_back(editable(qtySum("jh_sl", set.qtyCaption)));
    // The two further quantities of an order line are not passed through editable(), so they stay
    // read-only even in an entry grid.
    if (set.received) {
        c.push_back(qtySum("jh_rksl", QStringLiteral("采购数量")));
        c.push_back(qtySum("dsl", QStringLiteral("剩余数量")));
    }
    if (set.discountBesidePrice)
        c.push_back(je);
    c.push_back(editable(GridColumn(QStringLiteral("jh_tax"), QStringLiteral("税率"), 55).formatted(four).allow(tax)));
    c.push_back(
        editable(GridColumn(QStringLiteral("jh_taxdj"), QStringLiteral("含税单价"), 80).formatted(a).allow(tax)));
    if (!set.discountBesidePrice)
        c.insert(c.end(), { dzl, dj, je });
    GridColumn taxje(QStringLiteral("jh_taxje"), set.pending ? QStringLiteral("税金") : QStringLiteral("税额"), 75);
    taxje.formatted(a).allow(tax).sum().footerFormat = amountSumFormat();
    c.push_back(taxje);
    GridColumn zje(QStringLiteral("jh_zje"), QStringLiteral("总金额"), 90);
    zje.formatted(a).allow(cost).sum().footerFormat = amountSumFormat();
    c.push_back(zje);
    if (set.serials)
        c.push_back(GridColumn(QStringLiteral("g_xlh"), QStringLiteral("序列号"), 110));
    if (set.orderNo)
        c.push_back(
            GridColumn(QStringLiteral("gl_djh2"), QStringLiteral("订单编号"), 110).allow(session_.settings.cs_cs007()));
    if (set.pending)
        c.push_back(GridColumn(QStringLiteral("a_name"), QStringLiteral("操作员"), 70));
    c.push_back(GridColumn(QStringLiteral("jh_bz"), QStringLiteral("备注"), 120));
    return c;
}

std::vector<GridColumn> PurchaseDocForm::pendingHeadColumns() const
{
    return { GridColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 124).count(),
        GridColumn(QStringLiteral("j_jhrq"), QStringLiteral("开单日期"), 138),
        GridColumn(QStringLiteral("ghs_name"), QStringLiteral("供货商"), 180),
        GridColumn(QStringLiteral("ck_name"), QStringLiteral("仓库名称"), 90), moneyColumn("j_yfje", "应付金额"),
        moneyColumn("j_sfje", "实付金额") };
}

} // namespace kav
