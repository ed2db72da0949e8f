#include "stock/forms/scrk.h"

#include "core/session.h"
#include "docui/docframe_line_editor.h"
#include "docui/docframe_picker.h"
#include "docui/party_panel.h"
#include "docui/serial_choice_panel.h"
#include "stock/scrk_doc.h"
#include "widgets/column_length.h"
#include "widgets/data_grid.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

namespace kav {

namespace {

DocFrameForm::Captions captions(bool ret)
{
    DocFrameForm::Captions c
        = DocFrameForm::Captions::tabs(ret ? QStringLiteral("生产退库") : QStringLiteral("生产入库"),
            ret ? QStringLiteral("生产退库单") : QStringLiteral("生产入库单"),
            ret ? QStringLiteral("待审核退库单") : QStringLiteral("待审核入库单"),
            ret ? QStringLiteral("次品返工查询") : QStringLiteral("生产入库查询"));
    c.partyLabel = QStringLiteral("生产部门：");
    c.pendingNotes = DocFrameForm::Captions::approvalNotes(QStringLiteral("单据"));
    c.resetFreesWarehouse = true; // a new draft opens the warehouse choice, left lines or not
    c.resetLeavesTotals = true; // ... and shows lines left under its number without totals or line buttons
    c.barcodePanelTop = 380;
    c.barcodePanelGap = 160;
    c.pendingKeyFilterOnly = true;
    // The pending document's lines carry no label of their department.
    c.pendingLinesLabel = DocFrameForm::Captions::PendingLinesLabel::None;
    c.pendingBatchPrint = false;
    if (!ret)
        c.importForm = QStringLiteral("TF_Scrk_Import");
    // The barcode panel's item stands apart from the line items.
    c.panelItemSetApart = !ret;
    // The return previews a pending document only when it shows lines.
    c.pendingPreviewNeedsLines = ret;
    // No print sub-menu: the entry tab prints from its button.
    c.entryMenu = { QStringLiteral("添加产品(&W)"), QStringLiteral("修改商品(&X)"), QStringLiteral("删除商品(&Y)") };
    c.approveItem = QStringLiteral("审核单据(&Y)");
    c.summaryByParty = true;
    // 查看单据 and a double click on the document or detail list preview;
    // the rows under a summary line only through the button.
    c.summaryLinesOpen = false;
    c.pendingMenuShort = true;
    // A line changed from the pending tab of the return leaves the list as
    // it is.
    c.pendingModifyReopensList = !ret;
    c.deleteItem = QStringLiteral("删除单据(&Z)");
    c.dateButton = QStringLiteral("更改");
    // Enter moves no focus and acts on no row (a double click does): the
    // window's keys are its function keys and Esc.
    c.enterActsOnRows = false;
    c.enterMovesFocus = false;
    return c;
}

TradeDocForm::Options options(bool ret)
{
    TradeDocForm::Options o = DeptDocForm::departmentOptions();
    o.partyLabel = QStringLiteral("生产部门：");
    o.warehouseLabel = ret ? QStringLiteral("退货仓库：") : QStringLiteral("收货仓库：");
    o.picker = QStringLiteral("TF_Scrk_Add");
    o.pickerCaption = QStringLiteral("添加商品");
    return o;
}

} // namespace

TF_Scrk::TF_Scrk(Session& session, QWidget* parent, Prompt* prompt)
    : TF_Scrk(session, productionReceiptKind(), captions(false), options(false), parent, prompt)
{
    setObjectName(QStringLiteral("TF_Scrk"));
    btnImport = new QPushButton(QStringLiteral("单据导入"), btnAddOld->parentWidget());
    if (auto* bl = qobject_cast<QHBoxLayout*>(btnAddOld->parentWidget()->layout()))
        bl->insertWidget(bl->indexOf(btnAddOld) + 1, btnImport);
    connect(btnImport, &QPushButton::clicked, this, &DocFrameForm::importLines);
}

TF_Scrk::TF_Scrk(Session& session, const DocKind& kind, const Captions& captions, const Options& options,
    QWidget* parent, Prompt* prompt)
    : DeptDocForm(session, kind, captions, options, parent, prompt)
{
    build();
}

TF_Scrk::~TF_Scrk() = default;

void TF_Scrk::build()
{
    buildFrame();
    btnAddOld->setText(QStringLiteral("产品添加(F2)"));
    for (QWidget* w : { static_cast<QWidget*>(btnAddNew), static_cast<QWidget*>(btnImportExport),
             static_cast<QWidget*>(btnImportCl), static_cast<QWidget*>(btn_Lxdy), static_cast<QWidget*>(btn_UnChkAll),
             static_cast<QWidget*>(tsn2), static_cast<QWidget*>(LSN2), static_cast<QWidget*>(btnDjbz),
             static_cast<QWidget*>(btnUser), static_cast<QWidget*>(tGhsName) })
        w->hide();
    buildPartyPanel();
    freeQueryBoxes(16);
    buildQueryDepartmentButton();
    tKhName1->setToolTip(QStringLiteral("不存在的地区保存后会自动加入"));
    tparty->setToolTip(QStringLiteral("不存在的地区保存后会自动加入"));
    setupGrids();
}

bool TF_Scrk::extraKey(QKeyEvent* e)
{
    // F2 acts on the entry and pending tabs; on the query tab it does nothing.
    if (!partyPanel->isVisible() && e->key() == Qt::Key_F2 && cxPage->currentWidget() == cxTab3)
        return true;
    return DeptDocForm::extraKey(e);
}

bool TF_Scrk::isReturn() const
{
    return kind().code == QLatin1String("ST");
}

QString TF_Scrk::word(const char* receipt, const char* ret) const
{
    return QString::fromUtf8(isReturn() ? ret : receipt);
}

// ------------------------------------------------------------------ grids

std::vector<GridColumn> TF_Scrk::entryColumns() const
{
    const bool cost = session_.settings.canSeeCbj;
    return { GridColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90).count(),
        GridColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 160),
        GridColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 45),
        GridColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 90),
        GridColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 60).allow(isReturn() || colourVisible()),
        GridColumn(QStringLiteral("sc_dj"), QStringLiteral("单价"), 80).formatted(amountFormat()).allow(cost),
        qtySum("sc_sl", "数量"), amountSum("sc_zje", "总成本", cost),
        GridColumn(QStringLiteral("g_xlh"), QStringLiteral("序列号"), 130),
        GridColumn(QStringLiteral("sc_bz"), QStringLiteral("备注"), 120) };
}

std::vector<GridColumn> TF_Scrk::pendingColumns() const
{
    return { GridColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 120).count(),
        GridColumn(QStringLiteral("sc_rq"), word("生产日期", "退库日期"), 130),
        amountSum("sc_yfje", isReturn() ? "退库成本" : "生产成本", session_.settings.canSeeCbj),
        GridColumn(QStringLiteral("ck_name"), QStringLiteral("仓库名称"), 90),
        GridColumn(QStringLiteral("de_name"), QStringLiteral("生产部门"), 100),
        GridColumn(QStringLiteral("u_name"), QStringLiteral("经办人"), 70),
        GridColumn(QStringLiteral("a_name"), QStringLiteral("操作员"), 70),
        GridColumn(QStringLiteral("sc_note"), QStringLiteral("备注"), 150) };
}

std::vector<GridColumn> TF_Scrk::pendingLineColumns() const
{
    const bool cost = session_.settings.canSeeCbj;
    return { GridColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 120),
        GridColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90).count(),
        GridColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 160),
        GridColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 90),
        GridColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 60).allow(isReturn() || colourVisible()),
        GridColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 45),
        GridColumn(QStringLiteral("sc_dj"), QStringLiteral("单价"), 80).formatted(amountFormat()).allow(cost),
        qtySum("sc_sl", isReturn() ? "退回数量" : "生产数量"), amountSum("sc_zje", "总成本", cost),
        GridColumn(QStringLiteral("g_xlh"), QStringLiteral("序列号"), 130),
        GridColumn(QStringLiteral("sc_bz"), QStringLiteral("备注"), 120) };
}

std::vector<GridColumn> TF_Scrk::docViewColumns() const
{
    std::vector<GridColumn> c { GridColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 120).count(),
        GridColumn(QStringLiteral("sc_rq"), word("生产日期", "返工日期"), 130) };
    if (isReturn())
        c.push_back(GridColumn(QStringLiteral("scnote"), QStringLiteral("单据类型"), 70));
    c.push_back(qtySum("zsl", isReturn() ? "返工数量" : "生产数量"));
    c.push_back(amountSum("zje", "生产成本", session_.settings.canSeeCbj));
    for (const GridColumn& g : { GridColumn(QStringLiteral("de_name"), word("生产部门", "返工部门"), 100),
             GridColumn(QStringLiteral("ck_name"), QStringLiteral("仓库名称"), 90),
             GridColumn(QStringLiteral("u_name"), QStringLiteral("经办人"), 70),
             GridColumn(QStringLiteral("a_name"), QStringLiteral("操作员"), 70),
             GridColumn(QStringLiteral("sc_note"), QStringLiteral("备注"), 150),
             GridColumn(QStringLiteral("sc_checker"), QStringLiteral("审核人"), 70),
             GridColumn(QStringLiteral("sc_chkrq"), QStringLiteral("审核日期"), 90) })
        c.push_back(g);
    return c;
}

std::vector<GridColumn> TF_Scrk::ledgerColumns() const
{
    // The lines of one document: its goods, each line's own quantity (a
    // return's as returned) and cost.
    const bool cost = session_.settings.canSeeCbj;
    return { GridColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90).count(),
        GridColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 150),
        GridColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 90),
        GridColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 45),
        GridColumn(QStringLiteral("sc_dj"), QStringLiteral("单价"), 80).formatted(amountFormat()).allow(cost),
        qtySum("sc_sl", isReturn() ? "退回数量" : "生产数量"), amountSum("sc_zje", "生产成本", cost),
        GridColumn(QStringLiteral("g_xlh"), QStringLiteral("序列号"), 130),
        GridColumn(QStringLiteral("sc_bz"), QStringLiteral("备注"), 120) };
}

std::vector<GridColumn> TF_Scrk::summaryLineColumns() const
{
    const bool cost = session_.settings.canSeeCbj;
    return { GridColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 120).count(),
        GridColumn(QStringLiteral("sc_rq"), word("生产日期", "返工日期"), 120),
        GridColumn(QStringLiteral("sc_dj"), QStringLiteral("单价"), 80).formatted(amountFormat()).allow(cost),
        qtySum("scsl", isReturn() ? "返工数量" : "生产数量"), amountSum("sczje", "生产成本", cost),
        GridColumn(QStringLiteral("de_name"), QStringLiteral("部门名称"), 90),
        GridColumn(QStringLiteral("ck_name"), QStringLiteral("仓库名称"), 90),
        GridColumn(QStringLiteral("u_name"), QStringLiteral("经办人"), 70),
        GridColumn(QStringLiteral("a_name"), QStringLiteral("操作员"), 70),
        GridColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 60).allow(isReturn() || colourVisible()),
        GridColumn(QStringLiteral("sc_checker"), QStringLiteral("审核人"), 70),
        GridColumn(QStringLiteral("sc_chkrq"), QStringLiteral("审核日期"), 90),
        GridColumn(QStringLiteral("sc_bz"), QStringLiteral("备注"), 120) };
}

std::vector<GridColumn> TF_Scrk::summaryColumns() const
{
    return { GridColumn(QStringLiteral("de_name"), QStringLiteral("生产部门"), 100).count(),
        GridColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90),
        GridColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 150),
        GridColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 45),
        GridColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 90),
        GridColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 60).allow(isReturn() || colourVisible()),
        // The summary's total cost needs the cost right as every other cost
        // of the window does: shown to everyone, it told an operator without
        // that right what the goods produced cost.
        qtySum("zsl", isReturn() ? "返工数量" : "生产数量"), amountSum("zje", "总成本", session_.settings.canSeeCbj) };
}

std::vector<GridColumn> TF_Scrk::detailColumns() const
{
    // The detail's price and total cost need the cost right, as those of the
    // document lines do (shown to everyone they told what goods cost).
    std::vector<GridColumn> c
        = ledgerRowColumns(QStringLiteral("开单日期"), word("生产部门", "返工部门"), session_.settings.canSeeCbj);
    // The colour follows the setting on the receipt form; the return shows it always.
    for (GridColumn& g : c)
        if (g.field == QLatin1String("color_name"))
            g.allow(isReturn() || colourVisible());
    return c;
}

void TF_Scrk::configurePicker(DocPickerDialog* picker)
{
    // The stock is the goods' over all warehouses for a receipt, the
    // warehouse's for a return; staged rows show their serials last.
    picker->setKindColumns([this](DocPickerDialog& p) {
        setCostedPickerColumns(&p, GridColumn(QStringLiteral("g_xlh"), QStringLiteral("序列号"), 120));
    });
    picker->setFrameHelpTexts();
    // The form takes its lines back with no move of the focus.
    picker->confirmFocusesHandler = false;
    // Goods are added by the button, F8, its menu item or a double click;
    // Enter in a list does nothing.
    picker->enterAddsFromList = false;
}

bool TF_Scrk::openLineEditor(const LineEditorTarget& target)
{
    return openGoodsLineEditor(target, word("生产入库商品设置", "生产退库商品设置"), QStringLiteral("TF_Scrk_Sele"),
        [this](DocLineEditorDialog& d) { configureLineEditor(d); });
}

void TF_Scrk::configureLineEditor(DocLineEditorDialog& d) const
{
    // A production line is its cost price times the quantity in the goods'
    // own unit: no unit choice either.
    setCostLineEditor(d);
    d.comDw->hide();
    holdStated(d.tnote, 60);
    // A return takes serial numbers out of the warehouse: those in stock are
    // offered to tick. The page shows also to those who may not see costs.
    if (isReturn())
        d.addSerialChoice(SerialChoice::Listing::InStock);
    d.pages->setTabText(d.pages->indexOf(d.serialPage), QStringLiteral("商品串号"));
    d.setSerialLabel(QStringLiteral("输入串号,支持手工输入或扫描输入"));
    // The goods' unit, colour and note under their plain captions.
    const std::pair<QWidget*, QString> captions[] = { { d.dwname, QStringLiteral("单位：") },
        { d.colorname, QStringLiteral("颜色：") }, { d.gbz, QStringLiteral("备注：") } };
    for (QLabel* l : d.findChildren<QLabel*>())
        for (const auto& [value, caption] : captions)
            if (l->buddy() == value)
                l->setText(caption);
    d.pages->setVisible(true);
    // A caption goes with its box.
    for (QLabel* l : d.findChildren<QLabel*>())
        if (l->buddy() && l->buddy()->isHidden())
            l->hide();
}

// ------------------------------------------------------------------ return

TF_Sctk::TF_Sctk(Session& session, QWidget* parent, Prompt* prompt)
    : TF_Scrk(session, productionReturnKind(), captions(true), options(true), parent, prompt)
{
    setObjectName(QStringLiteral("TF_Sctk"));
    RzPanel_Tm->hide();
    // Lines come from the picker alone: no pop-up menu on them.
    gridLines->view()->setContextMenuPolicy(Qt::NoContextMenu);
}

void TF_Sctk::applyKindRights()
{
    TF_Scrk::applyKindRights();
    // "更改" is open to every operator of the return.
    btn_Date->setEnabled(true);
}

} // namespace kav
