#include "sales/forms/xsth.h"

#include "core/combo_lists.h"
#include "core/lookups.h"
#include "core/prompt.h"
#include "core/rights.h"
#include "core/session.h"
#include "docui/docframe_line_editor.h"
#include "docui/docframe_picker.h"
#include "docui/document_print.h"
#include "docui/party_panel.h"
#include "sales/xsth.h"
#include "widgets/combo_fill.h"
#include "widgets/data_grid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleValidator>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace kav {

namespace {

DocFrameForm::Captions captions()
{
    DocFrameForm::Captions c;
    c.window = QStringLiteral("销售退货");
    c.entryTab = QStringLiteral("销售退货");
    c.pendingTab = QStringLiteral("待审核退货单");
    c.queryTab = QStringLiteral("退货查询");
    c.partyLabel = QStringLiteral("客户名称：");
    c.pendingNotes = { QStringLiteral("说明："), QStringLiteral("“待审核”的退货单不会使库存变化，"),
        QStringLiteral("不影响帐务，且允许修改。“已审核”的单据会影响"), QStringLiteral("帐务，且不允许修改。") };
    c.callerForm = QStringLiteral("xsth");
    c.entryMenu = { QStringLiteral("增加商品(&W)"), QStringLiteral("修改商品(&X)"), QStringLiteral("删除商品(&Y)"),
        QStringLiteral("打印单据(&Z)"), QStringLiteral("打印单据(&Y)"), QStringLiteral("预览单据(&Z)") };
    c.approveItem = QStringLiteral("审核单据(&W)");
    return c;
}

TradeDocForm::Options options()
{
    TradeDocForm::Options o;
    o.partyLabel = QStringLiteral("客户名称：");
    o.dateLabel = QStringLiteral("收货日期：");
    o.settlementText = QStringLiteral("余款记入应收帐款");
    o.partyRight = 3;
    o.partyModiForm = QStringLiteral("TF_Khgl_Modi");
    o.prices = TradeDocForm::Options::Prices::Sales;
    o.accountOnPayable = true;
    o.amountMaxLength = 10;
    o.picker = QStringLiteral("TF_Xsth_Add");
    o.pickerCaption = QStringLiteral("增加商品(销售退货)");
    o.dateChangeForm = QStringLiteral("TF_ModiDateXs");
    return o;
}

// Shows a stored negative figure positive (the detail table of returns).
CellFormat negated(CellFormat f)
{
    return [f](const QVariant& v) { return v.isNull() ? QString() : f(QVariant(0.0 - v.toDouble())); };
}

// The shared line editor says what a purchase says; the return speaks of sales.
void relabel(QWidget* root, const QString& from, const QString& to)
{
    for (QLabel* l : root->findChildren<QLabel*>())
        if (l->text() == from)
            l->setText(to);
}

QLabel* labelOf(QWidget* root, const QString& text)
{
    for (QLabel* l : root->findChildren<QLabel*>())
        if (l->text() == text)
            return l;
    return nullptr;
}

} // namespace

TF_Xsth::TF_Xsth(Session& session, QWidget* parent, Prompt* prompt)
    : TradeDocForm(session, salesReturnKind(), captions(), options(), parent, prompt)
{
    setObjectName(QStringLiteral("TF_Xsth"));
    buildFrame();
    btnAddOld->setText(QStringLiteral("添加商品(F2)"));
    btnAddNew->hide();
    btn_Date->setText(QStringLiteral("更改"));
    btn_Lxdy->hide();
    btn_UnChkAll->hide();

    buildPartyPanel();
    tkh = tparty;
    btnSeleKh = btnSeleParty;
    RzPanelKh = partyPanel;
    tkey = partyPanel->tkey;
    gridKh = partyPanel->grid;
    btnKhModi = partyPanel->btnModi;
    btnKhOK = partyPanel->btnOK;
    btnKhExit = partyPanel->btnExit;
    setupGrids();
}

TF_Xsth::~TF_Xsth() = default;

void TF_Xsth::buildBottomExtras(QGridLayout* g)
{
    tfpno = new QLineEdit(cxTab1);
    tfpno->setMaxLength(32);
    tfpje = amountBox(cxTab1, 10);
    lfpno = new QLabel(QStringLiteral("发票号："), cxTab1);
    g->addWidget(lfpno, 1, 5);
    g->addWidget(tfpno, 1, 6);
    g->addWidget(tfpje, 1, 7);
}

void TF_Xsth::fillKindLists()
{
    TradeDocForm::fillKindLists();
    session_.dlg.curKhSn = getDefaultKhSn(session_);
    fillHandlers();
    const bool invoice = session_.settings.cs_kp();
    for (QWidget* w : { static_cast<QWidget*>(tfpno), static_cast<QWidget*>(tfpje), static_cast<QWidget*>(lfpno) })
        w->setVisible(invoice);
}

void TF_Xsth::fillHandlers()
{
    // Salesmen bound to customers: the customer's own first.
    if (session_.settings.text(QStringLiteral("cs_xsyh")) == QLatin1String("1"))
        fillCombo(comUser, setKhYwyList(session_, partyCode()), 0);
}

void TF_Xsth::resetEntryHeader()
{
    // A new draft forgets a whole-document return that was saved or given up.
    session_.dlg.zdthRequested.clear();
    LSN2->hide();
    tsn2->hide();
    TradeDocForm::resetEntryHeader();
    tkh->setEnabled(true);
    btnSeleKh->setVisible(true);
    btnSeleKh->setEnabled(true);
    tfpno->clear();
    tfpje->setText(QStringLiteral("0"));
}

void TF_Xsth::FormActivate()
{
    const bool skip = activateSkip_ == QLatin1String("1");
    // The new draft of the activation forgets the slot; the handed-over bill fills it.
    const QString sale = session_.dlg.zdthRequested;
    TradeDocForm::FormActivate();
    if (!skip && !sale.isEmpty())
        fillFromSale(sale);
}

void TF_Xsth::reject()
{
    TradeDocForm::reject();
    if (!isVisible())
        session_.dlg.zdthRequested.clear();
}

DocHeaderInput TF_Xsth::headerInput() const
{
    DocHeaderInput in = TradeDocForm::headerInput();
    in.sourceNo.clear();
    in.extra.insert(xsth_keys::paid, tsfje->text().toDouble());
    in.extra.insert(xsth_keys::account, comYhzh->currentText());
    in.extra.insert(xsth_keys::invoiceNo, tfpno->text());
    in.extra.insert(xsth_keys::invoiceAmount, tfpje->text().toDouble());
    in.extra.insert(xsth_keys::sourceSale, session_.dlg.zdthRequested);
    return in;
}

void TF_Xsth::applyKindRights()
{
    TradeDocForm::applyKindRights();
    btnAddNew->hide();
    const bool prices = session_.settings.canSeeXsj;
    // The pending list shows sale amounts and costs alike.
    btn_Prin->setEnabled(session_.settings.canSeeCbj && prices);
}

bool TF_Xsth::beforePicker()
{
    if (tkh->text().trimmed().isEmpty()) {
        prompt_->warn(xsth::kNoCustomer);
        return false;
    }
    return true;
}

double TF_Xsth::payableAmount() const
{
    return xsth::payable(session_, djh());
}

bool TF_Xsth::paidFollowsPayable() const
{
    return xsth::paidFollowsPayable(session_);
}

void TF_Xsth::updateBottomJe()
{
    TradeDocForm::updateBottomJe();
    // Customer and warehouse stay as they are while the return has lines.
    const bool lines = gridLines->rowCount() > 0;
    tkh->setEnabled(!lines);
    btnSeleKh->setEnabled(!lines);
}

// ---------------------------------------------------- whole-document return

void TF_Xsth::btnZdthClick()
{
    if (!btnAddOld->isEnabled())
        return;
    if (comCk->count() == 0) {
        prompt_->warn(QStringLiteral("请添加仓库信息！"));
        return;
    }
    if (gridLines->rowCount() > 0) {
        prompt_->warn(xsth::kSaveFirst);
        return;
    }
    if (tkh->text().trimmed().isEmpty()) {
        prompt_->warn(xsth::kNoCustomer);
        return;
    }
    session_.dlg.zdthRequested.clear();
    session_.dlg.openMode = QStringLiteral("xsth");
    const bool opened = openShared(QStringLiteral("TF_Xsdjcx"));
    session_.dlg.openMode.clear();
    if (!opened) {
        prompt_->info(QStringLiteral("此功能尚未提供"));
        return;
    }
    if (!session_.dlg.zdthRequested.isEmpty())
        fillFromSale(session_.dlg.zdthRequested);
}

void TF_Xsth::fillFromSale(const QString& sale)
{
    const WholeReturn whole = xsth::wholeReturn(session_);
    const QString refusal = whole.refusal(sale);
    if (!refusal.isEmpty()) {
        prompt_->warn(refusal);
        session_.dlg.zdthRequested.clear();
        return;
    }
    const std::optional<WholeReturnHeader> src = whole.header(sale);
    if (!src) {
        session_.dlg.zdthRequested.clear();
        return;
    }
    cxPage->setCurrentIndex(0);
    session_.dlg.zdthRequested = sale;
    setParty(src->party, src->partyName);
    fillHandlers();
    const int ck = comCk->findText(src->warehouseName);
    if (ck >= 0)
        comCk->setCurrentIndex(ck);
    const int u = comUser->findText(src->handlerName);
    if (u >= 0)
        comUser->setCurrentIndex(u);
    tnote->setText(src->note);
    tfpno->setText(src->invoiceNo);
    tfpje->setText(QString::number(src->invoiceAmount));
    const int t = session_.settings.totalDecimals();
    tyfje->setText(QString::number(src->due, 'f', t));
    tsfje->setText(QString::number(src->paid, 'f', t));
    // Lines copied into this draft before from the same bill are not copied twice.
    jsn->setText(whole.copyLines(sale, djh(), docDate()));
    openGridViewData(djh());
    updateBottomJe();
    btnSeleKh->hide();
}

// ------------------------------------------------------------------ grids

std::vector<GridColumn> TF_Xsth::lineColumns(bool pending) const
{
    const bool cost = session_.settings.canSeeCbj;
    const bool sale = session_.settings.canSeeXsj;
    const bool tax = taxColumnsVisible();
    const bool disc = discountColumnsVisible();
    const bool retail = session_.settings.flag(QStringLiteral("cs_lsj"));
    const CellFormat a = amountFormat(), q = qtyFormat();
    const CellFormat four
        = [](const QVariant& v) { return v.isNull() ? QString() : QString::number(v.toDouble(), 'f', 4); };
    auto money = [&](const char* f, const char* caption, bool allowed) {
        GridColumn c(QLatin1String(f), QString::fromUtf8(caption), 85);
        c.formatted(a).allow(allowed).sum().footerFormat = amountSumFormat();
        return c;
    };
    std::vector<GridColumn> c;
    c.push_back(GridColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90).count());
    c.push_back(GridColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 170));
    if (!pending)
        c.push_back(GridColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 45));
    c.push_back(GridColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 90));
    c.push_back(GridColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 60).allow(colourVisible()));
    if (pending) {
        c.push_back(GridColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 45));
        c.push_back(GridColumn(QStringLiteral("th_cbj"), QStringLiteral("成本价"), 80).formatted(a).allow(cost));
    }
    c.push_back(GridColumn(QStringLiteral("th_lsj"), QStringLiteral("零售价"), 75).formatted(a).allow(retail));
    c.push_back(GridColumn(QStringLiteral("th_dj"), QStringLiteral("单价"), 80).formatted(a).allow(sale).edit());
    c.push_back(GridColumn(QStringLiteral("th_dzl"), QStringLiteral("打折率"), 60).formatted(four).allow(disc).edit());
    GridColumn sl(QStringLiteral("th_sl"), QStringLiteral("数量"), 70);
    sl.formatted(q).edit().sum().footerFormat = qtySumFormat();
    c.push_back(sl);
    if (pending)
        c.push_back(money("th_zcb", "总成本", cost));
    c.push_back(money("th_je", "金额", tax && sale));
    c.push_back(GridColumn(QStringLiteral("th_tax"), QStringLiteral("税率"), 55).formatted(four).allow(tax).edit());
    c.push_back(
        GridColumn(QStringLiteral("th_taxdj"), QStringLiteral("含税单价"), 80).formatted(a).allow(tax && sale).edit());
    c.push_back(money("th_taxje", "税额", tax && sale));
    c.push_back(money("th_zje", "总金额", sale));
    c.push_back(GridColumn(QStringLiteral("g_xlh"), QStringLiteral("序列号"), 110));
    if (pending)
        c.push_back(GridColumn(QStringLiteral("a_name"), QStringLiteral("操作员"), 70));
    c.push_back(GridColumn(QStringLiteral("th_bz"), QStringLiteral("备注"), 120));
    return c;
}

std::vector<GridColumn> TF_Xsth::entryColumns() const
{
    return lineColumns(false);
}

std::vector<GridColumn> TF_Xsth::pendingLineColumns() const
{
    return lineColumns(true);
}

std::vector<GridColumn> TF_Xsth::pendingColumns() const
{
    const bool sale = session_.settings.canSeeXsj;
    const CellFormat a = amountFormat();
    auto money = [&](const char* f, const char* caption) {
        GridColumn c(QLatin1String(f), QString::fromUtf8(caption), 85);
        c.formatted(a).allow(sale).sum().footerFormat = amountSumFormat();
        return c;
    };
    return { GridColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 124).count(),
        GridColumn(QStringLiteral("th_xsrq"), QStringLiteral("开单日期"), 138),
        GridColumn(QStringLiteral("kh_name"), QStringLiteral("客户名称"), 180),
        GridColumn(QStringLiteral("ck_name"), QStringLiteral("仓库名称"), 90), money("th_yfje", "应付金额"),
        money("th_sfje", "实付金额"), money("wfje", "欠款金额"),
        GridColumn(QStringLiteral("th_kmmc"), QStringLiteral("结算方式"), 80),
        GridColumn(QStringLiteral("u_name"), QStringLiteral("经办人"), 70),
        GridColumn(QStringLiteral("a_name"), QStringLiteral("操作员"), 70),
        GridColumn(QStringLiteral("th_note"), QStringLiteral("备注"), 150) };
}

std::vector<GridColumn> TF_Xsth::docViewColumns() const
{
    const bool sale = session_.settings.canSeeXsj;
    const bool fees = session_.settings.cs_kddy();
    const CellFormat a = amountFormat();
    auto money = [&](const char* f, const char* caption, bool allowed) {
        GridColumn c(QLatin1String(f), QString::fromUtf8(caption), 85);
        c.formatted(a).allow(allowed).sum().footerFormat = amountSumFormat();
        return c;
    };
    GridColumn hk = money("th_hkje", "回款金额", sale);
    hk.visible = false;
    return { GridColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 124).count(),
        GridColumn(QStringLiteral("th_xsrq"), QStringLiteral("开单日期"), 138),
        GridColumn(QStringLiteral("kh_name"), QStringLiteral("客户名称"), 180),
        GridColumn(QStringLiteral("ck_name"), QStringLiteral("仓库名称"), 90), money("th_yfje", "应收金额", sale),
        money("th_sfje", "实收金额", sale), money("wfje", "欠款金额", sale), hk, money("yhje", "优惠金额", sale),
        money("th_lr", "毛利", session_.settings.canSeeCbj && sale), money("yf", "运费", fees),
        money("bzf", "包装费", fees), GridColumn(QStringLiteral("th_checker"), QStringLiteral("审核人"), 70),
        GridColumn(QStringLiteral("th_chkrq"), QStringLiteral("审核日期"), 90),
        GridColumn(QStringLiteral("u_name"), QStringLiteral("经办人"), 70),
        GridColumn(QStringLiteral("a_name"), QStringLiteral("操作员"), 70),
        GridColumn(QStringLiteral("gl_djh2"), QStringLiteral("原始单号"), 100),
        GridColumn(QStringLiteral("th_note"), QStringLiteral("备注 "), 150) };
}

std::vector<GridColumn> TF_Xsth::ledgerFigures() const
{
    const bool sale = session_.settings.canSeeXsj;
    const bool tax = taxColumnsVisible();
    const CellFormat a = amountFormat(), q = qtyFormat();
    return { GridColumn(QStringLiteral("gl_dj"), QStringLiteral("单价"), 80).formatted(a).allow(sale),
        GridColumn(QStringLiteral("gl_sl"), QStringLiteral("数量"), 70).formatted(q).sum(),
        GridColumn(QStringLiteral("gl_je"), QStringLiteral("金额"), 85).formatted(a).allow(tax).sum(),
        GridColumn(QStringLiteral("gl_tax"), QStringLiteral("税率"), 55).allow(tax),
        GridColumn(QStringLiteral("gl_taxdj"), QStringLiteral("含税单价"), 80).formatted(a).allow(tax && sale),
        GridColumn(QStringLiteral("gl_taxje"), QStringLiteral("税额"), 75).formatted(a).allow(tax).sum(),
        GridColumn(QStringLiteral("gl_zje"), QStringLiteral("总金额"), 90).formatted(a).allow(sale).sum() };
}

std::vector<GridColumn> TF_Xsth::ledgerColumns() const
{
    const bool cost = session_.settings.canSeeCbj;
    const CellFormat a = amountFormat();
    std::vector<GridColumn> c { GridColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90).count(),
        GridColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 170),
        GridColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 90),
        GridColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 60).allow(colourVisible()),
        GridColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 45),
        GridColumn(QStringLiteral("gl_cbj"), QStringLiteral("成本价"), 80).formatted(a).allow(cost),
        GridColumn(QStringLiteral("gl_dzl"), QStringLiteral("打折率"), 60).allow(discountColumnsVisible()),
        GridColumn(QStringLiteral("gl_zcb"), QStringLiteral("总成本"), 85).formatted(a).allow(cost).sum() };
    const std::vector<GridColumn> figures = ledgerFigures();
    c.insert(c.end(), figures.begin(), figures.end());
    c.push_back(GridColumn(QStringLiteral("g_xlh"), QStringLiteral("序列号"), 110));
    c.push_back(GridColumn(QStringLiteral("gl_bz"), QStringLiteral("备注"), 120));
    c.push_back(GridColumn(QStringLiteral("a_name"), QStringLiteral("操作员"), 70));
    return c;
}

std::vector<GridColumn> TF_Xsth::summaryColumns() const
{
    const bool sale = session_.settings.canSeeXsj;
    const bool tax = taxColumnsVisible();
    const CellFormat a = amountFormat(), q = qtyFormat();
    return { GridColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90).count(),
        GridColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 170),
        GridColumn(QStringLiteral("gc_name"), QStringLiteral("商品类别"), 90),
        GridColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 45),
        GridColumn(QStringLiteral("sl"), QStringLiteral("数量"), 70).formatted(q).sum(),
        GridColumn(QStringLiteral("je"), QStringLiteral("金额"), 85).formatted(a).allow(tax).sum(),
        GridColumn(QStringLiteral("taxje"), QStringLiteral("税额"), 75).formatted(a).allow(tax).sum(),
        GridColumn(QStringLiteral("zje"), QStringLiteral("总金额"), 90).formatted(a).allow(sale).sum(),
        GridColumn(QStringLiteral("g_kc"), QStringLiteral("库存数量"), 70).formatted(q),
        GridColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 90),
        GridColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 60).allow(colourVisible()),
        GridColumn(QStringLiteral("g_sccs"), QStringLiteral("生产厂商"), 90),
        GridColumn(QStringLiteral("g_bz"), QStringLiteral("备注"), 120) };
}

std::vector<GridColumn> TF_Xsth::detailColumns() const
{
    const bool sale = session_.settings.canSeeXsj;
    const bool tax = taxColumnsVisible();
    const CellFormat a = negated(amountFormat()), q = negated(qtyFormat()), price = amountFormat();
    return { GridColumn(QStringLiteral("gl_kdrq"), QStringLiteral("销售日期"), 130).count(),
        GridColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 120),
        GridColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90),
        GridColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 160),
        GridColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 45),
        GridColumn(QStringLiteral("gl_dj"), QStringLiteral("单价"), 80).formatted(price).allow(sale),
        GridColumn(QStringLiteral("gl_taxdj"), QStringLiteral("含税单价"), 80).formatted(price).allow(tax && sale),
        GridColumn(QStringLiteral("gl_sl"), QStringLiteral("数量"), 70).formatted(q),
        GridColumn(QStringLiteral("gl_je"), QStringLiteral("金额"), 85).formatted(a).allow(tax),
        GridColumn(QStringLiteral("gl_tax"), QStringLiteral("税率"), 55).allow(tax),
        GridColumn(QStringLiteral("gl_taxje"), QStringLiteral("税额"), 75).formatted(a).allow(tax),
        GridColumn(QStringLiteral("gl_zje"), QStringLiteral("总金额"), 90).formatted(a).allow(sale),
        GridColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 90),
        GridColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 60).allow(colourVisible()),
        GridColumn(QStringLiteral("ghs_name"), QStringLiteral("客户名称"), 150),
        GridColumn(QStringLiteral("ck_name"), QStringLiteral("仓库名称"), 80),
        GridColumn(QStringLiteral("u_name"), QStringLiteral("经办人"), 70),
        GridColumn(QStringLiteral("gl_checker"), QStringLiteral("审核人"), 70),
        GridColumn(QStringLiteral("gl_chkrq"), QStringLiteral("审核日期"), 90),
        GridColumn(QStringLiteral("gl_note"), QStringLiteral("备注"), 100) };
}

// ------------------------------------------------------- dialogs and print

void TF_Xsth::configurePicker(DocPickerDialog* picker)
{
    // What is offered follows the return setting (cs_xt), not these boxes.
    picker->chkCk->hide();
    picker->chkGhs->hide();
}

bool TF_Xsth::openLineEditor(const LineEditorTarget& target)
{
    DocLineEditorDialog d(session_, kind(), target, QStringLiteral("商品信息(销售退货)"), this, prompt_);
    d.setObjectName(QStringLiteral("TF_Xsth_Sele"));
    relabel(&d, QStringLiteral("参考进价："), QStringLiteral("退货单价："));
    relabel(&d, QStringLiteral("总计："), QStringLiteral("总金额："));
    if (QLabel* l = labelOf(&d, QStringLiteral("上次进价：")))
        l->hide();
    d.gscjj->hide();
    d.pages->setTabText(0, QStringLiteral("客户消费该商品记录"));
    d.pages->setTabText(1, QStringLiteral("串号信息"));
    d.pages->setCurrentIndex(1);
    const bool sale = session_.settings.canSeeXsj;
    const CellFormat a = amountFormat(), q = qtyFormat();
    d.gridHistory->setColumns({ GridColumn(QStringLiteral("th_xsrq"), QStringLiteral("销售日期"), 130),
        GridColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 130),
        GridColumn(QStringLiteral("th_dj"), QStringLiteral("销售单价"), 90).formatted(a).allow(sale),
        GridColumn(QStringLiteral("th_sl"), QStringLiteral("数量"), 80).formatted(q),
        GridColumn(QStringLiteral("th_zje"), QStringLiteral("总金额"), 90).formatted(a).allow(sale) });
    const SqlQuery h = d.logic().historyQuery();
    d.gridHistory->setQuery(h.sql, h.params);
    // Sale prices follow the sale-price right; a fixed price cannot be typed.
    for (QWidget* w : { static_cast<QWidget*>(d.tgpjjj), static_cast<QWidget*>(d.tzje) })
        w->setVisible(sale);
    d.pages->setVisible(true);
    d.tgpjjj->setEnabled(!(sale && !session_.settings.flag(QStringLiteral("cs_xgdj"))));
    if (d.exec() != QDialog::Accepted)
        return false;
    if (target.mode == LineEditMode::New) {
        jsn->setText(d.logic().djh());
        openGridViewData(djh());
    }
    return true;
}

ReportVariables TF_Xsth::draftVariables() const
{
    return xsth::draftPrintVariables(session_, headerInput(), tyfje->text().toDouble(), tsfje->text().toDouble());
}

// ------------------------------------------------------------------- keys

bool TF_Xsth::extraKey(QKeyEvent* e)
{
    if (!RzPanelKh->isVisible() && e->key() == Qt::Key_F7 && cxPage->currentIndex() == 0) {
        btnZdthClick();
        return true;
    }
    return TradeDocForm::extraKey(e);
}

} // namespace kav
