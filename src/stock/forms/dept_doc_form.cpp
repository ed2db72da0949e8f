#include "stock/forms/dept_doc_form.h"

#include "core/session.h"
#include "docui/docframe_line_editor.h"
#include "docui/docframe_picker.h"
#include "docui/modi_date_ly.h"
#include "docui/party_panel.h"
#include "stock/bmly_doc.h"
#include "widgets/data_grid.h"
#include "widgets/number_box.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

namespace kav {

TradeDocForm::Options DeptDocForm::departmentOptions()
{
    Options o;
    o.partyLabel = QStringLiteral("领用部门：");
    o.dateLabel = QStringLiteral("开单日期：");
    o.payableLabel = QStringLiteral("总金额：");
    o.partyAdd = QStringLiteral("添加(F8)");
    // The department list offers its add button to every operator.
    o.partyRight = 0;
    o.partyAddForm = QStringLiteral("TF_Dept");
    o.partyAddNamesCaller = true;
    o.prices = Options::Prices::Purchase;
    // The total shows in the amount format.
    o.amountBoxesFormatted = true;
    // The note and the pending search are cleaned when saved or run; typing
    // takes every character (the requisition's and the department return's
    // pending search swallow the characters that upset a search).
    o.noteTakesEveryChar = true;
    o.pendingSearchTakesEveryChar = true;
    return o;
}

DocFrameForm::Captions DeptDocForm::departmentCaptions(const QString& window, const QString& partyLabel)
{
    Captions c = Captions::tabs(window, window + QStringLiteral("单"),
        QStringLiteral("待审核") + window.mid(2) + QStringLiteral("单"), window + QStringLiteral("查询"));
    c.partyLabel = partyLabel;
    c.pendingNotes = Captions::approvalNotes(c.entryTab);
    c.approveItem = QStringLiteral("审核单据(&Y)");
    c.summaryByParty = true;
    // The pending list is searched by its key box alone, in number order.
    c.pendingKeyFilterOnly = true;
    c.pendingLinesLabel = Captions::PendingLinesLabel::Number;
    c.pendingMenuShort = true;
    c.deleteItem = QStringLiteral("删除单据(&Z)");
    c.dateButton = QStringLiteral("更改");
    // The query previews from the document table and the detail list.
    c.summaryLinesOpen = false;
    // Enter moves no focus and acts on no row (a double click does): the
    // window's keys are its function keys and Esc.
    c.enterActsOnRows = false;
    c.enterMovesFocus = false;
    return c;
}

DeptDocForm::DeptDocForm(Session& session, const DocKind& kind, const Captions& captions, const Options& options,
    QWidget* parent, Prompt* prompt)
    : TradeDocForm(session, kind, captions, options, parent, prompt)
{ }

DeptDocForm::~DeptDocForm() = default;

void DeptDocForm::FormActivate()
{
    const bool setUp = activateSkip_ != QLatin1String("1");
    const QString handler = comUser->currentText();
    TradeDocForm::FormActivate();
    if (handler.isEmpty())
        return;
    if (const int i = comUser->findText(handler); i >= 0 || goneHandlerLeavesNone_)
        comUser->setCurrentIndex(i);
    // The query tab's department box starts empty.
    if (setUp)
        tKhName1->clear();
}

void DeptDocForm::done(int result)
{
    TradeDocForm::done(result);
    lastDept_.clear();
    lastDeptName_.clear();
}

double DeptDocForm::payableAmount() const
{
    return service().linesTotal(djh(), true);
}

void DeptDocForm::freeQueryBoxes(int departmentLength)
{
    tKey3->setValidator(nullptr);
    tKhName1->setValidator(nullptr);
    if (departmentLength > 0)
        tKhName1->setMaxLength(departmentLength);
}

void DeptDocForm::buildQueryDepartmentButton()
{
    SpeedButton1 = new QToolButton(cxTab3);
    SpeedButton1->setText(QStringLiteral("…"));
    queryFilterRow->insertWidget(queryFilterRow->indexOf(tKhName1) + 1, SpeedButton1);
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { showPartyPanelFor(cxTab3, tKhName1, tKhName1); });
}

void DeptDocForm::partyChosen()
{
    lastDept_ = partyCode();
    lastDeptName_ = tparty->text();
}

void DeptDocForm::buildEntryBottom(QGridLayout* g)
{
    TradeDocForm::buildEntryBottom(g);
    // One total, no amount paid: the paid box and its label stay hidden.
    tsfje->hide();
    for (int i = 0; i < g->count(); ++i) {
        if (auto* l = qobject_cast<QLabel*>(g->itemAt(i)->widget()); l && l->text() == options_.paidLabel)
            l->hide();
    }
    tparty->setReadOnly(true);
    tparty->setMaxLength(16);
    // The operator types at most 100 characters into the note; a note the
    // program fills in (a purchase receipt's, issued whole) is kept whole up
    // to the header's 200 (the box holds its column).
    limitTyping(tnote, 100);
}

void DeptDocForm::resetEntryHeader()
{
    TradeDocForm::resetEntryHeader();
    tsfje->hide();
    // The department chosen last stays; the first of the list before any choice.
    if (lastDept_.isEmpty()) {
        const Rows r = session_.db().rows(QStringLiteral("select de_sn,de_name from qmv_dept order by id limit 1"));
        if (!r.empty()) {
            lastDept_ = r.text(0, "de_sn");
            lastDeptName_ = r.text(0, "de_name");
        }
    }
    setParty(lastDept_, lastDeptName_);
}

void DeptDocForm::applyKindRights()
{
    TradeDocForm::applyKindRights();
    tsfje->hide();
    partyPanel->btnModi->hide();
    // No new goods, no import-export menu; the kit button only where the kind has it.
    btnAddNew->hide();
    btnImportExport->hide();
    btnImportCl->setVisible(hasKitMaterials());
}

bool DeptDocForm::extraKey(QKeyEvent* e)
{
    if (partyPanel->isVisible() && e->key() == Qt::Key_F8) {
        if (openPartyAddDialog())
            partyPanel->reload();
        return true;
    }
    return TradeDocForm::extraKey(e);
}

ReportVariables DeptDocForm::draftVariables() const
{
    return bmly::draftPrintVariables(session_, headerInput(), comCk->currentText(), tparty->text());
}

void DeptDocForm::openDateChange(const QString& number)
{
    TF_ModiDateLy d(session_, this, prompt_, number);
    if (d.exec() == QDialog::Accepted)
        session_.dlg.dateChgDjh = d.savedNumber();
}

bool DeptDocForm::openGoodsLineEditor(const LineEditorTarget& target, const QString& caption, const QString& formName,
    const std::function<void(DocLineEditorDialog&)>& configure)
{
    DocLineEditorDialog d(session_, kind(), target, caption, this, prompt_);
    d.setObjectName(formName);
    if (configure)
        configure(d);
    return runLineEditor(d, target);
}

void DeptDocForm::setCostedPickerColumns(DocPickerDialog* picker, const GridColumn& last) const
{
    const bool cost = session_.settings.canSeeCbj;
    picker->setStockGoodsColumns(QStringLiteral("记录数"));
    picker->cxGrid1View->setColumns({ GridColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 150).count(),
        GridColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50),
        GridColumn(QStringLiteral("ts_dj"), QStringLiteral("成本价"), 80).formatted(amountFormat()).allow(cost),
        qtySum("ts_sl", "数量"), amountSum("ts_zje", "总金额", cost), last });
}

void DeptDocForm::setCostLineEditor(DocLineEditorDialog& d)
{
    for (QWidget* w : { static_cast<QWidget*>(d.tzje), static_cast<QWidget*>(d.ttax), static_cast<QWidget*>(d.ttaxdj),
             static_cast<QWidget*>(d.tdzl), static_cast<QWidget*>(d.gscjj) })
        w->hide();
    d.pages->removeTab(d.pages->indexOf(d.gridHistory));
    d.gridHistory->hide();
    for (QLabel* l : d.findChildren<QLabel*>())
        if (l->buddy() == d.tgpjjj)
            l->setText(QStringLiteral("成本价："));
}

GridColumn DeptDocForm::qtySum(const char* field, const char* caption, int width) const
{
    GridColumn c(QString::fromUtf8(field), QString::fromUtf8(caption), width);
    c.formatted(qtyFormat()).sum().footerFormat = qtySumFormat();
    return c;
}

GridColumn DeptDocForm::amountSum(const char* field, const char* caption, bool allowed, int width) const
{
    GridColumn c(QString::fromUtf8(field), QString::fromUtf8(caption), width);
    c.formatted(amountFormat()).allow(allowed).sum().footerFormat = amountSumFormat();
    return c;
}

std::vector<GridColumn> DeptDocForm::ledgerRowColumns(
    const QString& dateCaption, const QString& deptCaption, bool prices, const QString& warehouseCaption) const
{
    return { GridColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 120).count(),
        GridColumn(QStringLiteral("gl_kdrq"), dateCaption, 120),
        GridColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90),
        GridColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 150),
        GridColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 45),
        GridColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 90),
        GridColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 60),
        GridColumn(QStringLiteral("gl_dj"), QStringLiteral("单价"), 80).formatted(amountFormat()).allow(prices),
        qtySum("gl_sl", "数量"), amountSum("gl_zje", "总成本", prices),
        GridColumn(QStringLiteral("ghs_name"), deptCaption, 90),
        GridColumn(QStringLiteral("ck_name"), warehouseCaption, 90),
        GridColumn(QStringLiteral("u_name"), QStringLiteral("经办人"), 70),
        GridColumn(QStringLiteral("a_name"), QStringLiteral("操作员"), 70),
        GridColumn(QStringLiteral("gl_checker"), QStringLiteral("审核人"), 70),
        GridColumn(QStringLiteral("gl_chkrq"), QStringLiteral("审核日期"), 90),
        GridColumn(QStringLiteral("gl_bz"), QStringLiteral("备注"), 120) };
}

} // namespace kav
