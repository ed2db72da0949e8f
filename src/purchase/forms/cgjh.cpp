#include "purchase/forms/cgjh.h"

#include "core/combo_lists.h"
#include "core/lookups.h"
#include "core/number_format.h"
#include "core/prompt.h"
#include "core/rights.h"
#include "core/session.h"
#include "masterdata/forms/ghsgl_add.h"
#include "posting/forms/document_print.h"
#include "purchase/cgjh.h"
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


} // namespace

TF_Cgjh::TF_Cgjh(Session& session, QWidget* parent, Prompt* prompt)
    : PurchaseDocForm(session, purchaseReceiptKind(), captions(),
        { QStringLiteral("收货日期："), QStringLiteral("添加(F8)"), true }, parent, prompt)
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
    // "导入订单" beside the other entry buttons, while purchase orders are on.
    btnImportDD = new QPushButton(QStringLiteral("导入订单"), btnAddOld->parentWidget());
    if (auto* bl = qobject_cast<QHBoxLayout*>(btnAddOld->parentWidget()->layout()))
        bl->insertWidget(bl->indexOf(btnImportExport) + 1, btnImportDD);
    connect(btnImportDD, &QPushButton::clicked, this, &TF_Cgjh::btnImportDDClick);

    buildSupplierPanel();
    refuseSearchChars(tfpno);
    setupGrids();
}

TF_Cgjh::~TF_Cgjh() = default;

void TF_Cgjh::buildEntryHeader(QGridLayout* g)
{
    PurchaseDocForm::buildEntryHeader(g);
    g->addWidget(LSN2, 0, 6);
    g->addWidget(tsn2, 0, 7);
}

void TF_Cgjh::buildEntryBottom(QGridLayout* g)
{
    PurchaseDocForm::buildEntryBottom(g);
    tfpno = new QLineEdit(cxTab1);
    tfpno->setMaxLength(32);
    tfpje = amountBox(cxTab1);
    tyf = amountBox(cxTab1);
    tbzf = amountBox(cxTab1);
    chkYf = new QCheckBox(QStringLiteral("我方付费"), cxTab1);
    chkYf->hide();
    lfpno = new QLabel(QStringLiteral("发票号："), cxTab1);
    g->addWidget(lfpno, 1, 5);
    g->addWidget(tfpno, 1, 6);
    g->addWidget(tfpje, 1, 7);
    lyf = new QLabel(QStringLiteral("运         费："), cxTab1);
    g->addWidget(lyf, 2, 0);
    g->addWidget(tyf, 2, 1);
    lbzf = new QLabel(QStringLiteral("包装费："), cxTab1);
    g->addWidget(lbzf, 2, 2);
    g->addWidget(tbzf, 2, 3);
}

void TF_Cgjh::fillKindLists()
{
    PurchaseDocForm::fillKindLists();
    const bool fees = session_.settings.cs_kddy();
    for (QWidget* w : { static_cast<QWidget*>(tyf), static_cast<QWidget*>(tbzf), static_cast<QWidget*>(lyf),
             static_cast<QWidget*>(lbzf) })
        w->setVisible(fees);
    const bool invoice = session_.settings.cs_kp();
    for (QWidget* w : { static_cast<QWidget*>(tfpno), static_cast<QWidget*>(tfpje), static_cast<QWidget*>(lfpno) })
        w->setVisible(invoice);
    chkYf->setChecked(true);
    btnImportDD->setVisible(session_.settings.cs_cs007());
}

void TF_Cgjh::resetEntryHeader()
{
    PurchaseDocForm::resetEntryHeader();
    tfpno->clear();
    tfpje->setText(QStringLiteral("0"));
    tyf->setText(QStringLiteral("0"));
    tbzf->setText(QStringLiteral("0"));
}

DocHeaderInput TF_Cgjh::headerInput() const
{
    DocHeaderInput in = PurchaseDocForm::headerInput();
    in.extra.insert(cgjh_keys::invoiceNo, tfpno->text());
    in.extra.insert(cgjh_keys::invoiceAmount, tfpje->text().toDouble());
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
    btnImportDD->setEnabled(btnAddOld->isEnabled());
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

void TF_Cgjh::btnImportDDClick()
{
    if (!btnImportDD->isVisible() || !btnImportDD->isEnabled())
        return;
    // The dialog hands the lines and the order's header over through takeOrderHeader.
    if (!openShared(QStringLiteral("TF_Cgjh_ImportDD"))) {
        prompt_->info(QStringLiteral("此功能尚未提供"));
        return;
    }
    openGridViewData(djh());
    updateBottomJe();
}

void TF_Cgjh::takeOrderHeader(const QString& number, const CgjhImportDD::OrderHeader& order, bool whole)
{
    jsn->setText(number);
    tnote->setText(order.note);
    tghs->setText(order.supplierName);
    comJsfs->setCurrentIndex(qBound(0, order.jsfs, comJsfs->count() - 1));
    session_.dlg.curGhsSn = order.supplierCode;
    comCk->setCurrentIndex(comCk->findText(order.warehouseName));
    // A handler who is no longer purchasing staff leaves the choice as it was.
    const int handler = comUser->findText(order.handlerName);
    if (handler >= 0)
        comUser->setCurrentIndex(handler);
    comYhzh->setCurrentIndex(comYhzh->findText(order.account));
    if (whole) {
        tsn2->setText(order.orderNo);
        tfpno->clear();
        tfpje->setText(QStringLiteral("0"));
        tyf->setText(QStringLiteral("0"));
        tbzf->setText(QStringLiteral("0"));
    }
    openGridViewData(djh());
    updateBottomJe();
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

std::vector<GridColumn> TF_Cgjh::entryColumns() const
{
    LineColumnSet set;
    set.serials = set.orderNo = true;
    return purchaseLineColumns(set);
}

std::vector<GridColumn> TF_Cgjh::pendingLineColumns() const
{
    LineColumnSet set;
    set.pending = set.serials = set.orderNo = true;
    return purchaseLineColumns(set);
}

std::vector<GridColumn> TF_Cgjh::pendingColumns() const
{
    const bool cost = session_.settings.canSeeCbj;
    std::vector<GridColumn> c = pendingHeadColumns();
    for (GridColumn col : { moneyColumn("wfje", "欠款金额"), moneyColumn("j_yhje", "优惠金额"),
             GridColumn(QStringLiteral("j_kmmc"), QStringLiteral("结算方式"), 80),
             GridColumn(QStringLiteral("gl_djh2"), QStringLiteral("原始单号"), 100).allow(session_.settings.cs_ysdh()),
             moneyColumn("j_yf", "运费").allow(session_.settings.cs_kddy() && cost),
             moneyColumn("j_bzf", "包装费").allow(session_.settings.cs_kddy() && cost),
             GridColumn(QStringLiteral("a_name"), QStringLiteral("操作员"), 70),
             GridColumn(QStringLiteral("u_name"), QStringLiteral("经办人"), 70),
             GridColumn(QStringLiteral("j_note"), QStringLiteral("备注"), 150) })
        c.push_back(col);
    return c;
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

std::vector<GridColumn> TF_Cgjh::ledgerFigures() const
{
    const bool cost = session_.settings.canSeeCbj;
    const bool tax = taxColumnsVisible();
    const CellFormat a = amountFormat(), q = qtyFormat();
    return { GridColumn(QStringLiteral("gl_dj"), QStringLiteral("单价"), 80).formatted(a).allow(cost),
        GridColumn(QStringLiteral("gl_sl"), QStringLiteral("数量"), 70).formatted(q).sum(),
        GridColumn(QStringLiteral("gl_je"), QStringLiteral("金额"), 85).formatted(a).allow(tax).sum(),
        GridColumn(QStringLiteral("gl_tax"), QStringLiteral("税率"), 55).allow(tax),
        GridColumn(QStringLiteral("gl_taxdj"), QStringLiteral("含税单价"), 80).formatted(a).allow(tax),
        GridColumn(QStringLiteral("gl_taxje"), QStringLiteral("税额"), 75).formatted(a).allow(tax).sum(),
        GridColumn(QStringLiteral("gl_zje"), QStringLiteral("总金额"), 90).formatted(a).allow(cost).sum() };
}

std::vector<GridColumn> TF_Cgjh::ledgerColumns() const
{
    std::vector<GridColumn> c { GridColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90).count(),
        GridColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 170),
        GridColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 45) };
    const std::vector<GridColumn> figures = ledgerFigures();
    c.insert(c.end(), figures.begin(), figures.end());
    c.insert(c.begin() + 4,
        GridColumn(QStringLiteral("gl_dzl"), QStringLiteral("打折率"), 60).allow(discountColumnsVisible()));
    for (GridColumn col : { GridColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 90),
             GridColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 60).allow(colourVisible()),
             GridColumn(QStringLiteral("gl_djh2"), QStringLiteral("订单编号"), 100).allow(session_.settings.cs_cs007()),
             GridColumn(QStringLiteral("a_name"), QStringLiteral("操作员"), 70),
             GridColumn(QStringLiteral("gl_bz"), QStringLiteral("备注"), 120) })
        c.push_back(col);
    return c;
}

std::vector<GridColumn> TF_Cgjh::summaryColumns() const
{
    const bool cost = session_.settings.canSeeCbj;
    const CellFormat a = amountFormat(), q = qtyFormat();
    return { GridColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90).count(),
        GridColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 170),
        GridColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 45),
        GridColumn(QStringLiteral("sl"), QStringLiteral("数量"), 70).formatted(q).sum(),
        GridColumn(QStringLiteral("je"), QStringLiteral("金额"), 85).formatted(a).allow(cost).sum(),
        GridColumn(QStringLiteral("taxje"), QStringLiteral("税额"), 75).formatted(a).allow(taxColumnsVisible()).sum(),
        GridColumn(QStringLiteral("zje"), QStringLiteral("总金额"), 90).formatted(a).allow(cost).sum(),
        GridColumn(QStringLiteral("g_kc"), QStringLiteral("库存数量"), 70).formatted(q),
        GridColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 90),
        GridColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 60).allow(colourVisible()),
        GridColumn(QStringLiteral("gc_name"), QStringLiteral("商品类别"), 90),
        GridColumn(QStringLiteral("g_bz"), QStringLiteral("备注"), 120) };
}

std::vector<GridColumn> TF_Cgjh::detailColumns() const
{
    std::vector<GridColumn> c { GridColumn(QStringLiteral("gl_kdrq"), QStringLiteral("开单日期"), 130).count(),
        GridColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 120),
        GridColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90),
        GridColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 160) };
    const std::vector<GridColumn> figures = ledgerFigures();
    c.insert(c.end(), figures.begin(), figures.end());
    for (GridColumn col : { GridColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 45),
             GridColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 90),
             GridColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 60).allow(colourVisible()),
             GridColumn(QStringLiteral("gc_name"), QStringLiteral("商品类别"), 90),
             GridColumn(QStringLiteral("ck_name"), QStringLiteral("仓库"), 80),
             GridColumn(QStringLiteral("gl_djh2"), QStringLiteral("订单编号"), 100).allow(session_.settings.cs_cs007()),
             GridColumn(QStringLiteral("gl_checker"), QStringLiteral("审核人"), 70),
             GridColumn(QStringLiteral("gl_chkrq"), QStringLiteral("审核日期"), 90),
             GridColumn(QStringLiteral("u_name"), QStringLiteral("经办人"), 70),
             GridColumn(QStringLiteral("ghs_name"), QStringLiteral("供货商名称"), 150),
             GridColumn(QStringLiteral("gl_bz"), QStringLiteral("商品备注"), 100),
             GridColumn(QStringLiteral("gl_note"), QStringLiteral("单据备注"), 100) })
        c.push_back(col);
    return c;
}

// ------------------------------------------------------- dialogs and print

DocPickerDialog* TF_Cgjh::picker()
{
    if (!picker_) {
        picker_ = new DocPickerDialog(session_, kind(), QStringLiteral("增加商品(采购进货)"), this, prompt_);
        picker_->setObjectName(QStringLiteral("TF_Cgjh_Add"));
        picker_->openEditor = [this](const LineEditorTarget& t) { return openLineEditor(t); };
    }
    return picker_;
}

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

ReportVariables TF_Cgjh::draftVariables() const
{
    return cgjh::draftPrintVariables(session_, headerInput(), tyfje->text().toDouble(), tsfje->text().toDouble());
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

void TF_Cgjh::bindSaved(Report& report, const QString& number)
{
    bindStoredDocument(report, session_, { number, kind().printHeadKind, kind().code, {} });
}

void TF_Cgjh::openDateChange(const QString& number)
{
    session_.dlg.dateChgMode = QStringLiteral("cgjh");
    session_.dlg.dateChgDjh = number;
    openShared(QStringLiteral("TF_ModiDateJh"));
    session_.dlg.dateChgMode.clear();
}

QString TF_Cgjh::kitRemark(const QString& productName, const QString& kits) const
{
    return cgjh::kitRemark(productName, kits);
}

} // namespace kav
