#include "docui/docframe.h"

#include "docui/docframe_parts.h"
#include "docui/frame_menus.h"
#include "widgets/report/report_windows.h"

#include "core/combo_lists.h"
#include "core/lookups.h"
#include "core/number_format.h"
#include "core/prompt.h"
#include "core/rights.h"
#include "core/session.h"
#include "core/text_helpers.h"
#include "docui/docframe_kit_picker.h"
#include "docui/docframe_picker.h"
#include "posting/print/print_binding.h"
#include "report/report.h"
#include "report/report_template.h"
#include "widgets/combo_fill.h"
#include "widgets/data_grid.h"
#include "widgets/date_presets.h"
#include "widgets/form_registry.h"
#include "widgets/grid_export.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace kav {

using namespace docframe;

void DocFrameForm::addHandlerBox(QGridLayout* g, int row, int col)
{
    g->addWidget(new QLabel(QStringLiteral("经办人："), cxTab1), row, col);
    auto* handler = new QHBoxLayout;
    handler->addWidget(comUser, 1);
    handler->addWidget(btnUser);
    g->addLayout(handler, row, col + 1);
}

void DocFrameForm::addHandlerAndNoteRow(QGridLayout* g)
{
    addHandlerBox(g, 0, 0);
    g->addWidget(new QLabel(QStringLiteral("备    注："), cxTab1), 0, 2);
    refuseSearchChars(tnote);
    g->addWidget(tnote, 0, 3);
    g->setColumnStretch(3, 3);
    btnDjbz->hide();
}

DocFrameForm::Captions DocFrameForm::Captions::tabs(
    const QString& window, const QString& entry, const QString& pending, const QString& query)
{
    Captions c;
    c.window = window;
    c.entryTab = entry;
    c.pendingTab = pending;
    c.queryTab = query;
    return c;
}

QStringList frameEntryMenu()
{
    return { QStringLiteral("增加商品(&V)"), QStringLiteral("修改商品(&W)"), QStringLiteral("删除商品(&X)"),
        QStringLiteral("打印单据(&Y)"), QStringLiteral("打印单据(&X)"), QStringLiteral("预览单据(&Z)") };
}

QStringList DocFrameForm::Captions::approvalNotes(const QString& docName)
{
    return { QStringLiteral("说明："), QStringLiteral("“待审核”的%1只有变成“已审核”状态后，").arg(docName),
        QStringLiteral("才能使库存量、账务等信息发生变化。“已审核”状态"),
        QStringLiteral("的单据不允许再修改，“待审核”的允许修改。") };
}

DocFrameForm::DocFrameForm(
    Session& session, const DocKind& kind, const Captions& captions, QWidget* parent, Prompt* prompt)
    : ModalDialog(session, parent, prompt)
    , kind_(&kind)
    , captions_(captions)
{
    addKind(kind);
    service_ = services_.front().get();
    setWindowTitle(captions.window);
    setEnterMovesFocus(captions.enterMovesFocus);
    cxPage = new QTabWidget(this);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(4, 4, 4, 4);
    lay->addWidget(cxPage);
    resize(1180, 720);
}

DocFrameForm::~DocFrameForm()
{
    delete findChild<QObject*>(QStringLiteral("handlerFocusWatch"), Qt::FindDirectChildrenOnly);
}

void DocFrameForm::addKind(const DocKind& kind)
{
    for (const auto& s : services_)
        if (&s->kind() == &kind)
            return;
    services_.push_back(std::make_unique<DocumentService>(session_, kind));
}

const DocKind& DocFrameForm::kindOf(const QString& djh) const
{
    return serviceOf(djh).kind();
}

DocumentService& DocFrameForm::serviceOf(const QString& djh) const
{
    for (const auto& s : services_)
        if (!s->kind().code.isEmpty() && djh.startsWith(s->kind().code))
            return *s;
    return *service_;
}

void DocFrameForm::switchKind(const DocKind& kind)
{
    addKind(kind);
    service_ = &serviceOf(kind.code);
    kind_ = &kind;
    setPriceBasis(documentPrices(session_, kind));
    guardFigures();
    gridLines->setColumns(entryColumns());
    dateGuard_ = true;
    dateCg->setDate(QDate::currentDate());
    dateGuard_ = false;
    lastDjDate_ = docDate();
    jsn->setText(service_->newNumber(docDate()));
    openGridViewData(djh());
}

void DocFrameForm::setQueryKind(const DocKind& kind)
{
    addKind(kind);
    queryKind_ = &kind;
    cxGrid31View->setColumns(docViewColumns());
    cxGrid32View->setColumns(ledgerColumns());
    cxGrid33View->setColumns(summaryColumns());
    cxGrid34View->setColumns(summaryLineColumns());
    cxGrid5View->setColumns(detailColumns());
    cxGrid36View->setColumns(partyViewColumns());
}

void DocFrameForm::buildFrame()
{
    buildEntryTab();
    buildPendingTab();
    buildQueryTab();
    connect(cxPage, &QTabWidget::currentChanged, this, [this](int i) {
        if (i == 1) {
            if (captions_.pendingEntryClearsBoxes) {
                tGhsName->clear();
                tchkKey->clear();
            }
            pendingTabEntered();
            btnSearch2Click();
        } else if (i == 2) {
            const DocKind::QueryTab& q = queryKind().query;
            if (q.resetsRange) {
                const QDate now = QDate::currentDate();
                setDateRange(QDate(now.year(), now.month(), 1), now);
            }
            if (q.clearsKeyOnEnter)
                tKey3->clear();
            if (q.clearsPartyOnEnter)
                tKhName1->clear();
            if (q.docViewOnEnter)
                rDjb->setChecked(true);
            setQueryView(view());
        }
    });
}

void DocFrameForm::setupGrids()
{
    layOutGrids();
    setQueryView(View::Documents);
}

void DocFrameForm::layOutGrids()
{
    gridLines->refreshColumns(entryColumns());
    cxGrid2View->refreshColumns(pendingColumns());
    cxGrid3View->refreshColumns(pendingLineColumns());
    cxGrid31View->refreshColumns(docViewColumns());
    cxGrid32View->refreshColumns(ledgerColumns());
    cxGrid33View->refreshColumns(summaryColumns());
    cxGrid34View->refreshColumns(summaryLineColumns());
    cxGrid5View->refreshColumns(detailColumns());
    cxGrid36View->refreshColumns(partyViewColumns());
    btnImportCl->setVisible(hasKitMaterials());
    // Captions go with the boxes a kind hides.
    lGhsName->setVisible(tGhsName->isVisibleTo(cxTab2));
    lComSort->setVisible(comSort->isVisibleTo(cxTab2));
    kindLayout();
}

void DocFrameForm::activationLayout()
{
    ModalDialog::activationLayout();
    // The kind's prices decide which of its figures the operator may see.
    setPriceBasis(documentPrices(session_, *kind_));
    // Every showing lays the grids out by the operator and the settings of
    // the moment: a window kept through a new login shows no column the new
    // operator may not see, and every format the settings name now.
    if (gridLines)
        layOutGrids();
}

// ----------------------------------------------------------------- formats

CellFormat DocFrameForm::amountFormat() const
{
    return cellFormat(setJeColFormat(session_.settings.numberFormat()));
}

CellFormat DocFrameForm::qtyFormat() const
{
    return cellFormat(setSlColFormat(session_.settings.numberFormat()));
}

CellFormat DocFrameForm::amountSumFormat() const
{
    return cellFormat(setHjjeSumFormat(session_.settings.numberFormat()));
}

CellFormat DocFrameForm::qtySumFormat() const
{
    return cellFormat(setSlSumFormat(session_.settings.numberFormat()));
}

// Also the right to see the kind's prices: a price with tax shown without it
// would show the hidden price times the tax rate.
bool DocFrameForm::taxColumnsVisible() const
{
    return isPriceColVisible(
        session_.settings.text(QStringLiteral("cs_hs")), kind_->priceColumnKind, session_.settings.priceRights());
}

bool DocFrameForm::discountColumnsVisible() const
{
    return session_.settings.cs_jhzk() && discountColumnsVisibleByPriceRule();
}

bool DocFrameForm::discountColumnsVisibleByPriceRule() const
{
    return isPriceColVisible(
        session_.settings.text(QStringLiteral("cs_jhzk")), kind_->priceColumnKind, session_.settings.priceRights());
}

bool DocFrameForm::colourVisible() const
{
    return session_.settings.cs_cs026();
}

// -------------------------------------------------------------- activation

// Runs when the window is shown, not again when it comes back from another
// program or from a window it did not open modally. Run on every such
// return, it would start a new draft over the one being entered: the
// customer or supplier, amounts, invoice and note the operator typed and has
// not saved would be wiped without a word.
void DocFrameForm::FormActivate()
{
    btnOK->setEnabled(true);
    if (activateSkip_ == QLatin1String("1")) {
        activateSkip_ = QStringLiteral("0");
        return;
    }
    // Each showing starts with the focus where a window made fresh has it.
    // A kept window would otherwise get back the box it was left in when
    // it is activated again, and with the handler box that brings back the
    // handler button that shows only while that box has the focus.
    if (QWidget* left = focusWidget())
        left->clearFocus();
    if (kind_->handlerButtonOnFocus)
        btnUser->hide();
    const QDate now = QDate::currentDate();
    const QDate monthStart(now.year(), now.month(), 1);
    setDateRange(kind_->queryFromPreviousMonth ? monthStart.addMonths(-1) : monthStart, now);
    tsn2->clear();
    tKey3->clear();
    if (kind_->query.searchLabel.isEmpty())
        lKey3->setText(kind_->query.docKeyLabel);
    session_.dlg.djContext = kind_->context;
    cxPage->setCurrentIndex(0);
    // Each showing starts the query tab on the document table.
    rDjb->setChecked(true);
    setQueryView(View::Documents);
    if (captions_.activationDatesEntry) {
        // Now, with the time a box that shows it reads (the sales bill with cs_cs014).
        dateGuard_ = true;
        dateCg->setDateTime(QDateTime::currentDateTime());
        dateGuard_ = false;
        lastDjDate_ = today();
    }
    fillCombo(comUser, setUserList(session_, kind_->handlerFlag), 0);
    fillCombo(comCk, operatorWarehouseList(session_));
    fillKindLists();
    activateEntry();
    applyRights();
}

void DocFrameForm::applyRights()
{
    const QString m = kind_->rightModule;
    auto right = [&](int pos) { return pos == 0 || hasRight(session_, m, pos); };
    const bool entry = right(kind_->rightEntry);
    for (QWidget* w : { static_cast<QWidget*>(btnAddOld), static_cast<QWidget*>(btnAddNew),
             static_cast<QWidget*>(btnModi), static_cast<QWidget*>(btnDel), static_cast<QWidget*>(btnPrin),
             static_cast<QWidget*>(btnImportCl), static_cast<QWidget*>(btnImportExport) })
        w->setEnabled(entry);
    btnAddNew->setVisible(hasRight(session_, QStringLiteral("qtcz"), 1) && entry);
    btn_Check->setEnabled(right(kind_->rightApprove));
    btn_UnChk->setEnabled(right(kind_->rightUnapprove));
    btn_UnChkAll->setEnabled(btn_UnChk->isEnabled());
    btn_Dele->setEnabled(right(kind_->rightDelete));
    btn_Date->setEnabled(session_.settings.canModiDjRq);
    const bool cost = session_.settings.canSeeCbj;
    btn_Prin->setEnabled(cost);
    btn_Prin3->setEnabled(cost);
    btn_Lxdy->setEnabled(cost || !kind_->pendingTab.batchPrintNeedsCost);
    applyKindRights();
    // Without the menu item that shows it again, a panel the operator hid
    // stays hidden: only the first activation shows it. It shows only with
    // the entry buttons enabled, also where the window would show it to
    // everyone (the sales return): a scan adds a line, and a panel shown to
    // an operator without the entry right would let him add the lines his
    // role refuses him.
    if (captions_.barcodePanelToggle || !barcodePanelStarted_)
        setBarcodePanelVisible(btnAddOld->isEnabled() && hasBarcodePanel());
    barcodePanelStarted_ = true;
    actTogglePanel->setEnabled(btnAddOld->isEnabled() && hasBarcodePanel());
}

void DocFrameForm::initTab()
{
    btnOK->setEnabled(true);
    if (activateSkip_ == QLatin1String("1")) {
        activateSkip_ = QStringLiteral("0");
        return;
    }
    futureDateAnswer_ = QStringLiteral("0");
    tsn2->clear();
    // Only the kinds whose documents carry the partner's own number show it.
    const bool source = kind_->sourceNumberBox && session_.settings.cs_ysdh();
    LSN2->setVisible(source);
    tsn2->setVisible(source);
    session_.dlg.djContext = kind_->context;
    cxPage->setCurrentIndex(0);
    tnote->clear();
    resetEntryHeader();
    // The date after a save: today for the kinds that always start today,
    // else by cs_djrq ("采购、销售单据日期默认为": 0 系统日期, 1 上单日期). An
    // activation has set today already.
    if (kind_->draftAlwaysToday || session_.settings.cs_djrq() == 0) {
        dateGuard_ = true;
        dateCg->setDateTime(QDateTime::currentDateTime());
        dateGuard_ = false;
    }
    jsn->setText(service_->newNumber(docDate()));
    if (kind_->resetDropsDraft)
        service_->discardDraft(djh());
    session_.dlg.callerMode.clear();
    session_.dlg.openMode.clear();
    lastDjDate_ = docDate();
    openGridViewData(djh());
    if (!captions_.resetLeavesTotals)
        updateBottomJe();
    const QString def = getDefaultCkName(session_);
    const int i = comCk->findText(def);
    comCk->setCurrentIndex(i >= 0 ? i : (comCk->count() > 0 ? 0 : -1));
    // Draft lines left under the number keep the warehouse locked, unless
    // the kind's new draft opens the choice whatever it shows.
    if (captions_.resetLeavesTotals) {
        btnModi->hide();
        btnDel->hide();
        btnPrin->hide();
    } else {
        setButtons();
    }
    if (captions_.resetFreesWarehouse)
        comCk->setEnabled(true);
    activateSkip_ = QStringLiteral("0");
}

QString DocFrameForm::djh() const
{
    return jsn->text();
}

QString DocFrameForm::docDate() const
{
    return dateCg->date().toString(kDateFormat);
}

QString DocFrameForm::warehouseCode() const
{
    return currentComSn(comCk);
}

DocHeaderInput DocFrameForm::headerInput() const
{
    DocHeaderInput in;
    in.djh = djh();
    in.date = docDate();
    in.warehouse = warehouseCode();
    in.handler = currentComSn(comUser);
    in.handlerName = comUser->currentText();
    in.note = tnote->text();
    in.sourceNo = tsn2->text();
    in.extra.insert(QStringLiteral("ckName"), comCk->currentText());
    in.linesSeen = linesSeen_;
    return in;
}

} // namespace kav
