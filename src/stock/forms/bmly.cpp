#include "stock/forms/bmly.h"

#include "core/prompt.h"
#include "core/session.h"
#include "docui/docframe_line_editor.h"
#include "docui/docframe_parts.h"
#include "docui/docframe_picker.h"
#include "docui/party_panel.h"
#include "docui/serial_choice_panel.h"
#include "posting/print/print_binding.h"
#include "stock/bmly_doc.h"
#include "widgets/column_length.h"
#include "widgets/data_grid.h"
#include "widgets/grid_export.h"

#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace kav {

namespace {

DocFrameForm::Captions captions()
{
    DocFrameForm::Captions c
        = DeptDocForm::departmentCaptions(QStringLiteral("部门领用"), QStringLiteral("领用部门："));
    c.numberLabel = QStringLiteral("单号：");
    c.barcodePanelTop = 380;
    c.barcodePanelGap = 160;
    c.importForm = QStringLiteral("TF_Bmly_Import");
    // The lines menu prints nothing: 打印 is the entry tab's button.
    c.entryMenu = { QStringLiteral("添加商品(&W)"), QStringLiteral("修改商品(&X)"), QStringLiteral("删除商品(&Y)") };
    c.panelItemFollowsAdd = true;
    c.partyView = QStringLiteral("部门表");
    c.detailSearchFocusesList = false;
    return c;
}

TradeDocForm::Options options()
{
    TradeDocForm::Options o = DeptDocForm::departmentOptions();
    o.warehouseLabel = QStringLiteral("领用仓库：");
    o.picker = QStringLiteral("TF_Bmly_Add");
    o.pickerCaption = QStringLiteral("领用商品添加");
    // The pending search swallows the characters that upset a search.
    o.pendingSearchTakesEveryChar = false;
    return o;
}

} // namespace

TF_Bmly::TF_Bmly(Session& session, QWidget* parent, Prompt* prompt)
    : LyDocForm(session, requisitionKind(), captions(), options(), parent, prompt)
{
    setObjectName(QStringLiteral("TF_Bmly"));
    buildFrame();
    btnAddOld->setText(QStringLiteral("领用商品添加(F2)"));
    btnImportCl->setText(QStringLiteral("材料套料领用"));
    btnImport = new QPushButton(QStringLiteral("导入商品"), btnAddOld->parentWidget());
    if (auto* bl = qobject_cast<QHBoxLayout*>(btnAddOld->parentWidget()->layout()))
        bl->insertWidget(bl->indexOf(btnAddOld) + 1, btnImport);
    connect(btnImport, &QPushButton::clicked, this, &DocFrameForm::importLines);
    for (QWidget* w : { static_cast<QWidget*>(btnAddNew), static_cast<QWidget*>(btnImportExport),
             static_cast<QWidget*>(btn_Lxdy), static_cast<QWidget*>(btn_UnChkAll), static_cast<QWidget*>(tsn2),
             static_cast<QWidget*>(LSN2), static_cast<QWidget*>(btnDjbz) })
        w->hide();
    // The pending search takes none of the characters that would upset it.
    refuseSearchChars(tchkKey);
    buildPartyPanel();
    freeQueryBoxes(16);
    buildCombinedTab();
    buildDepartmentButtons();
    setupGrids();
}

TF_Bmly::~TF_Bmly() = default;

void TF_Bmly::kindLayout()
{
    // The combined query's columns by the cost right and the formats of the moment.
    const bool cost = session_.settings.canSeeCbj;
    cxGrid41->refreshColumns({ GridColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 120).count(),
        GridColumn(QStringLiteral("ly_rq"), QStringLiteral("领用日期"), 120),
        GridColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90),
        GridColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 150),
        GridColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 45),
        GridColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 90),
        GridColumn(QStringLiteral("ly_dj"), QStringLiteral("单价"), 80).formatted(amountFormat()).allow(cost),
        qtySum("ly_sl", "领用数量"), qtySum("ly_hhsl", "退回数量"), qtySum("ly_qxsl", "消耗数量"),
        amountSum("ly_zje", "总金额", cost), GridColumn(QStringLiteral("u_name"), QStringLiteral("经办人"), 70),
        GridColumn(QStringLiteral("de_name"), QStringLiteral("领用部门"), 90),
        GridColumn(QStringLiteral("ck_name"), QStringLiteral("仓库名称"), 90),
        GridColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 60),
        GridColumn(QStringLiteral("t_ph"), QStringLiteral("说明"), 100),
        GridColumn(QStringLiteral("gl_djh2"), QStringLiteral("领用单号"), 110),
        GridColumn(QStringLiteral("a_name"), QStringLiteral("操作员"), 70),
        GridColumn(QStringLiteral("ly_checker"), QStringLiteral("审核人"), 70),
        GridColumn(QStringLiteral("ly_chkrq"), QStringLiteral("审核日期"), 90),
        GridColumn(QStringLiteral("ly_note"), QStringLiteral("单据备注"), 150) });
}

void TF_Bmly::buildCombinedTab()
{
    btn_ChaKan4 = new QPushButton(QStringLiteral("查看单据"));
    btn_Prin4 = new QPushButton(QStringLiteral("打印"));
    buildFourthTab(QStringLiteral("综合查询"), QStringLiteral("单据号/商品信息/备注："), { btn_ChaKan4, btn_Prin4 })
        ->addWidget(cxGrid41, 1);
    tBmmc4->setMaxLength(16);
    connect(btn_ChaKan4, &QPushButton::clicked, this, &TF_Bmly::btn_ChaKan4Click);
    connect(btn_Prin4, &QPushButton::clicked, this, &TF_Bmly::btn_Prin4Click);
    connect(cxGrid41, &DataGrid::activated, this, &TF_Bmly::btn_ChaKan4Click);
}

void TF_Bmly::btn_ChaKan4Click()
{
    if (cxGrid41->rowCount() > 0)
        previewSaved(cxGrid41->currentText(QStringLiteral("gl_djh")));
}

void TF_Bmly::btn_Prin4Click()
{
    if (cxGrid41->rowCount() == 0)
        return;
    report_ = std::make_unique<Report>();
    guardPrintFigures(*report_, session_, cxGrid41->priceBasis(), cxGrid41->heldBackFields());
    if (!loadTemplate(*report_, QStringLiteral("bmlycx.fr3")))
        return;
    const GridQuery& gq = cxGrid41->model()->query();
    docframe::setListRows(*report_, session_.db().rows(gq.sql(), gq.sqlParams()));
    ReportVariables vars = companyVariables(session_.settings.company);
    const QueryFilter f = fourthFilter();
    vars.set(QStringLiteral("date1"), f.from);
    vars.set(QStringLiteral("date2"), f.to);
    report_->applyVariables(vars);
    showReport(*report_);
}

void TF_Bmly::btnSearch4Click()
{
    const SqlQuery q = bmly::combinedQuery(session_, fourthFilter());
    cxGrid41->setQuery(q.sql, q.params);
}

void TF_Bmly::FormActivate()
{
    // An activation while the entry tab prints issues nothing.
    const bool setUp = activateSkip_ != QLatin1String("1");
    LyDocForm::FormActivate();
    if (!setUp)
        return;
    // The receipt window handed a whole receipt over to be issued.
    const QString receipt = session_.dlg.zdlyRequested;
    session_.dlg.zdlyRequested.clear();
    if (!receipt.isEmpty())
        issueReceipt(receipt);
}

void TF_Bmly::issueReceipt(const QString& receipt)
{
    const bmly::ReceiptIssue r = bmly::issueReceipt(session_, djh(), receipt);
    if (!r.found)
        return;
    jsn->setText(r.djh);
    tnote->setText(r.note);
    if (const int ck = comCk->findText(r.warehouse); ck >= 0)
        comCk->setCurrentIndex(ck);
    if (const int u = comUser->findText(r.handler); u >= 0)
        comUser->setCurrentIndex(u);
    openGridViewData(djh());
    updateBottomJe();
    const QString skipped = bmly::skippedText(r);
    if (!skipped.isEmpty())
        prompt_->info(skipped);
}

std::vector<GridColumn> TF_Bmly::partyViewColumns() const
{
    return { GridColumn(QStringLiteral("de_name"), QStringLiteral("领用单位"), 150).count(), qtySum("zsl", "总数量"),
        amountSum("zje", "总成本", session_.settings.canSeeCbj) };
}

QString TF_Bmly::kitRemark(const QString& productName, const QString& kits) const
{
    return productName + QStringLiteral("：【数量：") + kits + QStringLiteral("】  配料领用出库。");
}

// ------------------------------------------------------------ the picker

void TF_Bmly::configurePicker(DocPickerDialog* picker)
{
    // Staged rows show their note last.
    picker->setKindColumns([this](DocPickerDialog& p) {
        setCostedPickerColumns(&p, GridColumn(kind().stagedNoteCol, QStringLiteral("备注"), 120));
    });
    // The frame's help texts; the add button has no hint.
    picker->setFrameHelpTexts();
    picker->btnSele->setToolTip(QString());
    // The form takes its lines back with no move of the focus.
    picker->confirmFocusesHandler = false;
    // Goods are added by the button, F8, its menu item or a double click;
    // Enter in a list does nothing.
    picker->enterAddsFromList = false;
}

// ------------------------------------------------------------ line editor

bool TF_Bmly::openLineEditor(const LineEditorTarget& target)
{
    return openGoodsLineEditor(target, QStringLiteral("领用商品设置"), QStringLiteral("TF_Bmly_Sele"),
        [this](DocLineEditorDialog& d) { configureLineEditor(d); });
}

void TF_Bmly::configureLineEditor(DocLineEditorDialog& d) const
{
    // A requisition line is its cost price times the quantity.
    setCostLineEditor(d);
    for (QLabel* l : d.findChildren<QLabel*>()) {
        // A caption goes with its box.
        if (l->buddy() && l->buddy()->isHidden())
            l->hide();
    }
    holdStated(d.tnote, 32);
    // The serial numbers of the goods in the warehouse, to tick and move in;
    // the page shows also to those who may not see costs.
    d.addSerialChoice(SerialChoice::Listing::InStock);
    d.pages->setTabText(d.pages->indexOf(d.serialPage), QStringLiteral("商品串号选择"));
    d.pages->setVisible(true);
    // A serial ticked stands for one piece.
    connect(d.serialChoice, &SerialChoicePanel::tickChanged, &d, [&d] {
        d.tsl->setText(QStringLiteral("1"));
        emit d.tsl->textEdited(d.tsl->text());
    });
}

} // namespace kav
