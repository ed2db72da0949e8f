#include "stock/forms/bmth.h"

#include "core/number_format.h"
#include "core/number_text.h"
#include "core/prompt.h"
#include "core/session.h"
#include "docui/docframe_picker.h"
#include "docui/frame_menus.h"
#include "docui/party_panel.h"
#include "docui/serial_choice_panel.h"
#include "posting/documents/doc_service.h"
#include "stock/bmly_doc.h"
#include "widgets/category_tree.h"
#include "widgets/column_length.h"
#include "widgets/data_grid.h"
#include "widgets/grid_export.h"
#include "widgets/lower_panel.h"
#include "widgets/number_box.h"
#include "widgets/search_length.h"

#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace kav {

namespace {

DocFrameForm::Captions captions()
{
    DocFrameForm::Captions c
        = DeptDocForm::departmentCaptions(QStringLiteral("部门退回"), QStringLiteral("退回部门："));
    c.numberLabel = QStringLiteral("单号：");
    c.resetFreesWarehouse = true; // a new draft opens the warehouse choice, left lines or not
    c.resetLeavesTotals = true; // ... and shows lines left under its number without totals or line buttons
    c.exportSummaryLines = true;
    // The shared window's lines menu; a return has no barcode panel to show
    // or hide.
    c.entryMenu = frameEntryMenu();
    c.barcodePanelToggle = false;
    return c;
}

TradeDocForm::Options options()
{
    TradeDocForm::Options o = DeptDocForm::departmentOptions();
    o.partyLabel = QStringLiteral("退回部门：");
    o.warehouseLabel = QStringLiteral("退回仓库：");
    // The pending search swallows the characters that upset a search.
    o.pendingSearchTakesEveryChar = false;
    return o;
}

// Scrap documents (报废) share the return's tables and windows under their
// own number prefix.
bool isScrap(const QString& djh)
{
    return djh.startsWith(scrapKind().code);
}

QString fmt(double v)
{
    return sheetNumberText(v);
}

} // namespace

TF_Bmth::TF_Bmth(Session& session, QWidget* parent, Prompt* prompt)
    : LyDocForm(session, departmentReturnKind(), captions(), options(), parent, prompt)
{
    setObjectName(QStringLiteral("TF_Bmth"));
    // A handler no longer listed leaves the handler box empty.
    goneHandlerLeavesNone_ = true;
    // Scrap documents a set holds are listed, approved and printed by their number.
    addKind(scrapKind());
    buildFrame();
    btnAddOld->setText(QStringLiteral("商品添加(F2)"));
    // The lines come from open requisition lines, not from the goods picker.
    disconnect(btnAddOld, nullptr, this, nullptr);
    disconnect(btnAdd, nullptr, this, nullptr);
    connect(btnAddOld, &QPushButton::clicked, this, [this] { openReturnPicker(false); });
    connect(btnAdd, &QPushButton::clicked, this, [this] { openReturnPicker(true); });
    for (QWidget* w :
        { static_cast<QWidget*>(btnAddNew), static_cast<QWidget*>(btnImportExport), static_cast<QWidget*>(btnImportCl),
            static_cast<QWidget*>(btn_Lxdy), static_cast<QWidget*>(btn_UnChkAll), static_cast<QWidget*>(tsn2),
            static_cast<QWidget*>(LSN2), static_cast<QWidget*>(btnDjbz) })
        w->hide();
    // The pending search takes none of the characters that would upset it.
    refuseSearchChars(tchkKey);
    buildPartyPanel();
    freeQueryBoxes(0);
    buildOpenTab();
    buildDepartmentButtons();
    // The query tab filters by the department that took the goods.
    lKhName1->setText(QStringLiteral("领用部门："));
    setupGrids();
}

TF_Bmth::~TF_Bmth() = default;

void TF_Bmth::kindLayout()
{
    // The open lines' columns by the cost right and the formats of the moment.
    const bool cost = session_.settings.canSeeCbj;
    cxGrid41->refreshColumns({ GridColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 120).count(),
        GridColumn(QStringLiteral("ly_rq"), QStringLiteral("领用日期"), 120), qtySum("zsl", "领用数量"),
        qtySum("hhsl", "已退回数量"), qtySum("dtsl", "剩余数量"),
        GridColumn(QStringLiteral("ck_name"), QStringLiteral("仓库名称"), 90),
        GridColumn(QStringLiteral("de_name"), QStringLiteral("部门名称"), 90),
        GridColumn(QStringLiteral("u_name"), QStringLiteral("经办人"), 70),
        GridColumn(QStringLiteral("a_name"), QStringLiteral("操作员"), 70),
        GridColumn(QStringLiteral("ly_checker"), QStringLiteral("审核人"), 70),
        GridColumn(QStringLiteral("ly_chkrq"), QStringLiteral("审核日期"), 90),
        GridColumn(QStringLiteral("ly_note"), QStringLiteral("备注"), 150) });
    cxGrid42->refreshColumns({ GridColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 120).count(),
        GridColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90),
        GridColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 150),
        GridColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 45),
        GridColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 90),
        GridColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 60), qtySum("ly_sl", "领用数量"),
        qtySum("ly_hhsl", "退回数量"),
        GridColumn(QStringLiteral("ly_dj"), QStringLiteral("单价"), 80).formatted(amountFormat()).allow(cost),
        amountSum("ly_zje", "总金额", cost), GridColumn(QStringLiteral("g_xlh"), QStringLiteral("序列号"), 120),
        GridColumn(QStringLiteral("t_ph"), QStringLiteral("备注"), 120) });
}

TF_Bmth_Add* TF_Bmth::returnPicker()
{
    if (!picker_) {
        picker_ = new TF_Bmth_Add(session_, this, prompt_);
    }
    return picker_;
}

void TF_Bmth::openReturnPicker(bool pending)
{
    if (pending ? cxGrid2View->rowCount() == 0 : !btnAddOld->isEnabled())
        return;
    PickerTarget t = pickerTarget(pending);
    const QString department = pending ? pendingParty() : partyCode();
    TF_Bmth_Add* p = returnPicker();
    p->setWindowTitle(isScrap(t.djh) ? QStringLiteral("报废商品添加") : QStringLiteral("退回商品添加"));
    p->setTarget(t, djh(), docDate(), department);
    session_.dlg.djContext = pending ? kind_->pendingContext() : kind_->context;
    p->exec();
    session_.dlg.djContext = kind_->context;
    if (!p->wholeNumber().isEmpty())
        jsn->setText(p->wholeNumber());
    if (pending) {
        cxGrid2View->reload();
        cxGrid2View->locate(QStringLiteral("gl_djh"), t.djh);
        setShspList();
    } else if (!p->confirmedNumber().isEmpty()) {
        jsn->setText(p->confirmedNumber());
    }
    openGridViewData(djh());
    updateBottomJe();
}

bool TF_Bmth::openLineEditor(const LineEditorTarget& target)
{
    const ReturnLineEditor::Mode mode = target.mode == LineEditMode::PendingModi ? ReturnLineEditor::Mode::PendingModi
                                                                                 : ReturnLineEditor::Mode::Draft;
    TF_Bmth_Sele d(session_, mode, target.rowId, target.warehouse, target.date, this, prompt_, target.docId);
    if (mode == ReturnLineEditor::Mode::PendingModi && isScrap(target.djh))
        d.setWindowTitle(QStringLiteral("报废商品设置"));
    return d.exec() == QDialog::Accepted;
}

bool TF_Bmth::extraKey(QKeyEvent* e)
{
    if (!partyPanel->isVisible() && e->key() == Qt::Key_F2 && cxPage->currentWidget() == cxTab1) {
        openReturnPicker(false);
        return true;
    }
    return LyDocForm::extraKey(e);
}

// ------------------------------------------------------ requisitions still out

void TF_Bmth::buildOpenTab()
{
    btn_Zdrk4 = new QPushButton(QStringLiteral("整单退回"));
    btn_Qxck = new QPushButton(QStringLiteral("取消退回"));
    QVBoxLayout* v = buildFourthTab(
        QStringLiteral("待退回单据查询"), QStringLiteral("单据号/单据备注查询："), { btn_Zdrk4, btn_Qxck });
    v->addWidget(cxGrid41, 1);
    auto* lines = new QWidget(cxTab4);
    auto* lv = new QVBoxLayout(lines);
    lv->setContentsMargins(0, 0, 0, 0);
    cxGrid42 = new DataGrid(session_.db(), lines);
    lv->addWidget(cxGrid42, 1);
    auto* linesBar = new QHBoxLayout;
    linkMx4 = new QPushButton(QStringLiteral("查看序列号"), lines);
    linkMx4->setFlat(true);
    linkMx4->setStyleSheet(QStringLiteral("color:#1f3f8f;text-decoration:underline"));
    linesBar->addWidget(linkMx4);
    linesBar->addStretch(1);
    lv->addLayout(linesBar);
    v->addWidget(lines);
    // The open lines' panel is sized by the window as the pending tab's
    // lines panel is.
    fitLowerPanel(this, lines, cxGrid42, { 245, 260, 0 });
    connect(btn_Zdrk4, &QPushButton::clicked, this, &TF_Bmth::btn_Zdrk4Click);
    connect(btn_Qxck, &QPushButton::clicked, this, &TF_Bmth::btn_QxckClick);
    connect(cxGrid41, &DataGrid::currentRowChanged, this, &TF_Bmth::setDjcx);
    connect(linkMx4, &QPushButton::clicked, this, [this] { showSerials(cxGrid42); });
}

void TF_Bmth::btnSearch4Click()
{
    const SqlQuery q = bmth::openRequisitionsQuery(session_, fourthFilter());
    cxGrid41->setQuery(q.sql, q.params);
    setDjcx();
}

void TF_Bmth::setDjcx()
{
    const QString src = cxGrid41->rowCount() > 0 ? cxGrid41->currentText(QStringLiteral("gl_djh")) : QString();
    const SqlQuery q = bmth::openRequisitionLines(session_, src);
    cxGrid42->setQuery(q.sql, q.params);
}

void TF_Bmth::btn_Zdrk4Click()
{
    if (cxGrid41->rowCount() == 0)
        return;
    const QString src = cxGrid41->currentText(QStringLiteral("gl_djh"));
    const bmth::WholeReturn w = bmth::wholeReturn(
        session_, src, djh(), docDate(), true, cxGrid41->currentValue(QStringLiteral("id")).toLongLong());
    if (!w.refusal.isEmpty()) {
        // Nothing was given back: said why, the entry tab as it was, the
        // list as it stands now.
        prompt_->info(w.refusal);
        btnSearch4Click();
        return;
    }
    jsn->setText(w.djh);
    setParty(w.department, cxGrid41->currentText(QStringLiteral("de_name")));
    partyChosen();
    if (const int ck = comCk->findText(cxGrid41->currentText(QStringLiteral("ck_name"))); ck >= 0)
        comCk->setCurrentIndex(ck);
    if (const int u = comUser->findText(cxGrid41->currentText(QStringLiteral("u_name"))); u >= 0)
        comUser->setCurrentIndex(u);
    openGridViewData(djh());
    updateBottomJe();
    cxPage->setCurrentWidget(cxTab1);
}

void TF_Bmth::btn_QxckClick()
{
    if (cxGrid41->rowCount() == 0)
        return;
    const DocRef source(
        cxGrid41->currentText(QStringLiteral("gl_djh")), cxGrid41->currentValue(QStringLiteral("id")).toLongLong());
    if (bmth::writeOff(session_, *prompt_, source)
        || !DocumentService::stillShown(session_, requisitionKind(), source, DocumentService::Shown::Approved, nullptr))
        btnSearch4Click();
}

// ------------------------------------------------------------- the picker

TF_Bmth_Add::TF_Bmth_Add(Session& session, QWidget* parent, Prompt* prompt)
    : ModalDialog(session, parent, prompt)
    , logic_(session, departmentReturnKind())
{
    setObjectName(QStringLiteral("TF_Bmth_Add"));
    setWindowTitle(QStringLiteral("退回商品添加"));
    setPriceBasis(PriceBasis::Cost);
    auto* v = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    lKey = new QLabel(QStringLiteral("输入商品编号或名称查询商品："), this);
    top->addWidget(lKey);
    tkey = new QLineEdit(this);
    holdSearch(tkey, QStringList { QStringLiteral("qmv_goods.g_sn"), QStringLiteral("qmv_goods.g_name"), QStringLiteral("qmv_goods.g_jm"), QStringLiteral("qmv_goods.gg_name") });
    tkey->setToolTip(QStringLiteral("可以输入商品编号、商品名称、名称简码进行查询"));
    // The search box takes every character (the search is bound and its
    // pattern escaped).
    top->addWidget(tkey, 1);
    btnSele = new QPushButton(QStringLiteral("加入所选商品"), this);
    btnSele->setToolTip(QStringLiteral("把左侧选中的的商品添加到当前的采购单据上!--快捷键 F8"));
    btnZdrk = new QPushButton(QStringLiteral("整单退回"), this);
    top->addWidget(btnSele);
    top->addWidget(btnZdrk);
    v->addLayout(top);
    auto* split = new QSplitter(Qt::Horizontal, this);
    // Left: the open lines, all of them or those of one goods category.
    auto* left = new QWidget(split);
    auto* ll = new QVBoxLayout(left);
    ll->setContentsMargins(0, 0, 0, 0);
    ll->addWidget(new QLabel(QStringLiteral("查询商品列表"), left));
    // The help texts of the goods picker frame, less its Enter: here Enter
    // on a row picks nothing, and a hint says what the keys do.
    ll->addWidget(new QLabel(QStringLiteral("请输入商品编号或名称查询商品,双击列表可以直接选择商品"), left));
    ll->addWidget(new QLabel(QStringLiteral("可以按住[CTRL]或[Shift]键,\n用鼠标点击列表中的商品实现多选"), left));
    cxPage = new QTabWidget(left);
    ll->addWidget(cxPage, 1);
    cxGridView = new DataGrid(session_.db(), cxPage);
    auto* classPage = new QSplitter(cxPage);
    DBTreeView = new CategoryTree(classPage);
    cxGridGoods2View = new DataGrid(session_.db(), classPage);
    classPage->addWidget(DBTreeView);
    classPage->addWidget(cxGridGoods2View);
    classPage->setStretchFactor(1, 3);
    cxPage->addTab(cxGridView, QStringLiteral("商品清单"));
    cxPage->addTab(classPage, QStringLiteral("商品列表"));
    split->addWidget(left);
    // Right: the staged rows.
    auto* right = new QWidget(split);
    gbStaged = right;
    auto* rl = new QVBoxLayout(right);
    rl->setContentsMargins(0, 0, 0, 0);
    rl->addWidget(new QLabel(QStringLiteral("所选商品"), right));
    cxGrid1View = new DataGrid(session_.db(), right);
    rl->addWidget(cxGrid1View, 1);
    split->addWidget(right);
    for (DataGrid* g : { cxGridView, cxGridGoods2View }) {
        g->view()->setSelectionMode(QAbstractItemView::ExtendedSelection);
        // A header click sorts the open lines as listed, not read again.
        g->setSortMode(GridModel::SortMode::LoadedRows);
    }
    v->addWidget(split, 1);
    btnModi = new QPushButton(QStringLiteral("修改(F9)"), this);
    btnDel = new QPushButton(QStringLiteral("删除(Del)"), this);
    btnOK = new QPushButton(QStringLiteral("确定(F5)"), this);
    btnCancel = new QPushButton(QStringLiteral("取消(Esc)"), this);
    v->addLayout(buttonRow({ btnModi, btnDel, btnOK, btnCancel }));
    layOutColumns();
    // The search follows every change unless it waits for Enter (cs_hcj).
    connect(tkey, &QLineEdit::textChanged, this, [this] {
        if (!session_.settings.cs_hcj())
            hcjSx();
    });
    connect(tkey, &QLineEdit::returnPressed, this, &TF_Bmth_Add::hcjSx);
    connect(cxPage, &QTabWidget::currentChanged, this, &TF_Bmth_Add::refreshList);
    connect(DBTreeView, &CategoryTree::currentKeyChanged, this, &TF_Bmth_Add::refreshList);
    connect(btnSele, &QPushButton::clicked, this, &TF_Bmth_Add::btnSeleClick);
    connect(btnZdrk, &QPushButton::clicked, this, &TF_Bmth_Add::btnZdrkClick);
    connect(btnModi, &QPushButton::clicked, this, &TF_Bmth_Add::btnModiClick);
    connect(btnDel, &QPushButton::clicked, this, &TF_Bmth_Add::btnDelClick);
    connect(btnOK, &QPushButton::clicked, this, &TF_Bmth_Add::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TF_Bmth_Add::reject);
    for (DataGrid* g : { cxGridView, cxGridGoods2View }) {
        // A double click stages the line at once when double clicks select (cs_tmzdsc).
        connect(g, &DataGrid::activated, this, [this] {
            if (session_.settings.cs_tmzdsc())
                AutoSelect();
            else
                btnSeleClick();
        });
        g->view()->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(g->view(), &QWidget::customContextMenuRequested, this, [this, g](const QPoint& p) {
            QMenu m;
            m.addAction(QStringLiteral("加入选中商品(&Z)"), this, &TF_Bmth_Add::btnSeleClick);
            m.exec(g->view()->viewport()->mapToGlobal(p));
        });
    }
    connect(cxGrid1View, &DataGrid::activated, this, &TF_Bmth_Add::btnModiClick);
    // The window's keys are Del, F9, F8, F5 and Esc, Del also in the search
    // box; Enter there only searches and keeps the focus, and Enter on a
    // row of the lists does nothing (a double click acts).
    previewKeys(tkey);
    setEnterMovesFocus(false);
    for (DataGrid* g : { cxGridView, cxGridGoods2View, cxGrid1View })
        g->setEnterActivates(false);
    cxGrid1View->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(cxGrid1View->view(), &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        QMenu m;
        m.addAction(QStringLiteral("修改(&X)"), this, &TF_Bmth_Add::btnModiClick);
        m.addAction(QStringLiteral("删除(&Y)"), this, &TF_Bmth_Add::btnDelClick);
        m.addAction(QStringLiteral("删除全部(&Z)"), this, [this] {
            if (cxGrid1View->rowCount() > 0 && logic_.deleteAllStaged(*prompt_))
                reloadStaged();
        });
        m.exec(cxGrid1View->view()->viewport()->mapToGlobal(p));
    });
    resize(1100, 560);
}

void TF_Bmth_Add::layOutColumns()
{
    const CellFormat qtyFormat = cellFormat(setSlColFormat(session_.settings.numberFormat()));
    for (DataGrid* g : { cxGridView, cxGridGoods2View })
        g->setColumns(
            { GridColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90).label(QStringLiteral("记录数")),
                GridColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 150).count(QString()),
                GridColumn(QStringLiteral("u_name"), QStringLiteral("经办人"), 70),
                GridColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 45),
                GridColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 90),
                GridColumn(QStringLiteral("ly_sl"), QStringLiteral("领用数"), 70).formatted(qtyFormat),
                GridColumn(QStringLiteral("ly_hhsl"), QStringLiteral("退回数"), 70).formatted(qtyFormat),
                GridColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 120),
                GridColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 60) });
    // Staged prices and amounts in the amount format, quantities in the
    // quantity format; the footer sums in their own formats. The staged rows
    // are the requisition's own lines given back at their cost: their cost
    // price and total need the cost-price right (listed to everyone they told
    // an operator without that right what goods cost).
    const CellFormat amountFormat = cellFormat(setJeColFormat(session_.settings.numberFormat()));
    GridColumn qty(QStringLiteral("ts_sl"), QStringLiteral("数量"), 70);
    qty.formatted(qtyFormat).sum().footerFormat = cellFormat(setSlSumFormat(session_.settings.numberFormat()));
    GridColumn total(QStringLiteral("ts_zje"), QStringLiteral("总金额"), 90);
    total.formatted(amountFormat).sum().allow(session_.settings.canSeeCbj).footerFormat
        = cellFormat(setHjjeSumFormat(session_.settings.numberFormat()));
    cxGrid1View->setColumns({ GridColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 150).count(),
        GridColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 45),
        GridColumn(QStringLiteral("ts_dj"), QStringLiteral("成本价"), 80)
            .formatted(amountFormat)
            .allow(session_.settings.canSeeCbj),
        qty, total,
        GridColumn(QStringLiteral("t_ph"), QStringLiteral("备注"), 120) });
}

void TF_Bmth_Add::activationLayout()
{
    ModalDialog::activationLayout();
    // Each showing formats the lists by the settings of the moment.
    layOutColumns();
}

TF_Bmth_Add::~TF_Bmth_Add() = default;

void TF_Bmth_Add::setTarget(
    const PickerTarget& target, const QString& entryDjh, const QString& entryDate, const QString& department)
{
    target_ = target;
    entryDjh_ = entryDjh;
    entryDate_ = entryDate;
    department_ = department;
}

void TF_Bmth_Add::FormActivate()
{
    confirmed_.clear();
    whole_.clear();
    {
        const QSignalBlocker quiet(tkey);
        tkey->clear();
    }
    tkey->setFocus();
    cxGridView->clearFilter();
    cxGridGoods2View->clearFilter();
    // Every opening lists and stages in the statements' own order, as a
    // new picker does: a sort clicked at an earlier opening is gone.
    for (DataGrid* g : { cxGridView, cxGridGoods2View, cxGrid1View })
        g->clearSort();
    lKey->setText(session_.settings.cs_hcj() ? QStringLiteral("输入商品编号或名称,回车查询：")
                                             : QStringLiteral("输入商品编号或名称查询商品："));
    {
        const QSignalBlocker quiet(cxPage);
        cxPage->setCurrentIndex(0);
    }
    {
        const QSignalBlocker quiet(DBTreeView);
        DBTreeView->load(
            session_.db().rows(QStringLiteral("select * from qmv_goodsclass where gc_pid<>0 order by gc_key")));
        DBTreeView->selectFirstLeaf();
    }
    refreshList();
    logic_.clearStaging();
    reloadStaged();
}

DataGrid* TF_Bmth_Add::activeList() const
{
    return cxPage->currentIndex() == 1 ? cxGridGoods2View : cxGridView;
}

void TF_Bmth_Add::refreshList()
{
    // 商品列表: the lines of the selected category's goods; with no category
    // selected, those of the goods that have none.
    std::optional<QString> category;
    if (cxPage->currentIndex() == 1)
        category = DBTreeView->currentValue(QStringLiteral("gc_sn")).toString();
    const SqlQuery q = bmth::openLinesQuery(session_, target_.warehouse, department_, category);
    activeList()->setQuery(q.sql, q.params);
    hcjSx();
}

void TF_Bmth_Add::hcjSx()
{
    const QString k = tkey->text().trimmed().toUpper();
    DataGrid* g = activeList();
    if (k.isEmpty())
        g->clearFilter();
    else
        g->setFilter(FilterGroup::search({ QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("g_sn"),
                                             QStringLiteral("gg_name"), QStringLiteral("g_sptm") },
            k));
}

void TF_Bmth_Add::reloadStaged()
{
    const SqlQuery q = logic_.stagingQuery();
    cxGrid1View->setQuery(q.sql, q.params);
}

void TF_Bmth_Add::btnSeleClick()
{
    DataGrid* list = activeList();
    if (list->rowCount() == 0)
        return;
    QList<qint64> lines;
    for (int r : list->selectedRows())
        lines << list->value(r, QStringLiteral("id")).toLongLong();
    if (lines.isEmpty())
        lines << list->currentValue(QStringLiteral("id")).toLongLong();
    const bmth::Selection sel = bmth::addSelection(session_, *prompt_, lines, target_.warehouse, target_.date);
    // After the line editor, not after a batch, the search box takes the focus.
    if (sel.editLine != 0) {
        TF_Bmth_Sele d(
            session_, ReturnLineEditor::Mode::StageAdd, sel.editLine, target_.warehouse, target_.date, this, prompt_);
        d.exec();
        tkey->setFocus();
    }
    reloadStaged();
}

void TF_Bmth_Add::AutoSelect()
{
    DataGrid* list = activeList();
    if (list->rowCount() == 0)
        return;
    bmth::stageLine(session_, list->currentValue(QStringLiteral("id")).toLongLong(), target_.warehouse, target_.date);
    reloadStaged();
}

void TF_Bmth_Add::btnZdrkClick()
{
    DataGrid* list = activeList();
    if (list->rowCount() == 0)
        return;
    const bmth::WholeReturn w = bmth::wholeReturn(session_, list->currentText(QStringLiteral("gl_djh")), entryDjh_,
        entryDate_, false, list->currentValue(QStringLiteral("ly_hid")).toLongLong());
    if (!w.refusal.isEmpty()) {
        // Nothing was given back: said why; the picker stays, its lists as
        // they stand now.
        prompt_->info(w.refusal);
        refreshList();
        return;
    }
    whole_ = w.djh;
    accept();
}

void TF_Bmth_Add::btnModiClick()
{
    if (cxGrid1View->rowCount() == 0)
        return;
    const qint64 id = cxGrid1View->currentValue(QStringLiteral("id")).toLongLong();
    TF_Bmth_Sele d(session_, ReturnLineEditor::Mode::StageModi, id, target_.warehouse, target_.date, this, prompt_);
    d.exec();
    // The staged lines read again stay on the line modified.
    reloadStaged();
    cxGrid1View->locate(QStringLiteral("id"), id);
    tkey->setFocus();
}

void TF_Bmth_Add::btnDelClick()
{
    if (cxGrid1View->rowCount() == 0)
        return;
    if (logic_.deleteStaged(*prompt_, cxGrid1View->currentValue(QStringLiteral("id")).toLongLong()))
        reloadStaged();
}

void TF_Bmth_Add::btnOKClick()
{
    // Also with nothing staged: the entry number still moves off a number
    // another operator's drafts use.
    confirmed_ = logic_.confirm(target_, prompt_);
    reloadStaged();
    accept();
}

void TF_Bmth_Add::reject()
{
    if (logic_.stagedCount() > 0) {
        switch (prompt_->askYesNoCancel(DocumentService::kAskSaveOnClose)) {
        case Prompt::Answer::Yes:
            btnOKClick();
            return;
        case Prompt::Answer::No:
            logic_.clearStaging();
            break;
        case Prompt::Answer::Cancel:
            return;
        }
    }
    ModalDialog::reject();
}

bool TF_Bmth_Add::extraKey(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_F8:
        btnSeleClick();
        return true;
    case Qt::Key_F9:
        btnModiClick();
        return true;
    case Qt::Key_Delete:
        btnDelClick();
        return true;
    default:
        return false;
    }
}

void TF_Bmth_Add::resizeEvent(QResizeEvent* e)
{
    ModalDialog::resizeEvent(e);
    sizeStagedSide(static_cast<QSplitter*>(gbStaged->parentWidget()), width(),
        departmentReturnKind().picker.stagedWidth);
}

// -------------------------------------------------------- the line editor

TF_Bmth_Sele::TF_Bmth_Sele(Session& session, ReturnLineEditor::Mode mode, qint64 row, const QString& warehouse,
    const QString& date, QWidget* parent, Prompt* prompt, qint64 docId)
    : ModalDialog(session, parent, prompt)
    , logic_(std::make_unique<ReturnLineEditor>(session, mode, row, warehouse, date, docId))
{
    setObjectName(QStringLiteral("TF_Bmth_Sele"));
    setWindowTitle(QStringLiteral("退回商品设置"));
    setPriceBasis(PriceBasis::Cost);
    const ReturnLineEditor& l = *logic_;
    auto* form = new QFormLayout;
    gsn = new QLabel(l.source.goods, this);
    gname = new QLabel(l.source.name, this);
    gkc = new QLabel(l.stock, this);
    tgldjh = new QLabel(l.source.djh, this);
    tlysl = new QLabel(fmt(l.source.qty), this);
    thhsl = new QLabel(fmt(l.source.returned), this);
    // The cost is an amount edit and the quantity a quantity edit: figures
    // only, with their formats' decimals and length (decimals + 13).
    const NumberFormatSettings nf = session_.settings.numberFormat();
    tgpjjj = newNumberBox(kNumberBoxDecimals, this);
    tgpjjj->setText(fmt(l.price));
    showEditFormat(tgpjjj, setJeEditFormat(nf));
    tsl = newNumberBox(kNumberBoxDecimals, this);
    tsl->setText(fmt(l.qty));
    showEditFormat(tsl, setSlEditFormat(nf));
    // The note goes to the staged row and to the return line.
    tnote = new QLineEdit;
    holdColumn(tnote, { QStringLiteral("qmv_bmlysp.t_ph"), QStringLiteral("qmv_tempspxf2.t_ph") }, 60);
    tnote->setText(l.note);
    txlh = new QPlainTextEdit(this);
    holdColumn(txlh, { QStringLiteral("qmv_bmlysp.g_xlh"), QStringLiteral("qmv_tempspxf2.g_xlh") });
    txlh->setPlainText(l.serials);
    txlh->setPlaceholderText(QStringLiteral("输入串号,支持手工输入或扫描输入"));
    gsccs = new QLabel(l.source.maker, this);
    colorname = new QLabel(l.source.colour, this);
    gbz = new QLabel(l.source.note, this);
    gbz->setWordWrap(true);
    lDw2 = new QLabel(l.source.unit, this);
    form->addRow(QStringLiteral("商品编号："), gsn);
    form->addRow(QStringLiteral("商品名称："), gname);
    form->addRow(QStringLiteral("规格型号："), new QLabel(l.source.model, this));
    form->addRow(QStringLiteral("单        位："), new QLabel(l.source.unit, this));
    form->addRow(QStringLiteral("生产厂商："), gsccs);
    form->addRow(QStringLiteral("颜        色："), colorname);
    form->addRow(QStringLiteral("备        注："), gbz);
    form->addRow(QStringLiteral("当前库存："), gkc);
    form->addRow(QStringLiteral("领用单号："), tgldjh);
    form->addRow(QStringLiteral("领用数量："), tlysl);
    form->addRow(QStringLiteral("已退回数："), thhsl);
    form->addRow(QStringLiteral("成本价："), tgpjjj);
    // The quantity is in the unit of the requisition line.
    auto* qtyRow = new QHBoxLayout;
    qtyRow->addWidget(tsl, 1);
    auto* unitCaption = new QLabel(QStringLiteral("单位："), this);
    qtyRow->addWidget(unitCaption);
    qtyRow->addWidget(lDw2);
    form->addRow(QStringLiteral("退回数量："), qtyRow);
    form->addRow(QStringLiteral("备注："), tnote);
    // Beside the memo the serials gone out of the warehouse, to tick and move in.
    auto* serials = new QWidget(this);
    auto* sr = new QHBoxLayout(serials);
    sr->setContentsMargins(0, 0, 0, 0);
    sr->addWidget(txlh, 1);
    serialChoice = new SerialChoicePanel(session_, l.source.goods, warehouse, txlh, SerialChoice::Listing::GoneOut,
        SerialChoice::Opening::ClearWarehouse, serials);
    serialChoice->setKey(SerialChoicePanel::Key::UpperCased);
    sr->addWidget(serialChoice, 2);
    // A serial ticked stands for one unit coming back.
    connect(serialChoice, &SerialChoicePanel::tickChanged, this, [this] { tsl->setText(fmt(1)); });
    form->addRow(QStringLiteral("商品串号选择"), serials);
    // The price, caption and box, only for those who may see costs; the unit
    // only where goods have auxiliary units.
    form->setRowVisible(tgpjjj, session_.settings.canSeeCbj);
    unitCaption->setVisible(session_.settings.cs_fzdw());
    lDw2->setVisible(session_.settings.cs_fzdw());
    btnOK = new QPushButton(QStringLiteral("确定(F5)"), this);
    btnCancel = new QPushButton(QStringLiteral("退出(Esc)"), this);
    auto* v = new QVBoxLayout(this);
    v->addLayout(form);
    v->addLayout(buttonRow({ btnOK, btnCancel }));
    connect(btnOK, &QPushButton::clicked, this, &TF_Bmth_Sele::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    tsl->setFocus();
    tsl->selectAll();
    resize(640, 600);
}

TF_Bmth_Sele::~TF_Bmth_Sele() = default;

void TF_Bmth_Sele::btnOKClick()
{
    ReturnLineEditor& l = *logic_;
    l.qty = numberBoxValue(tsl);
    l.price = numberBoxValue(tgpjjj);
    l.note = tnote->text();
    l.serials = txlh->toPlainText();
    if (l.confirm(*prompt_))
        accept();
    else if (l.documentGone())
        reject();
}

} // namespace kav
