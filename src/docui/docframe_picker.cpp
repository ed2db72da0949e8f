#include "docui/docframe_picker.h"

#include "posting/print/print_binding.h"

#include "docui/docframe_parts.h"

#include "core/number_format.h"
#include "core/prompt.h"
#include "core/rights.h"
#include "core/session.h"
#include "core/text_helpers.h"
#include "widgets/category_tree.h"
#include "widgets/data_grid.h"
#include "widgets/form_registry.h"
#include "widgets/number_box.h"
#include "widgets/search_text_validator.h"
#include "widgets/search_length.h"
#include "widgets/typed_decimals.h"

#include <QCheckBox>
#include <QDoubleValidator>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QResizeEvent>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace kav {

DocPickerDialog::DocPickerDialog(
    Session& session, const DocKind& kind, const QString& caption, QWidget* parent, Prompt* prompt)
    : ModalDialog(session, parent, prompt)
    , kind_(kind)
    , logic_(session, kind)
{
    setWindowTitle(caption);
    setPriceBasis(documentPrices(session, kind));

    // Left: the goods lists.
    auto* left = new QWidget(this);
    auto* ll = new QVBoxLayout(left);
    ll->addWidget(new QLabel(QStringLiteral("查询商品列表"), left));
    // Kinds that pick one goods item at a time say so instead of the steps.
    const bool one = kind.picker.oneThroughEditor;
    lStep1_ = new QLabel(one ? QStringLiteral("请输入商品编号或名称查询商品,双击列表可以直接选择商品")
                             : QStringLiteral("步骤一：请输入商品编号或名称查询商品,双击列表或按回车键可以选择商品"),
        left);
    ll->addWidget(lStep1_);
    lStep2_ = new QLabel(QStringLiteral("步骤二：可以按住[CTRL]或[Shift]键,用鼠标点击列表中的商品实现多选"), left);
    lStep2_->setVisible(!one);
    ll->addWidget(lStep2_);
    auto* step3 = new QHBoxLayout;
    // The step names the button; where the button is hidden (the return
    // pickers) the step goes with it.
    lStep3_ = new QLabel(QStringLiteral("步骤三：如果是新的商品,即商品名称不在列表中,请点"), left);
    step3->addWidget(lStep3_);
    btnAdd = new QPushButton(QStringLiteral("添加新商品"), left);
    lStep3_->setBuddy(btnAdd);
    step3->addWidget(btnAdd);
    step3->addStretch();
    ll->addLayout(step3);
    auto* search = new QHBoxLayout;
    lKey = new QLabel(left);
    tkey = new QLineEdit(left);
    tkey->setToolTip(QStringLiteral("可以输入商品编号、商品名称、名称简码进行查询"));
    holdSearch(tkey, docframe::goodsSearchColumns());
    btnSele = new QPushButton(QStringLiteral("加入所选商品"), left);
    btnSele->setToolTip(QStringLiteral("把左侧选中的的商品添加到当前的采购单据上!--快捷键 F8"));
    search->addWidget(lKey);
    search->addWidget(tkey, 1);
    search->addWidget(btnSele);
    ll->addLayout(search);
    auto* boxes = new QHBoxLayout;
    chkCk = new QCheckBox(QStringLiteral("只显示所选仓库的商品信息"), left);
    chkGhs = new QCheckBox(QStringLiteral("只显示当前供货商的商品信息"), left);
    chkGhs->setVisible(kind.party != PartyKind::None);
    tsl = newNumberBox(kNumberBoxDecimals, left);
    // The list shapes stand one above the other, so that the default quantity
    // keeps its width beside them while the staged lines keep theirs: side
    // by side they squeezed it to ".00" of "1.00" on a 1024 x 768 screen.
    tsl->setFixedWidth(80);
    auto* shapes = new QVBoxLayout;
    shapes->addWidget(chkCk);
    shapes->addWidget(chkGhs);
    boxes->addLayout(shapes);
    boxes->addStretch();
    lQty_ = new QLabel(QStringLiteral("默认添加数量："), left);
    lQty_->setBuddy(tsl);
    boxes->addWidget(lQty_);
    boxes->addWidget(tsl);
    ll->addLayout(boxes);

    cxPage = new QTabWidget(left);
    gridGoods = new DataGrid(session_.db(), cxPage);
    auto* classPage = new QSplitter(cxPage);
    DBTreeView = new CategoryTree(classPage);
    gridClass = new DataGrid(session_.db(), classPage);
    classPage->addWidget(DBTreeView);
    classPage->addWidget(gridClass);
    classPage->setStretchFactor(1, 3);
    cxPage->addTab(gridGoods, QStringLiteral("商品清单"));
    cxPage->addTab(classPage, QStringLiteral("商品列表"));
    ll->addWidget(cxPage, 1);

    // Right: the staged lines.
    auto* right = new QWidget(this);
    auto* rl = new QVBoxLayout(right);
    rl->addWidget(new QLabel(QStringLiteral("所选商品"), right));
    cxGrid1View = new DataGrid(session_.db(), right);
    frameColumns();
    static const QHash<QString, QString> kinds { { QStringLiteral("ts_dj"), QStringLiteral("dj") },
        { QStringLiteral("ts_sl"), QStringLiteral("sl") }, { QStringLiteral("ts_taxdj"), QStringLiteral("taxdj") },
        { QStringLiteral("ts_tax"), QStringLiteral("tax") }, { QStringLiteral("ts_dzl"), QStringLiteral("dzl") } };
    cxGrid1View->setEditHook([this](int row, const QString& field, const QString& text) {
        const qint64 id = cxGrid1View->value(row, QStringLiteral("id")).toLongLong();
        if (!logic_.editStaged(id, kinds.value(field), text, prompt_)) {
            bool number = false;
            text.trimmed().toDouble(&number);
            if (!number && !text.trimmed().isEmpty())
                prompt_->warn(QStringLiteral("“%1”不是有效的数值！").arg(text));
            return false;
        }
        reloadStaging(id);
        return false; // reloaded here, with the row focused again
    });
    // A staged figure is typed as its column's editor takes it. Taking any
    // number of decimals, the cell stored 7.126 while it showed 7.13.
    setTypedDecimals(cxGrid1View, [this](const QString& field) {
        return docframe::typedCellDecimals(kinds.value(field), session_.settings.qtyDecimals);
    });
    rl->addWidget(cxGrid1View, 1);
    auto* rb = new QHBoxLayout;
    btnModi = new QPushButton(QStringLiteral("修改(F9)"), right);
    btnDel = new QPushButton(QStringLiteral("删除(Del)"), right);
    btnOK = new QPushButton(QStringLiteral("确定(F5)"), right);
    btnCancel = new QPushButton(QStringLiteral("取消(Esc)"), right);
    rb->addWidget(btnModi);
    rb->addWidget(btnDel);
    rb->addStretch();
    rb->addWidget(btnOK);
    rb->addWidget(btnCancel);
    rl->addLayout(rb);

    gbGoods = left;
    gbStaged = right;
    auto* split = new QSplitter(this);
    split->addWidget(left);
    split->addWidget(right);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 1);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(split);

    // Menus.
    for (DataGrid* g : { gridGoods, gridClass }) {
        g->view()->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(g->view(), &QWidget::customContextMenuRequested, this, [this, g](const QPoint& p) {
            QMenu m;
            m.addAction(QStringLiteral("加入选中商品(&Z)"), this, &DocPickerDialog::btnSeleClick);
            m.exec(g->view()->viewport()->mapToGlobal(p));
        });
        if (one || kind.picker.oneAtATime)
            g->view()->setSelectionMode(QAbstractItemView::SingleSelection);
        if (!kind.picker.headerReadsListAgain)
            g->setSortMode(GridModel::SortMode::LoadedRows);
        // A double click (Enter is taken by the event filter).
        connect(g, &DataGrid::activated, this, [this] {
            if (session_.settings.cs_tmzdsc() && !kind_.picker.oneThroughEditor)
                AutoSelect();
            else
                btnSeleClick();
        });
        g->view()->installEventFilter(this);
    }
    cxGrid1View->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(cxGrid1View->view(), &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        QMenu m;
        fillStagedMenu(m);
        m.exec(cxGrid1View->view()->viewport()->mapToGlobal(p));
    });
    // A double click on a staged row changes it through the line editor,
    // on an editable cell too (its value is typed in after F2 or a click on
    // the selected cell); Enter on it does nothing.
    cxGrid1View->setDoubleClickActsOnEditable(true);
    cxGrid1View->setEnterActivates(false);
    connect(cxGrid1View, &DataGrid::activated, this, &DocPickerDialog::btnModiClick);
    connect(btnSele, &QPushButton::clicked, this, &DocPickerDialog::btnSeleClick);
    connect(btnAdd, &QPushButton::clicked, this, &DocPickerDialog::btnAddClick);
    connect(btnModi, &QPushButton::clicked, this, &DocPickerDialog::btnModiClick);
    connect(btnDel, &QPushButton::clicked, this, &DocPickerDialog::btnDelClick);
    connect(btnOK, &QPushButton::clicked, this, &DocPickerDialog::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &DocPickerDialog::reject);
    connect(chkCk, &QCheckBox::clicked, this, &DocPickerDialog::refreshList);
    connect(chkGhs, &QCheckBox::clicked, this, &DocPickerDialog::refreshList);
    connect(cxPage, &QTabWidget::currentChanged, this, &DocPickerDialog::refreshList);
    connect(DBTreeView, &CategoryTree::currentKeyChanged, this, &DocPickerDialog::refreshList);
    connect(tkey, &QLineEdit::textEdited, this, [this] {
        if (!session_.settings.cs_hcj() || kind_.picker.searchAsTyped)
            hcjSx();
    });
    // Enter in the search box is taken there (searchEnter), so that it does
    // not go on to the dialog and move the focus once more.
    tkey->installEventFilter(this);
    // The window's keys come first: Del deletes the focused staged row, F8
    // and F9 act, also while the search box or the default quantity has the
    // focus. Enter moves no focus: its only acts are those of the search box
    // and the goods lists.
    previewKeys(tkey);
    previewKeys(tsl);
    setEnterMovesFocus(false);
    if (kind.picker.searchRefusesChars)
        refuseSearchChars(tkey);
    if (kind.picker.refusesCharsEverywhere)
        for (QWidget* w : findChildren<QWidget*>())
            w->installEventFilter(this);
    resize(1100, kind.picker.clientHeight);
}

void DocPickerDialog::frameColumns()
{
    const DocKind& kind = kind_;
    const CellFormat amount = cellFormat(setJeColFormat(session_.settings.numberFormat()));
    const CellFormat qty = cellFormat(setSlColFormat(session_.settings.numberFormat()));
    auto goodsColumns = [&](const QString& footer) {
        return std::vector<GridColumn> {
            GridColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 100).label(footer),
            GridColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 160).count(QString()),
            GridColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50),
            GridColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 90),
            GridColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 60).allow(session_.settings.cs_cs026()),
            GridColumn(QStringLiteral("g_jj"), QStringLiteral("参考进价"), 80)
                .formatted(amount)
                .allow(session_.settings.canSeeCbj && kind.linesPriced),
            GridColumn(QStringLiteral("kc_sl"), QStringLiteral("库存数"), 70).formatted(qty),
        };
    };
    gridGoods->setColumns(goodsColumns(QStringLiteral("合计：")));
    gridClass->setColumns(goodsColumns(QStringLiteral("合计数量")));
    const PriceRights rights = session_.settings.priceRights();
    // Kinds whose lines carry no price of their own show quantities only.
    const bool priced = kind.linesPriced;
    const bool tax
        = priced && isPriceColVisible(session_.settings.text(QStringLiteral("cs_hs")), kind.priceColumnKind, rights);
    const bool disc
        = priced && isPriceColVisible(session_.settings.text(QStringLiteral("cs_jhzk")), kind.priceColumnKind, rights);
    const CellFormat four
        = [](const QVariant& v) { return v.isNull() ? QString() : QString::number(v.toDouble(), 'f', 4); };
    const CellFormat amountSum = cellFormat(setHjjeSumFormat(session_.settings.numberFormat()));
    const CellFormat qtySum = cellFormat(setSlSumFormat(session_.settings.numberFormat()));
    const bool cost = session_.settings.canSeeCbj && priced;
    // Kinds whose staged rows change only through the line editor show them read-only.
    const auto typed = [&kind](GridColumn c) { return kind.picker.stagedEditable ? c.edit() : c; };
    std::vector<GridColumn> staged {
        GridColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 150).count(),
        GridColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50),
        GridColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 80),
        GridColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 60).allow(session_.settings.cs_cs026()),
        typed(GridColumn(QStringLiteral("ts_dj"), QStringLiteral("进价"), 75).formatted(amount).allow(cost)),
        typed(GridColumn(QStringLiteral("ts_sl"), QStringLiteral("数量"), 65).formatted(qty).sum()),
        typed(GridColumn(QStringLiteral("ts_tax"), QStringLiteral("税率"), 60).formatted(four).allow(tax)),
        typed(GridColumn(QStringLiteral("ts_taxdj"), QStringLiteral("含税单价"), 75).formatted(amount).allow(tax)),
        typed(GridColumn(QStringLiteral("ts_dzl"), QStringLiteral("打折率"), 60).formatted(four).allow(disc)),
        GridColumn(QStringLiteral("g_sj"), QStringLiteral("折后价"), 75).formatted(amount).allow(disc),
        GridColumn(QStringLiteral("ts_zje"), QStringLiteral("总金额"), 85).formatted(amount).allow(cost).sum(),
        // Kinds whose lines carry no serial numbers show none.
        GridColumn(QStringLiteral("g_xlh"), QStringLiteral("序列号"), 100).allow(kind.linesCarrySerials),
    };
    staged[5].footerFormat = qtySum;
    staged[10].footerFormat = amountSum;
    if (!kind.picker.stagedOrder.isEmpty()) {
        std::vector<GridColumn> ordered;
        for (const QString& field : kind.picker.stagedOrder)
            for (const GridColumn& c : staged)
                if (c.field == field)
                    ordered.push_back(c);
        staged = std::move(ordered);
    }
    cxGrid1View->setColumns(staged);
}

void DocPickerDialog::activationLayout()
{
    ModalDialog::activationLayout();
    // Each showing lists the columns the operator and the settings of the
    // moment allow, in the formats the settings name now: the frame's, then
    // the kind's.
    frameColumns();
    if (kindColumns_)
        kindColumns_(*this);
}

void DocPickerDialog::setKindColumns(std::function<void(DocPickerDialog&)> columns)
{
    kindColumns_ = std::move(columns);
    kindColumns_(*this);
}

void DocPickerDialog::fillStagedMenu(QMenu& m)
{
    m.addAction(QStringLiteral("修改(&X)"), this, &DocPickerDialog::btnModiClick);
    QAction* del = m.addAction(QStringLiteral("删除(&Y)"), this, &DocPickerDialog::btnDelClick);
    QAction* all = m.addAction(QStringLiteral("删除全部(&Z)"), this, &DocPickerDialog::deleteAllClick);
    if (menuDeleteAllSecond) {
        m.removeAction(all);
        m.insertAction(del, all);
    }
}

void DocPickerDialog::searchEnter()
{
    hcjSx();
    if (kind_.picker.enterFocusesList) {
        enterFlag_ = QStringLiteral("r");
        activeList()->view()->setFocus();
    }
}

void sizeStagedSide(QSplitter* split, int windowWidth, int staged)
{
    const int room = split->width() - split->handleWidth();
    const int width = std::min(
        windowWidth <= 1300 ? staged : windowWidth / 2 - 100, room - split->widget(0)->minimumSizeHint().width());
    split->setSizes({ room - width, width });
}

void DocPickerDialog::resizeEvent(QResizeEvent* e)
{
    ModalDialog::resizeEvent(e);
    if (const int w = kind_.picker.stagedWidth; w > 0)
        sizeStagedSide(static_cast<QSplitter*>(gbStaged->parentWidget()), width(), w);
}

DocPickerDialog::~DocPickerDialog() = default;

void DocPickerDialog::setStockGoodsColumns(const QString& footer)
{
    const CellFormat qty = cellFormat(setSlColFormat(session_.settings.numberFormat()));
    // Every column, 库存数 the last, in sight beside the staged lines on the
    // smallest screen (1024 x 768).
    const std::vector<GridColumn> columns {
        GridColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90).label(footer),
        GridColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 140).count(QString()),
        GridColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50),
        GridColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 80),
        // Listed whatever cs_cs026 says.
        GridColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 50),
        GridColumn(QStringLiteral("kc_sl"), QStringLiteral("库存数"), 70).formatted(qty),
    };
    gridGoods->setColumns(columns);
    gridClass->setColumns(columns);
}

DataGrid* DocPickerDialog::activeList() const
{
    return cxPage->currentIndex() == 1 ? gridClass : gridGoods;
}

double DocPickerDialog::defaultQty() const
{
    return numberBoxText(tsl).toDouble();
}

// Runs when the window is shown, not again when it comes back from another
// program or from a window it did not open modally: run then, it would
// empty the goods staged with the quantities and prices the operator typed,
// not yet copied into the document, losing them without a word.
void DocPickerDialog::FormActivate()
{
    confirmed_.clear();
    closing_ = false;
    tkey->clear();
    tkey->setFocus();
    gridGoods->clearFilter();
    gridClass->clearFilter();
    // A search that follows every change keeps its label whatever cs_hcj says.
    lKey->setText(session_.settings.cs_hcj() && !kind_.picker.searchAsTyped
            ? QStringLiteral("输入商品编号或名称,回车查询：")
            : QStringLiteral("输入商品编号或名称查询商品："));
    cxPage->setCurrentIndex(0);
    DBTreeView->load(
        session_.db().rows(QStringLiteral("select * from qmv_goodsclass where gc_pid<>0 order by gc_key")));
    DBTreeView->selectFirstLeaf();
    if (warehouseBoxByBinding) {
        const bool bound = session_.settings.warehouseBinding();
        chkCk->setChecked(bound);
        chkCk->setEnabled(!bound);
    }
    if (warehouseBoxByNegativeStock)
        chkCk->setVisible(session_.settings.cs_kc());
    chkGhs->setChecked(false);
    // A header clicked at an earlier opening does not carry over: every
    // opening lists the goods in the list's own order (most often traded first).
    gridGoods->clearSort();
    gridClass->clearSort();
    // The staged lines too: every opening stages afresh, and a sort clicked
    // at an earlier one would list them otherwise than a new picker does.
    cxGrid1View->clearSort();
    refreshList();
    logic_.clearStaging();
    reloadStaging();
    btnAdd->setVisible(offersNewGoods && (!newGoodsNeedsRight || hasRight(session_, QStringLiteral("qtcz"), 1)));
    // The default quantity shows in the quantity format of the moment while
    // it is not being typed in, and takes its decimals: made with the
    // column's 8, 1.234 typed at two quantity decimals was added so.
    showEditFormat(tsl, setSlEditFormat(session_.settings.numberFormat()));
    tsl->setText(QString::number(1.0, 'f', session_.settings.qtyDecimals));
    if (kind_.picker.list && !kind_.picker.listKeepsBoxes) {
        // The kind's own list: no list shapes, no default quantity, new goods by the kind.
        for (QWidget* w : { static_cast<QWidget*>(chkCk), static_cast<QWidget*>(chkGhs), static_cast<QWidget*>(tsl),
                 static_cast<QWidget*>(lQty_) })
            w->hide();
        if (!kind_.picker.newGoods)
            btnAdd->hide();
    }
    // The step names the button: without the button there is no step three.
    lStep3_->setVisible(!step3Hidden_ && btnAdd->isVisibleTo(this));
}

void DocPickerDialog::refreshList()
{
    const bool classPage = cxPage->currentIndex() == 1;
    const QString category = classPage ? DBTreeView->currentValue(QStringLiteral("gc_sn")).toString() : QString();
    if (classPage && category.isEmpty()) {
        gridClass->setQuery(QStringLiteral("select * from qmv_goods where 1>2"));
        return;
    }
    const GoodsPicker::List l = logic_.listQuery(chkCk->isChecked(), chkGhs->isChecked(), target_, category);
    activeList()->setQuery(l.query.sql, l.query.params);
}

void DocPickerDialog::hcjSx()
{
    const QString key = tkey->text().trimmed();
    DataGrid* g = activeList();
    if (key.isEmpty())
        g->clearFilter();
    else
        g->setFilter(GoodsPicker::search(key, kind_.picker.searchesColour, kind_.picker.searchAsTyped));
}

void DocPickerDialog::reloadStaging(qint64 focusId)
{
    const SqlQuery q = logic_.stagingQuery();
    cxGrid1View->setQuery(q.sql, q.params);
    if (focusId)
        cxGrid1View->locate(QStringLiteral("id"), focusId);
}

void DocPickerDialog::btnSeleClick()
{
    DataGrid* g = activeList();
    if (g->rowCount() == 0)
        return;
    QStringList goods;
    if (kind_.picker.oneThroughEditor || kind_.picker.oneAtATime)
        goods << g->currentText(QStringLiteral("g_sn"));
    else
        for (int row : g->selectedRows())
            goods << g->text(row, QStringLiteral("g_sn"));
    const GoodsPicker::AddResult r = logic_.addSelection(*prompt_, goods, defaultQty(), target_);
    if (!r.editGoods.isEmpty() && openEditor) {
        session_.dlg.callerMode = chkCk->isChecked() ? QString() : QStringLiteral("all");
        LineEditorTarget t { LineEditMode::StageAdd, r.editGoods, 0, target_.djh, target_.date, target_.warehouse,
            target_.party };
        openEditor(t);
        session_.dlg.callerMode.clear();
        tkey->setFocus();
    }
    reloadStaging();
}

void DocPickerDialog::AutoSelect()
{
    DataGrid* g = activeList();
    if (g->rowCount() == 0)
        return;
    logic_.addAtOnce(*prompt_, g->currentText(QStringLiteral("g_sn")), defaultQty(), target_);
    reloadStaging();
}

void DocPickerDialog::btnAddClick()
{
    session_.dlg.seleSn.clear();
    const QString context = session_.dlg.djContext;
    session_.dlg.djContext = target_.pending ? kind_.pendingContext() : kind_.context;
    std::unique_ptr<QDialog> d(FormRegistry::instance().create(QStringLiteral("TF_Spxxgl_Add"), session_, this));
    if (d)
        d->exec();
    session_.dlg.djContext = context;
    const QString goods = session_.dlg.seleSn;
    session_.dlg.seleSn.clear();
    if ((goods.isEmpty() || !openEditor) && !newGoodsReloadsAlways)
        return;
    if (!goods.isEmpty() && openEditor)
        openEditor({ LineEditMode::StageAdd, goods, 0, target_.djh, target_.date, target_.warehouse, target_.party });
    // The reopened tree stands on the node it stood on (its first node when
    // that one has gone), so that 商品列表 goes on listing that category.
    const QString node = DBTreeView->currentKey();
    DBTreeView->load(
        session_.db().rows(QStringLiteral("select * from qmv_goodsclass where gc_pid<>0 order by gc_key")));
    if (!DBTreeView->selectKey(node))
        DBTreeView->selectFirst();
    gridGoods->reload();
    gridClass->reload();
    reloadStaging();
}

void DocPickerDialog::btnModiClick()
{
    if (cxGrid1View->rowCount() == 0 || !openEditor)
        return;
    const qint64 id = cxGrid1View->currentValue(QStringLiteral("id")).toLongLong();
    openEditor({ LineEditMode::StageModi, cxGrid1View->currentText(QStringLiteral("g_sn")), id, target_.djh,
        target_.date, target_.warehouse, target_.party });
    reloadStaging(id);
    tkey->setFocus();
}

void DocPickerDialog::btnDelClick()
{
    if (cxGrid1View->rowCount() == 0)
        return;
    if (logic_.deleteStaged(*prompt_, cxGrid1View->currentValue(QStringLiteral("id")).toLongLong()))
        reloadStaging();
}

void DocPickerDialog::deleteAllClick()
{
    if (cxGrid1View->rowCount() == 0)
        return;
    if (logic_.deleteAllStaged(*prompt_))
        reloadStaging();
}

void DocPickerDialog::btnOKClick()
{
    if (kind_.picker.confirmNeedsStaged && logic_.stagedCount() == 0)
        return;
    confirmed_ = logic_.confirm(target_, prompt_);
    reloadStaging();
    closing_ = true;
    accept();
}

bool DocPickerDialog::closeQuestion()
{
    if (logic_.stagedCount() == 0)
        return true;
    switch (prompt_->askYesNoCancel(kind_.picker.closeQuestion)) {
    case Prompt::Answer::Yes:
        confirmed_ = logic_.confirm(target_, prompt_);
        return true;
    case Prompt::Answer::No:
        logic_.clearStaging();
        return true;
    case Prompt::Answer::Cancel:
        break;
    }
    return false;
}

void DocPickerDialog::reject()
{
    if (!closing_ && !closeQuestion())
        return;
    QDialog::reject();
}

bool DocPickerDialog::extraKey(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Delete:
        btnDelClick();
        return true;
    case Qt::Key_F9:
        btnModiClick();
        return true;
    case Qt::Key_F8:
        if (!f8Adds)
            return false;
        btnSeleClick();
        return true;
    default:
        return false;
    }
}

bool DocPickerDialog::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(e);
        if (o == tkey && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
            searchEnter();
            return true;
        }
        if (kind_.picker.refusesCharsEverywhere && k->text().size() == 1
            && SearchTextValidator::refused(k->text().at(0)))
            return true;
    }
    if (o == gridGoods->view() || o == gridClass->view()) {
        const auto* k = static_cast<QKeyEvent*>(e);
        const bool enter = (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease)
            && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter);
        // Enter acts when it is released, so the press does nothing here.
        if (enter && e->type() == QEvent::KeyPress)
            return true;
        if (e->type() == QEvent::KeyRelease) {
            if (enterFlag_ == QLatin1String("r")) {
                // The Enter that ended the search only clears the flag.
                enterFlag_.clear();
                return true;
            }
            // Enter adds the selection as the button does, whatever a double
            // click would do.
            if (enter) {
                if (enterAddsFromList)
                    btnSeleClick();
                return true;
            }
        }
    }
    return ModalDialog::eventFilter(o, e);
}

void DocPickerDialog::setStepTexts(
    const QString& one, const QString& two, StepLabel three, StepLabel quantity, const QString& quantityText)
{
    auto apply = [](QLabel* l, StepLabel how, const QString& text) {
        if (how == StepLabel::Hide)
            l->hide();
        else if (how == StepLabel::Clear)
            l->clear();
        else if (!text.isEmpty())
            l->setText(text);
    };
    lStep1_->setText(one);
    lStep2_->setText(two);
    lStep2_->setVisible(!two.isEmpty());
    apply(lStep3_, three, {});
    step3Hidden_ = three == StepLabel::Hide;
    apply(lQty_, quantity, quantityText);
}

void DocPickerDialog::setFrameHelpTexts()
{
    // The frame's text names Enter too; these pickers take a goods row by a
    // double click, the button or its menu item only, and a hint says what
    // the keys of its window do.
    setStepTexts(QStringLiteral("请输入商品编号或名称查询商品,双击列表可以直接选择商品"),
        QStringLiteral("可以按住[CTRL]或[Shift]键,\n用鼠标点击列表中的商品实现多选"), StepLabel::Clear,
        StepLabel::Hide);
}

} // namespace kav
