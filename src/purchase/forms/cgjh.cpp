#include "purchase/forms/cgjh.h"

#include "core/combo_lists.h"
#include "core/lookups.h"
#include "core/number_format.h"
#include "core/prompt.h"
#include "core/rights.h"
#include "core/session.h"
#include "posting/forms/document_print.h"
#include "purchase/cgjh.h"
#include "purchase/forms/purchase_columns.h"
#include "purchase/forms/supplier_panel.h"
#include "widgets/combo_fill.h"
#include "widgets/data_grid.h"
#include "widgets/docframe_line_editor.h"
#include "widgets/docframe_picker.h"
#include "widgets/form_registry.h"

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
    c.window = QStringLiteral("采购进货");
    c.entryTab = QStringLiteral("采购进货");
    c.pendingTab = QStringLiteral("待审核采购单");
    c.queryTab = QStringLiteral("采购进货查询");
    c.partyLabel = QStringLiteral("供货商：");
    c.pendingNotes = { QStringLiteral("说明："), QStringLiteral("“待审核”的采购单只有变成“已审核”状态后，"),
        QStringLiteral("才能使库存量、账务等信息发生变化。“已审核”状态"),
        QStringLiteral("的单据不允许再修改，“待审核”的允许修改。") };
    c.importCaption = QStringLiteral("从Excel导入采购进货单(&E)");
    c.exportCaption = QStringLiteral("导出采购进货单到Excel(&X)");
    c.importForm = QStringLiteral("TF_Cgjh_Import");
    c.callerForm = QStringLiteral("jh");
    return c;
}

PurchaseDocForm::Names names()
{
    PurchaseDocForm::Names n;
    n.picker = QStringLiteral("TF_Cgjh_Add");
    n.pickerCaption = QStringLiteral("增加商品(采购进货)");
    n.accountCaption = QStringLiteral("同时选择付款账户：");
    n.supplierAdd = true;
    return n;
}

} // namespace

TF_Cgjh::TF_Cgjh(Session& session, QWidget* parent, Prompt* prompt)
    : PurchaseDocForm(session, purchaseReceiptKind(), captions(), names(), parent, prompt)
{
    setObjectName(QStringLiteral("TF_Cgjh"));
    buildFrame();
    // The query tab's whole-document actions.
    btn_Zdth = new QPushButton(QStringLiteral("整单退货"), cxTab3);
    btn_Zdly = new QPushButton(QStringLiteral("整单领用"), cxTab3);
    queryButtons->addWidget(btn_Zdth);
    queryButtons->addWidget(btn_Zdly);
    connect(btn_Zdth, &QPushButton::clicked, this, &TF_Cgjh::btn_ZdthClick);
    connect(btn_Zdly, &QPushButton::clicked, this, &TF_Cgjh::btn_ZdlyClick);
    finishPurchaseForm();
}

TF_Cgjh::~TF_Cgjh() = default;

void TF_Cgjh::buildEntryHeader(QGridLayout* g)
{
    buildPartyRow(g, QStringLiteral("收货仓库："), QStringLiteral("收货日期："));
}

void TF_Cgjh::buildEntryBottom(QGridLayout* g)
{
    buildMoneyBoxes();
    comJsfs = new QComboBox(cxTab1);
    comJsfs->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    tyf = amountBox(cxTab1);
    tbzf = amountBox(cxTab1);
    chkYf = new QCheckBox(QStringLiteral("我方付费"), cxTab1);
    chkYf->hide();
    g->addWidget(new QLabel(QStringLiteral("应付金额："), cxTab1), 0, 0);
    g->addWidget(tyfje, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("实付金额："), cxTab1), 0, 2);
    g->addWidget(tsfje, 0, 3);
    g->addWidget(comJsfs, 0, 4);
    g->addWidget(new QLabel(QStringLiteral("经办人："), cxTab1), 0, 5);
    auto* handler = new QHBoxLayout;
    handler->addWidget(comUser, 1);
    handler->addWidget(btnUser);
    g->addLayout(handler, 0, 6);
    g->addWidget(new QLabel(QStringLiteral("备         注："), cxTab1), 1, 0);
    auto* note = new QHBoxLayout;
    note->addWidget(tnote, 1);
    note->addWidget(btnDjbz);
    g->addLayout(note, 1, 1, 1, 4);
    g->addWidget(lfpno, 1, 5);
    g->addWidget(tfpno, 1, 6);
    g->addWidget(tfpje, 1, 7);
    lyf = new QLabel(QStringLiteral("运         费："), cxTab1);
    g->addWidget(lyf, 2, 0);
    g->addWidget(tyf, 2, 1);
    lbzf = new QLabel(QStringLiteral("包装费："), cxTab1);
    g->addWidget(lbzf, 2, 2);
    g->addWidget(tbzf, 2, 3);
    g->addWidget(accountPanel, 2, 4, 1, 3);
    hideAccountPanelOnFocus({ comJsfs });
}

void TF_Cgjh::fillKindLists()
{
    PurchaseDocForm::fillKindLists();
    fillCombo(comJsfs, setJsfsList(QStringLiteral("cg")), 0);
    const bool fees = session_.settings.cs_kddy();
    for (QWidget* w : { static_cast<QWidget*>(tyf), static_cast<QWidget*>(tbzf), static_cast<QWidget*>(lyf),
             static_cast<QWidget*>(lbzf) })
        w->setVisible(fees);
    chkYf->setChecked(true);
}

void TF_Cgjh::resetEntryHeader()
{
    PurchaseDocForm::resetEntryHeader();
    tyf->setText(QStringLiteral("0"));
    tbzf->setText(QStringLiteral("0"));
    comJsfs->setCurrentIndex(qBound(0, session_.settings.cs_activatets(), 1));
}

DocHeaderInput TF_Cgjh::headerInput() const
{
    DocHeaderInput in = PurchaseDocForm::headerInput();
    in.extra.insert(cgjh_keys::jsfs, comJsfs->currentIndex());
    in.extra.insert(cgjh_keys::freight, tyf->text().toDouble());
    in.extra.insert(cgjh_keys::packing, tbzf->text().toDouble());
    return in;
}

void TF_Cgjh::applyKindRights()
{
    PurchaseDocForm::applyKindRights();
    btnAddNew->setVisible(
        hasRight(session_, QStringLiteral("cggl"), 17) && hasRight(session_, QStringLiteral("cggl"), 1));
    btn_Zdth->setEnabled(hasRight(session_, QStringLiteral("cggl"), 4) || hasRight(session_, QStringLiteral("cggl"), 5)
        || hasRight(session_, QStringLiteral("cggl"), 6));
    btn_Zdly->setEnabled(hasRight(session_, QStringLiteral("xsgl"), 10)
        || hasRight(session_, QStringLiteral("xsgl"), 11) || hasRight(session_, QStringLiteral("xsgl"), 12));
}

void TF_Cgjh::updateBottomJe()
{
    const double due = cgjh::payable(session_, djh());
    const int t = session_.settings.totalDecimals();
    tyfje->setText(QString::number(due, 'f', t));
    if (cgjh::paidFollowsPayable(session_))
        tsfje->setText(QString::number(due, 'f', t));
    DocFrameForm::updateBottomJe();
}

// -------------------------------------------------------------- query tab

void TF_Cgjh::btn_ZdthClick()
{
    handOver(session_.dlg.zdthRequested, QStringLiteral("整单退货只能在单据表进行！"));
}

void TF_Cgjh::btn_ZdlyClick()
{
    handOver(session_.dlg.zdlyRequested, QStringLiteral("整单领用只能在单据表进行！"));
}

void TF_Cgjh::handOver(QString& slot, const QString& onlyDocView)
{
    // The main window opens the return or requisition window once this one has closed.
    if (view() != View::Documents) {
        prompt_->warn(onlyDocView);
        return;
    }
    if (cxGrid31View->rowCount() == 0)
        return;
    slot = cxGrid31View->currentText(QStringLiteral("gl_djh"));
    done(QDialog::Accepted);
}

// ------------------------------------------------------------------ grids

std::vector<GridColumn> TF_Cgjh::lineColumns(bool pending) const
{
    const bool cost = session_.settings.canSeeCbj;
    const bool tax = taxColumnsVisible();
    const bool disc = discountColumnsVisible() && cost;
    const bool orders = session_.settings.cs_cs007();
    const CellFormat a = amountFormat(), q = qtyFormat();
    const CellFormat four
        = [](const QVariant& v) { return v.isNull() ? QString() : QString::number(v.toDouble(), 'f', 4); };
    std::vector<GridColumn> c;
    if (pending)
        c.push_back(GridColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 120));
    c.push_back(GridColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90).count());
    c.push_back(GridColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 170));
    c.push_back(GridColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 45));
    c.push_back(GridColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 90));
    c.push_back(GridColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 60).allow(colourVisible()));
    c.push_back(GridColumn(QStringLiteral("jh_dj"), QStringLiteral("单价"), 80).formatted(a).allow(cost).edit());
    GridColumn sl(QStringLiteral("jh_sl"), QStringLiteral("数量"), 70);
    sl.formatted(q).edit().sum().footerFormat = qtySumFormat();
    c.push_back(sl);
    c.push_back(GridColumn(QStringLiteral("jh_tax"), QStringLiteral("税率"), 55).formatted(four).allow(tax).edit());
    c.push_back(GridColumn(QStringLiteral("jh_taxdj"), QStringLiteral("含税单价"), 80).formatted(a).allow(tax).edit());
    c.push_back(GridColumn(QStringLiteral("jh_dzl"), QStringLiteral("折扣"), 55).formatted(four).allow(disc).edit());
    c.push_back(GridColumn(QStringLiteral("dj"), QStringLiteral("折后价"), 75).formatted(a).allow(disc));
    GridColumn je(QStringLiteral("jh_je"), QStringLiteral("金额"), 85);
    je.formatted(a).allow(tax).sum().footerFormat = amountSumFormat();
    c.push_back(je);
    GridColumn taxje(QStringLiteral("jh_taxje"), pending ? QStringLiteral("税金") : QStringLiteral("税额"), 75);
    taxje.formatted(a).allow(tax).sum().footerFormat = amountSumFormat();
    c.push_back(taxje);
    GridColumn zje(QStringLiteral("jh_zje"), QStringLiteral("总金额"), 90);
    zje.formatted(a).allow(cost).sum().footerFormat = amountSumFormat();
    c.push_back(zje);
    c.push_back(GridColumn(QStringLiteral("g_xlh"), QStringLiteral("序列号"), 110));
    c.push_back(GridColumn(QStringLiteral("gl_djh2"), QStringLiteral("订单编号"), 110).allow(orders));
    if (pending)
        c.push_back(GridColumn(QStringLiteral("a_name"), QStringLiteral("操作员"), 70));
    c.push_back(GridColumn(QStringLiteral("jh_bz"), QStringLiteral("备注"), 120));
    return c;
}

std::vector<GridColumn> TF_Cgjh::pendingColumns() const
{
    const bool cost = session_.settings.canSeeCbj;
    auto money = [&](const char* f, const char* caption) {
        return moneyColumn(QLatin1String(f), QString::fromUtf8(caption));
    };
    return { GridColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 124).count(),
        GridColumn(QStringLiteral("j_jhrq"), QStringLiteral("开单日期"), 138),
        GridColumn(QStringLiteral("ghs_name"), QStringLiteral("供货商"), 180),
        GridColumn(QStringLiteral("ck_name"), QStringLiteral("仓库名称"), 90), money("j_yfje", "应付金额"),
        money("j_sfje", "实付金额"), money("wfje", "欠款金额"), money("j_yhje", "优惠金额"),
        GridColumn(QStringLiteral("j_kmmc"), QStringLiteral("结算方式"), 80),
        GridColumn(QStringLiteral("gl_djh2"), QStringLiteral("原始单号"), 100).allow(session_.settings.cs_ysdh()),
        money("j_yf", "运费").allow(session_.settings.cs_kddy() && cost),
        money("j_bzf", "包装费").allow(session_.settings.cs_kddy() && cost),
        GridColumn(QStringLiteral("a_name"), QStringLiteral("操作员"), 70),
        GridColumn(QStringLiteral("u_name"), QStringLiteral("经办人"), 70),
        GridColumn(QStringLiteral("j_note"), QStringLiteral("备注"), 150) };
}

std::vector<GridColumn> TF_Cgjh::docViewColumns() const
{
    std::vector<GridColumn> c = pendingColumns();
    c.insert(
        c.begin() + 8, GridColumn(QStringLiteral("j_hkje"), QStringLiteral("付款金额"), 85).formatted(amountFormat()));
    c.insert(c.begin() + 9, GridColumn(QStringLiteral("gtype"), QStringLiteral("单据类型"), 70));
    c.insert(c.end() - 3, GridColumn(QStringLiteral("j_checker"), QStringLiteral("审核人"), 70));
    c.insert(c.end() - 3, GridColumn(QStringLiteral("j_chkrq"), QStringLiteral("审核日期"), 90));
    c[2].caption = QStringLiteral("供货商名称");
    return c;
}

PurchaseColumnRules TF_Cgjh::columnRules() const
{
    PurchaseColumnRules r = PurchaseDocForm::columnRules();
    r.sourceCaption = QStringLiteral("订单编号");
    r.sourceInLedger = r.sourceInDetail = session_.settings.cs_cs007();
    return r;
}

// ------------------------------------------------------- dialogs and print

bool TF_Cgjh::openLineEditor(const LineEditorTarget& target)
{
    DocLineEditorDialog d(session_, kind(), target, QStringLiteral("商品信息(采购进货)"), this, prompt_);
    d.setObjectName(QStringLiteral("TF_Cgjh_Sele"));
    if (d.exec() != QDialog::Accepted)
        return false;
    if (target.mode == LineEditMode::New) {
        jsn->setText(d.logic().djh());
        openGridViewData(djh());
    }
    return true;
}

bool TF_Cgjh::chooseTemplate()
{
    if (!session_.settings.cs_cs011())
        return true;
    session_.dlg.prinSeleKind = QStringLiteral("cgjh");
    openShared(QStringLiteral("TF_PrinSele"));
    session_.dlg.prinSeleKind.clear();
    return true;
}

QString TF_Cgjh::kitRemark(const QString& productName, const QString& kits) const
{
    return cgjh::kitRemark(productName, kits);
}

} // namespace kav
