#include "stock/forms/bsby.h"

#include "core/combo_lists.h"
#include "core/prompt.h"
#include "core/session.h"
#include "docui/docframe_line_editor.h"
#include "docui/docframe_picker.h"
#include "posting/print/print_binding.h"
#include "stock/bsby_doc.h"
#include "widgets/column_length.h"
#include "widgets/combo_fill.h"
#include "widgets/data_grid.h"

#include <algorithm>

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace kav {

namespace {

const QString kLoss = QStringLiteral("商品报损");
const QString kOverflow = QStringLiteral("商品报溢");

DocFrameForm::Captions captions()
{
    DocFrameForm::Captions c = DocFrameForm::Captions::tabs(QStringLiteral("商品报损/报溢"),
        QStringLiteral("报损/报溢"), QStringLiteral("报损/报溢审核"), QStringLiteral("报损/报溢查询"));
    c.pickerNeedsWarehouse = true;
    c.resetFreesWarehouse = true; // a new draft opens the warehouse choice, left lines or not
    c.resetLeavesTotals = true; // ... and shows lines left under its number without totals or line buttons
    c.entryMenu = { QStringLiteral("增加商品(&W)"), QStringLiteral("修改商品(&X)"), QStringLiteral("删除商品(&Y)"),
        QStringLiteral("打印单据(&Z)"), QStringLiteral("打印单据(&Y)"), QStringLiteral("预览单据(&Z)") };
    c.approveItem = QStringLiteral("审核单据(&Y)");
    // No barcode panel: the lines' menu has no item to show or hide one.
    c.barcodePanelToggle = false;
    c.summaryLinesLabel = QStringLiteral("商品明细：");
    c.detailSearchFocusesList = false;
    c.pendingLinesLabel = DocFrameForm::Captions::PendingLinesLabel::Number;
    c.pendingMenuShort = true;
    c.deleteItem = QStringLiteral("删除单据(&Z)");
    // Enter moves no focus and acts on no row (a double click does): the
    // window's keys are its function keys and Esc.
    c.enterActsOnRows = false;
    c.enterMovesFocus = false;
    // The query tab's lower panel is sized by the window's height, as the
    // pending tab's.
    c.queryLinesPlaced = true;
    return c;
}

// "商品报损" / "商品报溢" of a kind.
QString caption(const DocKind& k)
{
    return &k == &overflowKind() ? kOverflow : kLoss;
}

// "报损" / "报溢" of a kind.
QString word(const DocKind& k)
{
    return &k == &overflowKind() ? QStringLiteral("报溢") : QStringLiteral("报损");
}

} // namespace

const DocKind& TF_Bsby::kindAt(int index)
{
    return index == 1 ? overflowKind() : lossKind();
}

TF_Bsby::TF_Bsby(Session& session, QWidget* parent, Prompt* prompt)
    : DocFrameForm(session, lossKind(), captions(), parent, prompt)
{
    setObjectName(QStringLiteral("TF_Bsby"));
    addKind(overflowKind());
    buildFrame();
    btnAddOld->setText(QStringLiteral("添加商品(F2)"));
    // The note and the search boxes take no characters that would upset a search.
    for (QLineEdit* e : { tchkKey, tKey3 })
        refuseSearchChars(e);
    for (QWidget* w :
        { static_cast<QWidget*>(tGhsName), static_cast<QWidget*>(lKhName1), static_cast<QWidget*>(tKhName1),
            static_cast<QWidget*>(btn_UnChkAll), static_cast<QWidget*>(btn_Lxdy), static_cast<QWidget*>(comSort) })
        w->hide();
    comType = new QComboBox(cxTab3);
    comType->addItems({ kLoss, kOverflow });
    queryFilterRow->insertWidget(0, comType);
    connect(comType, &QComboBox::activated, this, &TF_Bsby::comTypeChange);
    btnCx = new QPushButton(QStringLiteral("高级查询"), cxTab3);
    queryButtons->insertWidget(1, btnCx);
    connect(btnCx, &QPushButton::clicked, this, &TF_Bsby::btnCxClick);
    // Entering the query tab starts on the loss kind without filters.
    connect(cxPage, &QTabWidget::currentChanged, this, [this](int i) {
        if (i != 2)
            return;
        bsbyFilterCkSn.clear();
        bsbyFilterUSn.clear();
        comType->setCurrentIndex(0);
        comTypeChange();
    });
    setupGrids();
    // The query tab keeps its own kind, whatever the entry tab shows.
    setQueryKind(lossKind());
}

TF_Bsby::~TF_Bsby() = default;

void TF_Bsby::buildEntryHeader(QGridLayout* g)
{
    comDjlx = new QComboBox(cxTab1);
    comDjlx->setObjectName(QStringLiteral("comDjlx"));
    comDjlx->addItems({ kLoss, kOverflow });
    comDjlx->setCurrentIndex(-1);
    connect(comDjlx, &QComboBox::activated, this, &TF_Bsby::comDjlxChange);
    lDate = new QLabel(QStringLiteral("报损日期："), cxTab1);
    g->addWidget(new QLabel(QStringLiteral("单据类型："), cxTab1), 0, 0);
    g->addWidget(comDjlx, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("仓库名称："), cxTab1), 0, 2);
    g->addWidget(comCk, 0, 3);
    g->addWidget(lDate, 0, 4);
    g->addWidget(dateCg, 0, 5);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 2);
}

void TF_Bsby::buildEntryBottom(QGridLayout* g)
{
    addHandlerAndNoteRow(g);
    // The loss and overflow note is kept to 100 characters.
    holdStated(tnote, 100);
}

void TF_Bsby::fillKindLists()
{
    // Every opening starts without a kind: the operator chooses one before adding goods.
    // Until then the entry tab works on the loss kind (its numbers and draft
    // lines), and a loss draft left from before is saved as the loss it is:
    // writing nothing after the operator confirmed the save would drop the
    // save without a word.
    comDjlx->setCurrentIndex(-1);
    switchKind(lossKind());
    showKindCaptions();
    tKey3->clear();
}

void TF_Bsby::applyKindRights()
{
    btnAddNew->hide();
    // Only the query tab's print needs the cost right here.
    btn_Prin->setEnabled(true);
}

void TF_Bsby::showKindCaptions()
{
    const bool chosen = comDjlx->currentIndex() >= 0;
    lTitle->setText(chosen ? comDjlx->currentText() : QStringLiteral("商品报损/报溢"));
    lDate->setText(word(kind()) + QStringLiteral("日期："));
}

void TF_Bsby::comDjlxChange()
{
    if (comDjlx->currentIndex() < 0)
        return;
    switchKind(kindAt(comDjlx->currentIndex()));
    showKindCaptions();
    updateBottomJe();
}

void TF_Bsby::updateBottomJe()
{
    DocFrameForm::updateBottomJe();
    // A draft keeps its kind and its warehouse.
    comDjlx->setEnabled(gridLines->rowCount() == 0);
}

void TF_Bsby::resetEntryHeader()
{
    // A new draft opens the kind choice, lines left under its number or not.
    comDjlx->setEnabled(true);
}

bool TF_Bsby::beforeWarehouseCheck()
{
    if (comDjlx->currentIndex() < 0) {
        prompt_->warn(QStringLiteral("请选择单据类型！"));
        comDjlx->setFocus();
        return false;
    }
    return true;
}

bool TF_Bsby::dateRenumbers() const
{
    // The draft is numbered by the day only once a kind is chosen.
    return comDjlx->currentIndex() >= 0;
}

QueryFilter TF_Bsby::queryFilter() const
{
    QueryFilter f = DocFrameForm::queryFilter();
    f.party.clear();
    f.warehouse = bsbyFilterCkSn;
    f.handler = bsbyFilterUSn;
    return f;
}

void TF_Bsby::comTypeChange()
{
    setQueryKind(kindAt(comType->currentIndex()));
    btnSearch1Click();
}

void TF_Bsby::btnCxClick()
{
    TF_Bsby_Cx d(session_, this, prompt_);
    d.setOverflow(comType->currentIndex() == 1);
    if (d.exec() != QDialog::Accepted)
        return;
    bsbyFilterCkSn = d.warehouse();
    bsbyFilterUSn = d.handler();
    btnSearch1Click();
}

SqlQuery TF_Bsby::pendingListQuery(const PendingFilter& f) const
{
    return bsby::pendingBoth(session_, f.key);
}

SqlQuery TF_Bsby::pendingLinesQuery(const QString& number) const
{
    return kindOf(number).lists.docLines(session_, number);
}

// ------------------------------------------------------------------ grids

QString TF_Bsby::queryWord() const
{
    return word(queryKind());
}

// The lines of a saved or pending document and the summary show the colour
// whatever the colour setting says.
std::vector<GridColumn> TF_Bsby::lineColumns() const
{
    const CellFormat a = amountFormat(), q = qtyFormat();
    const bool cost = session_.settings.canSeeCbj;
    GridColumn qty(QStringLiteral("sl"), QStringLiteral("数量"), 70);
    qty.formatted(q).sum().footerFormat = qtySumFormat();
    GridColumn total(QStringLiteral("zje"), QStringLiteral("总金额"), 90);
    total.formatted(a).allow(cost).sum().footerFormat = amountSumFormat();
    return { GridColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90).count(),
        GridColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 160),
        GridColumn(QStringLiteral("gc_name"), QStringLiteral("商品类别"), 90),
        GridColumn(QStringLiteral("dj"), QStringLiteral("单价"), 80).formatted(a).allow(cost), qty, total,
        GridColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 45),
        GridColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 90),
        GridColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 60),
        GridColumn(QStringLiteral("g_xlh"), QStringLiteral("序列号"), 150),
        GridColumn(QStringLiteral("dnote"), QStringLiteral("备注"), 150) };
}

std::vector<GridColumn> TF_Bsby::entryColumns() const
{
    // The draft's lines carry the kind's own column names.
    const DocLineColumns& c = kind().line;
    const CellFormat a = amountFormat(), q = qtyFormat();
    const bool cost = session_.settings.canSeeCbj;
    GridColumn qty(c.qty, QStringLiteral("数量"), 70);
    qty.formatted(q).sum().footerFormat = qtySumFormat();
    GridColumn total(c.total, QStringLiteral("总金额"), 90);
    total.formatted(a).allow(cost).sum().footerFormat = amountSumFormat();
    return { GridColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90).count(),
        GridColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 160),
        GridColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 45),
        GridColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 90),
        GridColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 60).allow(colourVisible()),
        GridColumn(c.price, QStringLiteral("单价"), 80).formatted(a).allow(cost), qty, total,
        GridColumn(QStringLiteral("g_xlh"), QStringLiteral("序列号"), 150),
        GridColumn(c.note, QStringLiteral("备注"), 150) };
}

std::vector<GridColumn> TF_Bsby::pendingColumns() const
{
    return { GridColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 120).count(),
        GridColumn(QStringLiteral("rq"), QStringLiteral("开单日期"), 130),
        GridColumn(QStringLiteral("djlx"), QStringLiteral("单据类型"), 80),
        GridColumn(QStringLiteral("ck_name"), QStringLiteral("仓库名称"), 90),
        GridColumn(QStringLiteral("u_name"), QStringLiteral("经办人"), 70),
        GridColumn(QStringLiteral("a_name"), QStringLiteral("操作员"), 70),
        GridColumn(QStringLiteral("dnote"), QStringLiteral("备注"), 150) };
}

std::vector<GridColumn> TF_Bsby::pendingLineColumns() const
{
    return lineColumns();
}

std::vector<GridColumn> TF_Bsby::ledgerColumns() const
{
    return lineColumns();
}

std::vector<GridColumn> TF_Bsby::docViewColumns() const
{
    const QString w = queryWord();
    return { GridColumn(QStringLiteral("gl_djh"), w + QStringLiteral("单号"), 120).count(),
        GridColumn(QStringLiteral("rq"), w + QStringLiteral("日期"), 130),
        GridColumn(QStringLiteral("ck_name"), QStringLiteral("仓库名称"), 90),
        GridColumn(QStringLiteral("checker"), QStringLiteral("审核人"), 70),
        GridColumn(QStringLiteral("chkrq"), QStringLiteral("审核日期"), 90),
        GridColumn(QStringLiteral("u_name"), QStringLiteral("经办人"), 70),
        GridColumn(QStringLiteral("a_name"), QStringLiteral("操作员"), 70),
        GridColumn(QStringLiteral("dnote"), QStringLiteral("备注"), 150) };
}

std::vector<GridColumn> TF_Bsby::summaryColumns() const
{
    GridColumn qty(QStringLiteral("sl"), queryWord() + QStringLiteral("数量"), 80);
    qty.formatted(qtyFormat()).sum().footerFormat = qtySumFormat();
    return { GridColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90).count(),
        GridColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 160), qty,
        GridColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 45),
        GridColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 90),
        GridColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 60),
        GridColumn(QStringLiteral("g_bz"), QStringLiteral("备注"), 120) };
}

std::vector<GridColumn> TF_Bsby::summaryLineColumns() const
{
    // The detail's columns without the goods, which the label names.
    std::vector<GridColumn> c = detailColumns();
    c.erase(std::remove_if(c.begin(), c.end(),
                [](const GridColumn& g) {
                    return g.field == QLatin1String("g_name") || g.field == QLatin1String("gg_name");
                }),
        c.end());
    return c;
}

std::vector<GridColumn> TF_Bsby::detailColumns() const
{
    const QString w = queryWord();
    const CellFormat a = amountFormat();
    const bool cost = session_.settings.canSeeCbj;
    GridColumn qty(QStringLiteral("sl"), w + QStringLiteral("数量"), 80);
    qty.formatted(qtyFormat()).sum().footerFormat = qtySumFormat();
    GridColumn total(QStringLiteral("zje"), QStringLiteral("总金额"), 90);
    total.formatted(a).allow(cost).sum().footerFormat = amountSumFormat();
    return { GridColumn(QStringLiteral("gl_djh"), w + QStringLiteral("单号"), 120).count(),
        GridColumn(QStringLiteral("rq"), w + QStringLiteral("日期"), 130),
        GridColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90),
        GridColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 160),
        GridColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 90),
        GridColumn(QStringLiteral("dj"), QStringLiteral("单价"), 80).formatted(a).allow(cost), qty, total,
        GridColumn(QStringLiteral("ck_name"), QStringLiteral("仓库名称"), 90),
        GridColumn(QStringLiteral("checker"), QStringLiteral("审核人"), 70),
        GridColumn(QStringLiteral("chkrq"), QStringLiteral("审核日期"), 90),
        GridColumn(QStringLiteral("u_name"), QStringLiteral("经办人"), 70),
        GridColumn(QStringLiteral("a_name"), QStringLiteral("操作员"), 70),
        GridColumn(QStringLiteral("dnote"), QStringLiteral("备注"), 150) };
}

// ------------------------------------------------------- dialogs and print

DocPickerDialog* TF_Bsby::picker()
{
    return pickerFor(kind());
}

DocPickerDialog* TF_Bsby::pickerFor(const DocKind& k)
{
    // Made for each use, the previous one freed.
    DocPickerDialog*& p = pickers_[&k];
    delete p;
    p = new DocPickerDialog(
        session_, k, QStringLiteral("增加商品(") + caption(k) + QLatin1Char(')'), this, prompt_);
    p->setObjectName(QStringLiteral("TF_Bsby_Add"));
    // The picker names the editor by the entry tab's kind selector,
    // whichever document it adds to.
    p->openEditor = [this, &k](const LineEditorTarget& t) {
        return openEditorOf(k, t, caption(kindAt(comDjlx->currentIndex())));
    };
    p->setKindColumns([this](DocPickerDialog& d) { setPickerColumns(d); });
    // One hint, no step three, no hint on the add button; the keys are
    // Del, F9, F5 and Esc.
    p->setStepTexts(QStringLiteral("请输入商品编号或名称查询商品,双击列表可以直接选择商品"), QString(),
        DocPickerDialog::StepLabel::Hide, DocPickerDialog::StepLabel::Hide);
    p->btnSele->setToolTip(QString());
    p->f8Adds = false;
    // The form takes its lines back with no move of the focus.
    p->confirmFocusesHandler = false;
    // A goods row is picked by the button or a double click; Enter in the list does nothing.
    p->enterAddsFromList = false;
    return p;
}

void TF_Bsby::setPickerColumns(DocPickerDialog& p) const
{
    // Quantities only: the lines take their price at approval; staged rows
    // change through the line editor only.
    const CellFormat q = qtyFormat();
    auto goods = [&] {
        return std::vector<GridColumn> {
            GridColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 100).label(QStringLiteral("商品数：")),
            GridColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 160).count(QString()),
            GridColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50),
            GridColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 90),
            GridColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 60),
            GridColumn(QStringLiteral("kc_sl"), QStringLiteral("库存"), 70).formatted(q)
        };
    };
    p.gridGoods->setColumns(goods());
    p.gridClass->setColumns(goods());
    GridColumn qty(QStringLiteral("ts_sl"), QStringLiteral("数量"), 65);
    qty.formatted(q).sum().footerFormat = qtySumFormat();
    p.cxGrid1View->setColumns(
        { GridColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 150).count(QStringLiteral("商品数：")),
            GridColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50),
            GridColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 80),
            GridColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 60), qty,
            GridColumn(QStringLiteral("g_xlh"), QStringLiteral("序列号"), 100),
            GridColumn(QStringLiteral("ts_note"), QStringLiteral("备注"), 120) });
}

bool TF_Bsby::openLineEditor(const LineEditorTarget& target)
{
    const DocKind& k = target.mode == LineEditMode::PendingModi ? kindOf(target.djh) : kind();
    // Opened from the window's own lines the editor keeps its own caption,
    // the loss's.
    return openEditorOf(k, target, kLoss);
}

bool TF_Bsby::openEditorOf(const DocKind& k, const LineEditorTarget& target, const QString& kindCaption)
{
    // The quotes shown are those of the customer last worked with.
    LineEditorTarget t = target;
    t.party = session_.dlg.curKhSn;
    DocLineEditorDialog d(session_, k, t, QStringLiteral("商品信息(") + kindCaption + QLatin1Char(')'), this, prompt_);
    d.setObjectName(QStringLiteral("TF_Bsby_Sele"));
    refuseSearchChars(d.tnote);
    // Serials are typed or chosen from those of the document's warehouse.
    // Opening it unticks the goods' serials in every warehouse.
    d.addSerialChoice(SerialChoice::Listing::InStock, SerialChoice::Opening::ClearEveryWarehouse);
    return d.exec() == QDialog::Accepted;
}

ReportVariables TF_Bsby::draftVariables() const
{
    // The draft's slip names the company by its name, telephone and address
    // only (a stored document's slip also has the contact and the note).
    const CompanyInfo& c = session_.settings.company;
    ReportVariables v;
    v.set(QStringLiteral("title"), caption(kind()) + QStringLiteral("单"));
    v.set(QStringLiteral("jhDate"), docDate());
    v.set(QStringLiteral("aName"), session_.login.a_name);
    v.set(QStringLiteral("ckName"), comCk->currentText());
    v.set(QStringLiteral("uName"), comUser->currentText());
    v.set(QStringLiteral("dNote"), tnote->text().trimmed());
    v.set(QStringLiteral("comName"), c.c_name);
    v.set(QStringLiteral("comTele"), c.c_tele);
    v.set(QStringLiteral("comAddress"), c.c_address);
    return v;
}

void TF_Bsby::openDateChange(const QString& number)
{
    changeStockDocumentDate(number, QStringLiteral("rq"), QStringLiteral("dnote"));
}

void TF_Bsby::entryAfterPendingDateChange()
{
    // The entry tab starts again as when its kind is chosen: today, a new
    // number of today and that kind's draft lines; without a chosen kind it
    // stays as it is.
    comDjlxChange();
}

// ---------------------------------------------------------- advanced query

TF_Bsby_Cx::TF_Bsby_Cx(Session& session, QWidget* parent, Prompt* prompt)
    : ModalDialog(session, parent, prompt)
{
    setObjectName(QStringLiteral("TF_Bsby_Cx"));
    auto* g = new QGridLayout;
    comCk = new QComboBox(this);
    comUser = new QComboBox(this);
    lCk = new QLabel(this);
    g->addWidget(lCk, 0, 0);
    g->addWidget(comCk, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("经办人："), this), 1, 0);
    g->addWidget(comUser, 1, 1);
    layOutQueryDialog(g, btnOK, btnExit);
    fillCombo(comCk, operatorWarehouseList(session_, QStringLiteral("所有仓库")), 0);
    fillCombo(comUser, setUserList(session_, QStringLiteral("u_kc"), QStringLiteral("所有经办人")), 0);
    setOverflow(false);
}

void TF_Bsby_Cx::setOverflow(bool overflow)
{
    const QString w = overflow ? QStringLiteral("报溢") : QStringLiteral("报损");
    setWindowTitle(QStringLiteral("库存") + w + QStringLiteral("查询"));
    lCk->setText(w + QStringLiteral("仓库："));
}

QString TF_Bsby_Cx::warehouse() const
{
    return filterComSn(comCk);
}

QString TF_Bsby_Cx::handler() const
{
    return filterComSn(comUser);
}

} // namespace kav
