/*
 * Supplies what the customer documents share on top of the trade document window: the customer
 * panel, invoice boxes, handler list, extra header keys and grid columns. TF_Spxs and TF_Spdd call
 * buildFrame(), buildCustomerPanel() and setupGrids() in that order from their constructors.
 * fillKindLists() and resetEntryHeader() prepare the boxes that headerInput() later reads. The
 * grid methods ask the virtual columnRules() anew on each call, so a kind changes its columns by
 * adding to those rules, and changed settings or rights show at the next call.
 */
#include "sales/forms/sales_doc_form.h"

#include "core/figure_rights.h"

#include "core/combo_lists.h"
#include "core/lookups.h"
#include "core/prompt.h"
#include "core/session.h"
#include "docui/party_panel.h"
#include "sales/sales_rules.h"
#include "widgets/column_length.h"
#include "widgets/combo_fill.h"
#include "widgets/number_box.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace kav {

// TF_Spxs starts from these options, while TF_Spdd fills a set of its own, so a change here does
// not reach the order window.
TradeDocForm::Options SalesDocForm::salesOptions()
{
    Options o;
    o.partyLabel = QStringLiteral("客户名称：");
    o.partyRight = 3;
    o.partyModiForm = QStringLiteral("TF_Khgl_Modi");
    o.prices = Options::Prices::Sales;
    o.accountOnPayable = true;
    o.dateChangeForm = QStringLiteral("TF_ModiDateXs");
    return o;
}

SalesDocForm::SalesDocForm(Session& session, const DocKind& kind, const Captions& captions, const Options& options,
    QWidget* parent, Prompt* prompt)
    : TradeDocForm(session, kind, captions, options, parent, prompt)
{ }

SalesDocForm::~SalesDocForm() = default;

void SalesDocForm::buildCustomerPanel()
{
    buildPartyPanel();
    // From here on the sales names are copies of the panel's pointers, so they can be taken only
    // after buildPartyPanel().
    tkh = tparty;
    btnSeleKh = btnSeleParty;
    RzPanelKh = partyPanel;
    tkey = partyPanel->tkey;
    gridKh = partyPanel->grid;
    btnKhModi = partyPanel->btnModi;
    btnKhOK = partyPanel->btnOK;
    btnKhExit = partyPanel->btnExit;
}

// Must run before fillKindLists(), resetEntryHeader() and headerInput(), which use these boxes
// without a null check. TF_Spxs calls this first and then moves tfpje out of its cell.
void SalesDocForm::buildBottomExtras(QGridLayout* g)
{
    tfpno = new QLineEdit(cxTab1);
    holdColumn(tfpno, invoiceNumberColumn(kind()), 32);
    // The invoice number follows the window's other free text.
    if (!options_.textTakesEveryChar)
        refuseSearchChars(tfpno);
    tfpje = amountBox(cxTab1);
    lfpno = new QLabel(QStringLiteral("发票号："), cxTab1);
    g->addWidget(lfpno, 1, 5);
    g->addWidget(tfpno, 1, 6);
    g->addWidget(tfpje, 1, 7);
}

void SalesDocForm::fillKindLists()
{
    TradeDocForm::fillKindLists();
    session_.dlg.curKhSn = getDefaultKhSn(session_);
    fillHandlers();
    showPlainAmountFormat(tfpje);
    // Without cs_kp the invoice boxes are only hidden; headerInput() still sends what they hold.
    const bool invoice = session_.settings.cs_kp();
    for (QWidget* w : { static_cast<QWidget*>(tfpno), static_cast<QWidget*>(tfpje), static_cast<QWidget*>(lfpno) })
        w->setVisible(invoice);
}

void SalesDocForm::fillHandlers()
{
    // Any other value leaves the handler list alone; with 1 it is filled again whenever a customer
    // is chosen.
    if (session_.settings.text(QStringLiteral("cs_xsyh")) == QLatin1String("1"))
        fillCombo(comUser, setKhYwyList(session_, partyCode()), 0);
}

void SalesDocForm::resetEntryHeader()
{
    TradeDocForm::resetEntryHeader();
    tfpno->clear();
    tfpje->setText(QStringLiteral("0"));
}

DocHeaderInput SalesDocForm::headerInput() const
{
    DocHeaderInput in = TradeDocForm::headerInput();
    // The keys every customer document reads under these names.
    in.extra.insert(QStringLiteral("paid"), paidAmount());
    // The account goes out as its shown text, the settlement below as its position, so reordering
    // comJsfs changes the meaning of the number sent.
    in.extra.insert(QStringLiteral("kmmc"), comYhzh->currentText());
    in.extra.insert(QStringLiteral("fpno"), tfpno->text());
    in.extra.insert(QStringLiteral("fpje"), numberBoxValue(tfpje));
    // The settlement chosen decides what the bill and the order store as
    // receivable and how later line edits treat the received amount.
    if (comJsfs)
        in.extra.insert(QStringLiteral("jsfs"), comJsfs->currentIndex());
    return in;
}

bool SalesDocForm::paidFollowsPayable() const
{
    return sales::paidFollowsDue(session_);
}

SalesColumnRules SalesDocForm::columnRules() const
{
    SalesColumnRules r;
    // The first three characters serve as the line prefix: a price field ls_dj gives ls_, and the
    // cost right below is then asked for ls_cbj.
    r.p = kind().line.price.left(3);
    r.dateCol = kind().dateCol;
    r.amount = amountFormat();
    r.qty = qtyFormat();
    r.amountSum = amountSumFormat();
    r.qtySum = qtySumFormat();
    // The figures by the rights over figures: the lines' cost and their
    // prices and amounts at sale prices; the retail price is a sale price too.
    const FigureRights rights = figureRights(session_);
    r.cost = rights.maySee(kind().line.price.left(3) + QStringLiteral("cbj"));
    // Set before stagedTax, which needs this right as well as cs_hs.
    r.sale = rights.maySee(kind().line.price, PriceBasis::Sale);
    r.tax = taxColumnsVisible();
    r.discount = discountColumnsVisible();
    r.queryDiscount = discountColumnsVisibleByPriceRule();
    r.stagedTax = session_.settings.cs_hs() && r.sale;
    r.retail = session_.settings.flag(QStringLiteral("cs_lsj")) && rights.maySee(QStringLiteral("g_lsj"));
    r.colour = colourVisible();
    r.fees = session_.settings.cs_kddy();
    return r;
}

std::vector<GridColumn> SalesDocForm::entryColumns() const
{
    return salesLineColumns(columnRules(), false);
}

std::vector<GridColumn> SalesDocForm::pendingLineColumns() const
{
    // The true flag alone sets this call apart from entryColumns().
    return salesLineColumns(columnRules(), true);
}

std::vector<GridColumn> SalesDocForm::pendingColumns() const
{
    return salesPendingColumns(columnRules());
}

std::vector<GridColumn> SalesDocForm::docViewColumns() const
{
    return salesDocViewColumns(columnRules());
}

std::vector<GridColumn> SalesDocForm::ledgerColumns() const
{
    return salesLedgerColumns(columnRules());
}

std::vector<GridColumn> SalesDocForm::summaryColumns() const
{
    return salesSummaryColumns(columnRules());
}

std::vector<GridColumn> SalesDocForm::summaryLineColumns() const
{
    // TF_Spxs sets bill and so gets goods rows here; without it the ledger columns serve.
    const SalesColumnRules r = columnRules();
    return r.bill ? salesGoodsRowColumns(r) : salesLedgerColumns(r);
}

std::vector<GridColumn> SalesDocForm::detailColumns() const
{
    return salesDetailColumns(columnRules());
}

} // namespace kav
