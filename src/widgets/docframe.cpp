/*
 * Runs a three-page document window: one page builds a draft line by line, one lists saved
 * documents awaiting approval with their lines, and one searches by date range in three views.
 * Edits go through service_, after which the grids are queried again, so what they show comes from
 * the database. The number label jsn holds the current draft's key, and most entry actions start
 * from it. Dialogs are opened with their inputs placed in session_.dlg and answer through the same
 * fields, so these are set just before a call and cleared or put back after it. buildFrame must
 * run before setupGrids, and both before activation.
 */
#include "widgets/docframe.h"

#include "core/combo_lists.h"
#include "core/lookups.h"
#include "core/number_format.h"
#include "core/prompt.h"
#include "core/rights.h"
#include "core/session.h"
#include "core/text_helpers.h"
#include "platform/report/report.h"
#include "platform/report/report_template.h"
#include "posting/print_binding.h"
#include "widgets/combo_fill.h"
#include "widgets/data_grid.h"
#include "widgets/date_presets.h"
#include "widgets/docframe_kit_picker.h"
#include "widgets/docframe_picker.h"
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

namespace {

// One format serves display, the strings handed to the service and the parsing in dateCgChange, so
// a date survives the round trip from text to QDate and dates can be compared as strings.
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

QString today()
{
    return QDate::currentDate().toString(kDateFormat);
}

// Starts on today's date. The date is set before a caller can connect to dateChanged, so creating
// the box sets off no handler.
QDateEdit* dateEdit(QWidget* parent)
{
    auto* d = new QDateEdit(parent);
    d->setDisplayFormat(kDateFormat);
    d->setCalendarPopup(true);
    d->setDate(QDate::currentDate());
    return d;
}

// Cells edited in a lines grid map to the grid-editing kinds.
QString editKind(const DocLineColumns& c, const QString& field)
{
    if (field == c.price)
        return QStringLiteral("dj");
    if (field == c.qty)
        return QStringLiteral("sl");
    if (field == c.taxPrice)
        return QStringLiteral("taxdj");
    if (field == c.tax)
        return QStringLiteral("tax");
    if (field == c.discount)
        return QStringLiteral("dzl");
    // A column outside these five has no kind. The edit hooks hand the empty string on to the
    // service and show the number warning if it answers false.
    return {};
}

} // namespace

// Makes only the service and an empty tab widget. The pages come from buildFrame and their columns
// from setupGrids, so the control pointers used by the other methods are not yet set when this
// returns.
DocFrameForm::DocFrameForm(
    Session& session, const DocKind& kind, const Captions& captions, QWidget* parent, Prompt* prompt)
    : ModalDialog(session, parent, prompt)
    , kind_(kind)
    , captions_(captions)
    , service_(std::make_unique<DocumentService>(session, kind))
{
    setWindowTitle(captions.window);
    cxPage = new QTabWidget(this);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(4, 4, 4, 4);
    lay->addWidget(cxPage);
    resize(1180, 720);
}

// Defaulted here, where Report is a complete type, which the unique_ptr member report_ needs to
// delete its object.
DocFrameForm::~DocFrameForm() = default;

// The build order fixes the page numbers: entry is 0, pending 1, query 2. The handler below,
// extraKey, setQueryView and btnSearch2Click test these numbers, so a page put in between would
// need all of them changed.
void DocFrameForm::buildFrame()
{
    buildEntryTab();
    buildPendingTab();
    buildQueryTab();
    connect(cxPage, &QTabWidget::currentChanged, this, [this](int i) {
        if (i == 1) {
            // Both filters are emptied before the search, so coming to this page lists the pending
            // documents without old search text. The sort choice in comSort is kept.
            tGhsName->clear();
            tchkKey->clear();
            btnSearch2Click();
        } else if (i == 2) {
            // The button must be checked before setQueryView, because the search started there
            // asks view(), which reads the radio buttons. setChecked emits no clicked signal, so
            // the search is not started a second time by the button's own handler.
            rDjb->setChecked(true);
            setQueryView(View::Documents);
        }
    });
}

// ---------------------------------------------------------------- building

void DocFrameForm::buildEntryTab()
{
    cxTab1 = new QWidget(cxPage);
    auto* v = new QVBoxLayout(cxTab1);
    auto* titleRow = new QHBoxLayout;
    lTitle = new QLabel(captions_.window, cxTab1);
    QFont tf = lTitle->font();
    tf.setPointSize(tf.pointSize() + 8);
    tf.setBold(true);
    lTitle->setFont(tf);
    lTitle->setStyleSheet(QStringLiteral("color:#1f3f8f"));
    titleRow->addWidget(lTitle);
    titleRow->addStretch();
    titleRow->addWidget(new QLabel(QStringLiteral("单号"), cxTab1));
    jsn = new QLabel(cxTab1);
    jsn->setObjectName(QStringLiteral("jsn"));
    jsn->setStyleSheet(QStringLiteral("color:#c00000;font-weight:bold"));
    titleRow->addWidget(jsn);
    v->addLayout(titleRow);

    // Controls every kind has, placed by the kind's header.
    dateCg = dateEdit(cxTab1);
    comCk = new QComboBox(cxTab1);
    comCk->setObjectName(QStringLiteral("comCk"));
    comUser = new QComboBox(cxTab1);
    comUser->setObjectName(QStringLiteral("comUser"));
    tnote = new QLineEdit(cxTab1);
    tnote->setObjectName(QStringLiteral("tnote"));
    tnote->setMaxLength(200);
    tsn2 = new QLineEdit(cxTab1);
    tsn2->setMaxLength(16);
    LSN2 = new QLabel(QStringLiteral("原始单号："), cxTab1);
    btnUser = new QToolButton(cxTab1);
    btnUser->setText(QStringLiteral("…"));
    btnUser->setToolTip(QStringLiteral("选择经办人"));
    btnDjbz = new QToolButton(cxTab1);
    btnDjbz->setText(QStringLiteral("…"));
    btnDjbz->setToolTip(QStringLiteral("常用备注"));

    // The shared controls exist by now but sit in no layout yet; buildEntryHeader gets the empty
    // grid and places them. Creating one of them after this call would hand the header code a
    // pointer that is not set.
    auto* header = new QGridLayout;
    buildEntryHeader(header);
    v->addLayout(header);

    auto* btns = new QGroupBox(cxTab1);
    btns->setObjectName(QStringLiteral("RzGroupBox_Btns"));
    auto* bl = new QHBoxLayout(btns);
    btnAddOld = new QPushButton(QStringLiteral("老商品添加(F2)"), btns);
    btnAddNew = new QPushButton(QStringLiteral("新商品添加(F9)"), btns);
    btnModi = new QPushButton(QStringLiteral("修改"), btns);
    btnDel = new QPushButton(QStringLiteral("删除"), btns);
    btnPrin = new QToolButton(btns);
    btnPrin->setText(QStringLiteral("打印"));
    btnPrin->setPopupMode(QToolButton::InstantPopup);
    auto* prinMenu = new QMenu(btnPrin);
    prinMenu->addAction(QStringLiteral("打印单据(&W)"), this, [this] { printDraft(false); });
    prinMenu->addAction(QStringLiteral("预览单据(&X)"), this, [this] { printDraft(true); });
    btnPrin->setMenu(prinMenu);
    btnImportCl = new QPushButton(QStringLiteral("材料套料入库"), btns);
    btnImportExport = new QToolButton(btns);
    btnImportExport->setText(QStringLiteral("导入、导出"));
    btnImportExport->setPopupMode(QToolButton::InstantPopup);
    auto* ieMenu = new QMenu(btnImportExport);
    // A kind without an import or export caption gets no such item. With neither caption the menu
    // stays empty and the whole button is hidden below.
    if (!captions_.importCaption.isEmpty())
        ieMenu->addAction(captions_.importCaption, this, &DocFrameForm::importLines);
    if (!captions_.exportCaption.isEmpty())
        ieMenu->addAction(captions_.exportCaption, this, &DocFrameForm::exportLines);
    btnImportExport->setMenu(ieMenu);
    btnImportExport->setVisible(!ieMenu->isEmpty());
    // The casts give the braced list a single element type; a mix of QPushButton and QToolButton
    // pointers would not deduce one.
    for (QWidget* w : { static_cast<QWidget*>(btnAddOld), static_cast<QWidget*>(btnAddNew),
             static_cast<QWidget*>(btnImportExport), static_cast<QWidget*>(btnModi), static_cast<QWidget*>(btnDel),
             static_cast<QWidget*>(btnPrin), static_cast<QWidget*>(btnImportCl) })
        bl->addWidget(w);
    bl->addStretch();
    v->addWidget(btns);

    gridLines = new DataGrid(session_.db(), cxTab1);
    v->addWidget(gridLines, 1);
    // The panel is left out of the layout on purpose: it floats over the lines grid, and
    // placeBarcodePanel moves it by hand.
    RzPanel_Tm = buildBarcodePanel(cxTab1);

    auto* bottom = new QGridLayout;
    buildEntryBottom(bottom);
    v->addLayout(bottom);
    auto* ok = new QHBoxLayout;
    ok->addStretch();
    btnOK = new QPushButton(QStringLiteral("保存(F5)"), cxTab1);
    btnExit = new QPushButton(QStringLiteral("退出(Esc)"), cxTab1);
    ok->addWidget(btnOK);
    ok->addWidget(btnExit);
    v->addLayout(ok);
    cxPage->addTab(cxTab1, captions_.entryTab);

    // The lines grid: in-place edits of price, quantity, tax and discount.
    gridLines->setEditHook([this](int row, const QString& field, const QString& text) {
        // The line's id is read before the reload, since the row number need not point to the same
        // line afterwards; locate uses it to bring the selection back.
        const qint64 id = gridLines->value(row, QStringLiteral("id")).toLongLong();
        if (!service_->setChange(id, editKind(kind_.line, field), text)) {
            prompt_->warn(QStringLiteral("“%1”不是有效的数值！").arg(text));
            return false;
        }
        // The reload shows the line as the service stored it, with any values that were worked out
        // from the edit, not the text that was typed. That is why the hook answers false after a
        // successful edit too.
        openGridViewData(djh());
        updateBottomJe();
        gridLines->locate(QStringLiteral("id"), id);
        return false;
    });
    gridLines->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(gridLines->view(), &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        QMenu m;
        // The item follows the button's enabled state, so the rights worked out in applyRights
        // need no second check here.
        m.addAction(QStringLiteral("新增商品(&V)"), this, &DocFrameForm::btnAddOldClick)
            ->setEnabled(btnAddOld->isEnabled());
        const bool lines = gridLines->rowCount() > 0;
        m.addAction(QStringLiteral("修改商品(&W)"), this, &DocFrameForm::btnModiClick)->setEnabled(lines);
        m.addAction(QStringLiteral("删除商品(&X)"), this, &DocFrameForm::btnDelClick)->setEnabled(lines);
        QMenu* sub = m.addMenu(QStringLiteral("打印单据(&Y)"));
        sub->addAction(QStringLiteral("打印单据(&Y)"), this, [this] { printDraft(false); });
        sub->addAction(QStringLiteral("预览单据(&Z)"), this, [this] { printDraft(true); });
        sub->setEnabled(lines && !session_.settings.cs_bcqdy());
        // The same QAction as in the barcode panel's code, so the text set by
        // setBarcodePanelVisible shows here too. The menu does not own it, so it outlives this
        // temporary menu.
        m.addAction(actTogglePanel);
        m.exec(gridLines->view()->viewport()->mapToGlobal(p));
    });
    connect(gridLines, &DataGrid::activated, this, &DocFrameForm::btnModiClick);
    connect(btnAddOld, &QPushButton::clicked, this, &DocFrameForm::btnAddOldClick);
    connect(btnAddNew, &QPushButton::clicked, this, &DocFrameForm::btnAddNewClick);
    connect(btnModi, &QPushButton::clicked, this, &DocFrameForm::btnModiClick);
    connect(btnDel, &QPushButton::clicked, this, &DocFrameForm::btnDelClick);
    connect(btnImportCl, &QPushButton::clicked, this, &DocFrameForm::btnImportClClick);
    connect(btnUser, &QToolButton::clicked, this, &DocFrameForm::btnUserClick);
    connect(btnDjbz, &QToolButton::clicked, this, &DocFrameForm::btnDjbzClick);
    connect(btnOK, &QPushButton::clicked, this, &DocFrameForm::btnOKClick);
    connect(btnExit, &QPushButton::clicked, this, &DocFrameForm::reject);
    // dateGuard_ is true while code sets the date itself. Without it, a reset to today or a
    // refused date being put back would run dateCgChange and could ask again or change the draft's
    // number.
    connect(dateCg, &QDateEdit::dateChanged, this, [this] {
        if (!dateGuard_)
            dateCgChange();
    });
}

// Builds the floating scan strip and the actions that go with it. RzPanel_Tm is assigned from the
// return value, so the lambdas read the member when they run and not while the panel is being
// built.
QFrame* DocFrameForm::buildBarcodePanel(QWidget* parent)
{
    auto* panel = new QFrame(parent);
    panel->setObjectName(QStringLiteral("RzPanel_Tm"));
    panel->setFrameShape(QFrame::StyledPanel);
    // The selector names the panel's object name, so the background and border stay off the label,
    // line edit and buttons inside it. Renaming the object would drop the style.
    panel->setStyleSheet(QStringLiteral("#RzPanel_Tm{background:#fff8dc;border:1px solid #c8a040}"));
    auto* l = new QHBoxLayout(panel);
    l->setContentsMargins(6, 3, 6, 3);
    l->addWidget(new QLabel(QStringLiteral("条码："), panel));
    tSptm = new QLineEdit(panel);
    tSptm->setMinimumWidth(200);
    l->addWidget(tSptm);
    auto* menuBtn = new QToolButton(panel);
    menuBtn->setText(QStringLiteral("…"));
    menuBtn->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(menuBtn);
    // Owned by the form and not by the panel's menu, since it is offered in the lines grid's
    // context menu, from where it can bring a hidden panel back.
    actTogglePanel = new QAction(QStringLiteral("隐藏条码输入面板(&Z)"), this);
    connect(actTogglePanel, &QAction::triggered, this, [this] { setBarcodePanelVisible(!RzPanel_Tm->isVisible()); });
    menu->addAction(QStringLiteral("隐藏条码输入面板(&X)"), this, [this] { setBarcodePanelVisible(false); });
    actNoDupScan = menu->addAction(QStringLiteral("同一条码不能重复添加商品(&Y)"));
    actNoDupScan->setCheckable(true);
    actEditAfterScan = menu->addAction(QStringLiteral("添加完商品后打开修改窗口(&Z)"));
    actEditAfterScan->setCheckable(true);
    menuBtn->setMenu(menu);
    l->addWidget(menuBtn);
    auto* close = new QToolButton(panel);
    close->setText(QStringLiteral("×"));
    connect(close, &QToolButton::clicked, this, [this] { setBarcodePanelVisible(false); });
    l->addWidget(close);
    connect(tSptm, &QLineEdit::returnPressed, this, &DocFrameForm::tSptmKeyDown);
    panel->adjustSize();
    return panel;
}

// The single way to show or hide the panel: it keeps the toggle action's text in step with the
// state and moves the cursor to the barcode box when the panel appears. Calling setVisible on the
// panel directly would leave the text wrong.
void DocFrameForm::setBarcodePanelVisible(bool on)
{
    RzPanel_Tm->setVisible(on);
    placeBarcodePanel();
    actTogglePanel->setText(on ? QStringLiteral("隐藏条码输入面板(&Z)") : QStringLiteral("显示条码输入面板(&Z)"));
    if (on)
        tSptm->setFocus();
}

void DocFrameForm::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    // Once the layout has placed the grid.
    QTimer::singleShot(0, this, &DocFrameForm::placeBarcodePanel);
}

void DocFrameForm::placeBarcodePanel()
{
    // A resize can arrive before buildEntryTab has made the panel, as the constructor itself
    // resizes the window.
    if (!RzPanel_Tm)
        return;
    // Bottom left of the lines grid, above its footer.
    const QRect g = gridLines->geometry();
    // The size is settled first, because the panel's height goes into the position. Panel and grid
    // have the same parent, so the grid's geometry can be used without mapping. With the grid's
    // bottom at 500, a panel 36 high and a font height of 16, the top lands at 500 - 36 - 16 - 24
    // = 424.
    RzPanel_Tm->adjustSize();
    RzPanel_Tm->move(g.left() + 16, g.bottom() - RzPanel_Tm->height() - gridLines->fontMetrics().height() - 24);
    // Lifts the panel above its sibling widgets; otherwise the grid could cover it.
    RzPanel_Tm->raise();
}

void DocFrameForm::buildPendingTab()
{
    cxTab2 = new QWidget(cxPage);
    auto* v = new QVBoxLayout(cxTab2);
    auto* filter = new QHBoxLayout;
    filter->addWidget(new QLabel(captions_.partyLabel.isEmpty() ? QString() : captions_.partyLabel, cxTab2));
    tGhsName = new QLineEdit(cxTab2);
    // A kind without a party hides the box but still has it, so btnSearch2Click can read its text,
    // which is then empty, without a special case.
    tGhsName->setVisible(kind_.party != PartyKind::None);
    filter->addWidget(tGhsName);
    filter->addWidget(new QLabel(QStringLiteral("日期排列："), cxTab2));
    comSort = new QComboBox(cxTab2);
    comSort->addItems({ QStringLiteral("顺序"), QStringLiteral("倒序") });
    filter->addWidget(comSort);
    filter->addWidget(new QLabel(QStringLiteral("请输入单据相关信息进行查询："), cxTab2));
    tchkKey = new QLineEdit(cxTab2);
    filter->addWidget(tchkKey, 1);
    btnSearch2 = new QPushButton(QStringLiteral("查询(F2)"), cxTab2);
    filter->addWidget(btnSearch2);
    v->addLayout(filter);

    auto* mid = new QHBoxLayout;
    cxGrid2View = new DataGrid(session_.db(), cxTab2);
    mid->addWidget(cxGrid2View, 1);
    auto* side = new QVBoxLayout;
    btn_ChaKan = new QPushButton(QStringLiteral("查看单据"), cxTab2);
    btn_Dele = new QPushButton(QStringLiteral("删除单据"), cxTab2);
    btn_Check = new QPushButton(QStringLiteral("审核全部"), cxTab2);
    btn_Date = new QPushButton(QStringLiteral("修改"), cxTab2);
    btn_Prin = new QPushButton(QStringLiteral("打印"), cxTab2);
    btn_Lxdy = new QPushButton(QStringLiteral("连续打印"), cxTab2);
    btn_Export = new QPushButton(QStringLiteral("导出"), cxTab2);
    btn_Exit = new QPushButton(QStringLiteral("退出"), cxTab2);
    for (QPushButton* b : { btn_ChaKan, btn_Dele, btn_Check, btn_Date, btn_Prin, btn_Lxdy, btn_Export, btn_Exit })
        side->addWidget(b);
    side->addSpacing(12);
    for (const QString& note : captions_.pendingNotes) {
        auto* l = new QLabel(note, cxTab2);
        l->setStyleSheet(QStringLiteral("color:#606060"));
        l->setWordWrap(true);
        side->addWidget(l);
    }
    side->addStretch();
    mid->addLayout(side);
    v->addLayout(mid, 3);

    auto* linesBar = new QHBoxLayout;
    linesBar->addWidget(new QLabel(captions_.partyLabel, cxTab2));
    lShPartyName = new QLabel(cxTab2);
    lShPartyName->setStyleSheet(QStringLiteral("color:#1f3f8f;font-weight:bold"));
    linesBar->addWidget(lShPartyName);
    linesBar->addStretch();
    btnAdd = new QPushButton(QStringLiteral("新增商品"), cxTab2);
    btnTab2Modi = new QPushButton(QStringLiteral("修改商品"), cxTab2);
    btnDele = new QPushButton(QStringLiteral("删除商品"), cxTab2);
    linkMx = new QPushButton(QStringLiteral("查看序列号"), cxTab2);
    linkMx->setFlat(true);
    linkMx->setStyleSheet(QStringLiteral("color:#1f3f8f;text-decoration:underline"));
    linesBar->addWidget(linkMx);
    linesBar->addWidget(btnAdd);
    linesBar->addWidget(btnTab2Modi);
    linesBar->addWidget(btnDele);
    v->addLayout(linesBar);
    cxGrid3View = new DataGrid(session_.db(), cxTab2);
    v->addWidget(cxGrid3View, 2);
    cxPage->addTab(cxTab2, captions_.pendingTab);

    connect(btnSearch2, &QPushButton::clicked, this, &DocFrameForm::btnSearch2Click);
    // activated comes from a choice by the user and not from setCurrentIndex, so filling or
    // presetting the box starts no search.
    connect(comSort, &QComboBox::activated, this, &DocFrameForm::btnSearch2Click);
    connect(tchkKey, &QLineEdit::returnPressed, this, &DocFrameForm::btnSearch2Click);
    connect(tGhsName, &QLineEdit::returnPressed, this, &DocFrameForm::btnSearch2Click);
    // Moving to another document refills the lines grid below, which holds the lines of the
    // current document alone.
    connect(cxGrid2View, &DataGrid::currentRowChanged, this, [this] { setShspList(); });
    connect(cxGrid2View, &DataGrid::activated, this, &DocFrameForm::btn_ChaKanClick);
    connect(cxGrid3View, &DataGrid::activated, this, &DocFrameForm::btnTab2ModiClick);
    connect(btn_Check, &QPushButton::clicked, this, &DocFrameForm::btn_CheckClick);
    connect(btn_ChaKan, &QPushButton::clicked, this, &DocFrameForm::btn_ChaKanClick);
    connect(btn_Dele, &QPushButton::clicked, this, &DocFrameForm::btn_DeleClick);
    connect(btn_Date, &QPushButton::clicked, this, &DocFrameForm::btn_DateClick);
    connect(btn_Prin, &QPushButton::clicked, this, &DocFrameForm::btn_PrinClick);
    connect(btn_Lxdy, &QPushButton::clicked, this, &DocFrameForm::btn_LxdyClick);
    connect(btn_Export, &QPushButton::clicked, this, &DocFrameForm::btn_ExportClick);
    connect(btn_Exit, &QPushButton::clicked, this, &DocFrameForm::reject);
    connect(btnAdd, &QPushButton::clicked, this, &DocFrameForm::btnAddClick);
    connect(btnTab2Modi, &QPushButton::clicked, this, &DocFrameForm::btnTab2ModiClick);
    connect(btnDele, &QPushButton::clicked, this, &DocFrameForm::btnDeleClick);
    connect(linkMx, &QPushButton::clicked, this, [this] { showSerials(cxGrid3View); });

    cxGrid2View->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(cxGrid2View->view(), &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        // The actions in this menu work on the current document, so an empty list shows no menu.
        if (cxGrid2View->rowCount() == 0)
            return;
        QMenu m;
        m.addAction(QStringLiteral("单据审核(&W)"), this, &DocFrameForm::approveSelectedClick)
            ->setEnabled(btn_Check->isEnabled());
        m.addAction(QStringLiteral("查看单据(&X)"), this, &DocFrameForm::btn_ChaKanClick);
        m.addAction(QStringLiteral("删除单据(&Y)"), this, &DocFrameForm::btn_DeleClick)
            ->setEnabled(btn_Dele->isEnabled());
        m.addAction(QStringLiteral("更改日期(&Z)"), this, &DocFrameForm::btn_DateClick)
            ->setEnabled(btn_Date->isEnabled());
        m.addAction(QStringLiteral("导出Excel表(&E)"), this, &DocFrameForm::btn_ExportClick);
        m.exec(cxGrid2View->view()->viewport()->mapToGlobal(p));
    });
    cxGrid3View->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(cxGrid3View->view(), &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        QMenu m;
        m.addAction(QStringLiteral("增加商品(&X)"), this, &DocFrameForm::btnAddClick)->setEnabled(btnAdd->isEnabled());
        m.addAction(QStringLiteral("修改商品(&Y)"), this, &DocFrameForm::btnTab2ModiClick)
            ->setEnabled(btnTab2Modi->isEnabled());
        m.addAction(QStringLiteral("删除商品 (&Z)"), this, &DocFrameForm::btnDeleClick)
            ->setEnabled(btnDele->isEnabled());
        m.exec(cxGrid3View->view()->viewport()->mapToGlobal(p));
    });
    // Works like the draft's hook, but a pending line belongs to a saved document, so its number
    // goes along and the document row is refreshed as well.
    cxGrid3View->setEditHook([this](int row, const QString& field, const QString& text) {
        const qint64 id = cxGrid3View->value(row, QStringLiteral("id")).toLongLong();
        const QString doc = pendingDjh();
        if (!service_->setPendingChange(doc, id, editKind(kind_.line, field), text)) {
            prompt_->warn(QStringLiteral("“%1”不是有效的数值！").arg(text));
            return false;
        }
        // The order matters: reload the documents, go back to the edited one, and only then refill
        // its lines, as setShspList takes the document from the current row. The line is located
        // last, once the new rows are in place.
        cxGrid2View->reload();
        cxGrid2View->locate(QStringLiteral("gl_djh"), doc);
        setShspList();
        cxGrid3View->locate(QStringLiteral("id"), id);
        return false;
    });
}

void DocFrameForm::buildQueryTab()
{
    cxTab3 = new QWidget(cxPage);
    auto* v = new QVBoxLayout(cxTab3);
    auto* filter = new QHBoxLayout;
    filter->addWidget(new QLabel(QStringLiteral("查询时间："), cxTab3));
    tdate11 = dateEdit(cxTab3);
    tdate12 = dateEdit(cxTab3);
    filter->addWidget(tdate11);
    filter->addWidget(new QLabel(QStringLiteral("至"), cxTab3));
    filter->addWidget(tdate12);
    btnMenu1 = new QToolButton(cxTab3);
    btnMenu1->setText(QStringLiteral("▼"));
    btnMenu1->setPopupMode(QToolButton::InstantPopup);
    // Choosing a preset fills both date boxes and searches at once, with no press of the search
    // button.
    auto* dates = datePresetMenu(btnMenu1, [this](const QDate& from, const QDate& to) {
        setDateRange(from, to);
        btnSearch1Click();
    });
    btnMenu1->setMenu(dates);
    filter->addWidget(btnMenu1);
    lKhName1 = new QLabel(captions_.partyLabel, cxTab3);
    filter->addWidget(lKhName1);
    tKhName1 = new QLineEdit(cxTab3);
    tKhName1->setVisible(kind_.party != PartyKind::None);
    filter->addWidget(tKhName1);
    lKey3 = new QLabel(QStringLiteral("单据编号或备注："), cxTab3);
    filter->addWidget(lKey3);
    tKey3 = new QLineEdit(cxTab3);
    filter->addWidget(tKey3, 1);
    btnSearch1 = new QPushButton(QStringLiteral("查询(F2)"), cxTab3);
    filter->addWidget(btnSearch1);
    v->addLayout(filter);
    queryFilterRow = filter;

    auto* views = new QHBoxLayout;
    rDjb = new QRadioButton(QStringLiteral("单据表"), cxTab3);
    rHzb = new QRadioButton(QStringLiteral("汇总表"), cxTab3);
    rMxb = new QRadioButton(QStringLiteral("明细表"), cxTab3);
    rDjb->setChecked(true);
    views->addWidget(rDjb);
    views->addWidget(rHzb);
    views->addWidget(rMxb);
    views->addStretch();
    queryButtons = new QHBoxLayout;
    btn_Chakan3 = new QPushButton(QStringLiteral("查看单据"), cxTab3);
    btn_Prin3 = new QPushButton(QStringLiteral("打印"), cxTab3);
    btn_Export3 = new QPushButton(QStringLiteral("导出"), cxTab3);
    btn_UnChk = new QPushButton(QStringLiteral("取消审核"), cxTab3);
    btn_UnChkAll = new QPushButton(QStringLiteral("全部取消"), cxTab3);
    btn_Exit3 = new QPushButton(QStringLiteral("退出"), cxTab3);
    // The exit button is left out of queryButtons and placed after it, so a button added to that
    // layout later still stands before the exit.
    for (QPushButton* b : { btn_Chakan3, btn_Prin3, btn_Export3, btn_UnChk, btn_UnChkAll })
        queryButtons->addWidget(b);
    views->addLayout(queryButtons);
    views->addWidget(btn_Exit3);
    v->addLayout(views);

    // All five grids share one column, and setQueryView shows those of one view: 31 above 32 for
    // documents, 33 above 34 for the summary, 5 alone for the detail. The stretch factors 3 and 2
    // add up to the 5 of the single grid, so the views fill the same height.
    cxGrid31View = new DataGrid(session_.db(), cxTab3);
    cxGrid32View = new DataGrid(session_.db(), cxTab3);
    cxGrid33View = new DataGrid(session_.db(), cxTab3);
    cxGrid34View = new DataGrid(session_.db(), cxTab3);
    cxGrid5View = new DataGrid(session_.db(), cxTab3);
    khmsg = new QLabel(cxTab3);
    v->addWidget(cxGrid31View, 3);
    v->addWidget(cxGrid33View, 3);
    v->addWidget(cxGrid5View, 5);
    auto* detailBar = new QHBoxLayout;
    detailBar->addWidget(khmsg, 1);
    linkMx3 = new QPushButton(QStringLiteral("查看序列号"), cxTab3);
    linkMx3->setFlat(true);
    linkMx3->setStyleSheet(QStringLiteral("color:#1f3f8f;text-decoration:underline"));
    detailBar->addWidget(linkMx3);
    v->addLayout(detailBar);
    v->addWidget(cxGrid32View, 2);
    v->addWidget(cxGrid34View, 2);
    cxPage->addTab(cxTab3, captions_.queryTab);

    connect(btnSearch1, &QPushButton::clicked, this, &DocFrameForm::btnSearch1Click);
    connect(tKey3, &QLineEdit::returnPressed, this, &DocFrameForm::btnSearch1Click);
    connect(tKhName1, &QLineEdit::returnPressed, this, &DocFrameForm::btnSearch1Click);
    connect(rDjb, &QRadioButton::clicked, this, [this] { setQueryView(View::Documents); });
    connect(rHzb, &QRadioButton::clicked, this, [this] { setQueryView(View::Summary); });
    connect(rMxb, &QRadioButton::clicked, this, [this] { setQueryView(View::Detail); });
    connect(cxGrid31View, &DataGrid::currentRowChanged, this, [this] { setDjDetailList(); });
    connect(cxGrid33View, &DataGrid::currentRowChanged, this, [this] { setGoodsList(); });
    connect(cxGrid31View, &DataGrid::activated, this, &DocFrameForm::btn_Chakan3Click);
    connect(cxGrid5View, &DataGrid::activated, this, &DocFrameForm::btn_Chakan3Click);
    connect(btn_Chakan3, &QPushButton::clicked, this, &DocFrameForm::btn_Chakan3Click);
    // The serials are looked up from a line, so the link uses the lower grid of the current view.
    // The detail view hides the link.
    connect(linkMx3, &QPushButton::clicked, this,
        [this] { showSerials(view() == View::Summary ? cxGrid34View : cxGrid32View); });
    connect(btn_Prin3, &QPushButton::clicked, this, &DocFrameForm::btn_Prin3Click);
    connect(btn_Export3, &QPushButton::clicked, this, &DocFrameForm::btn_Export3Click);
    connect(btn_UnChk, &QPushButton::clicked, this, &DocFrameForm::btn_UnChkClick);
    connect(btn_UnChkAll, &QPushButton::clicked, this, &DocFrameForm::btn_UnChkAllClick);
    connect(btn_Exit3, &QPushButton::clicked, this, &DocFrameForm::reject);
    cxGrid31View->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(cxGrid31View->view(), &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        QMenu m;
        m.addAction(QStringLiteral("查看单据(&Y)"), this, &DocFrameForm::btn_Chakan3Click);
        m.addAction(QStringLiteral("取消审核(&Z)"), this, &DocFrameForm::btn_UnChkClick)
            ->setEnabled(btn_UnChk->isEnabled());
        docViewMenu(m);
        m.exec(cxGrid31View->view()->viewport()->mapToGlobal(p));
    });
}

// Gives the grids their columns, which come from the methods of the kind. Needs the grids from
// buildFrame; the queries start later, from activation, a page change or a search.
void DocFrameForm::setupGrids()
{
    gridLines->setColumns(entryColumns());
    cxGrid2View->setColumns(pendingColumns());
    cxGrid3View->setColumns(pendingLineColumns());
    cxGrid31View->setColumns(docViewColumns());
    cxGrid32View->setColumns(ledgerColumns());
    cxGrid33View->setColumns(summaryColumns());
    cxGrid34View->setColumns(ledgerColumns());
    cxGrid5View->setColumns(detailColumns());
    btnImportCl->setVisible(hasKitMaterials());
    // rDjb was checked when the page was built, so the shown grids and view() agree. With the
    // entry page in front this sets visibility and texts and runs no search.
    setQueryView(View::Documents);
}

// ----------------------------------------------------------------- formats

CellFormat DocFrameForm::amountFormat() const
{
    // Read from the settings at the time of the call; a column keeps the format it got in
    // setupGrids until the columns are set again.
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

// Needs both the setting for tax and the price rights to allow it; isPriceColVisible combines the
// two. The discount test below works the same way with its own setting.
bool DocFrameForm::taxColumnsVisible() const
{
    return isPriceColVisible(
        session_.settings.text(QStringLiteral("cs_hs")), QStringLiteral("cj"), session_.settings.priceRights());
}

bool DocFrameForm::discountColumnsVisible() const
{
    return isPriceColVisible(
        session_.settings.text(QStringLiteral("cs_jhzk")), QStringLiteral("cj"), session_.settings.priceRights());
}

bool DocFrameForm::colourVisible() const
{
    return session_.settings.cs_cs026();
}

// -------------------------------------------------------------- activation

void DocFrameForm::FormActivate()
{
    btnOK->setEnabled(true);
    // activateSkip_ is a one-time mark: "1" makes the next activation return early and sets it
    // back to "0". printDraft sets it around printing, so that the window becoming active again
    // does not throw the draft off the screen and start a new one.
    if (activateSkip_ == QLatin1String("1")) {
        activateSkip_ = QStringLiteral("0");
        return;
    }
    // The query page opens on the current month up to today: on 2026-12-14 it shows 2026-12-01 to
    // 2026-12-14.
    setDateRange(QDate(QDate::currentDate().year(), QDate::currentDate().month(), 1), QDate::currentDate());
    tsn2->clear();
    tKey3->clear();
    lKey3->setText(QStringLiteral("单据编号或备注："));
    session_.dlg.djContext = kind_.context;
    cxPage->setCurrentIndex(0);
    // This sets the date in each full activation; initTab does so again only when cs_djrq is 0, so
    // otherwise a new draft within the same activation keeps the date of the one before.
    dateGuard_ = true;
    dateCg->setDate(QDate::currentDate());
    dateGuard_ = false;
    lastDjDate_ = today();
    fillCombo(comUser, setUserList(session_, QStringLiteral("u_cg")), 0);
    // With warehouse binding on, a user outside the admin role gets the warehouses whose ck_asn
    // contains the user's a_sn: for a_sn "A01" the bound pattern is "%A01%". The others get the
    // full list.
    ComboList warehouses = (session_.settings.warehouseBinding() && !session_.isAdminRole())
        ? setComListWhere(session_, QStringLiteral("qmv_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"),
            QStringLiteral("id"), QStringLiteral("where ck_asn like ?"), {},
            { QStringLiteral("%") + session_.login.a_sn + QStringLiteral("%") })
        : setComList(session_, QStringLiteral("qmv_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"),
            QStringLiteral("id"));
    fillCombo(comCk, warehouses);
    fillKindLists();
    // The lists must be filled before this, since initTab picks the default warehouse from comCk.
    // The rights come last because they override the enabled states set on the way.
    initTab();
    applyRights();
}

void DocFrameForm::applyRights()
{
    const QString m = kind_.rightModule;
    // Position 0 in the kind means that no right is asked for, so the action is open to every
    // user; other positions are looked up in the kind's module.
    auto right = [&](int pos) { return pos == 0 || hasRight(session_, m, pos); };
    const bool entry = right(kind_.rightEntry);
    for (QWidget* w : { static_cast<QWidget*>(btnAddOld), static_cast<QWidget*>(btnAddNew),
             static_cast<QWidget*>(btnModi), static_cast<QWidget*>(btnDel), static_cast<QWidget*>(btnPrin),
             static_cast<QWidget*>(btnImportCl), static_cast<QWidget*>(btnImportExport) })
        w->setEnabled(entry);
    // A new product needs its own right besides the entry right. The button is hidden and not just
    // greyed, and extraKey tests that visibility before F9 opens the dialog.
    btnAddNew->setVisible(hasRight(session_, QStringLiteral("qtcz"), 1) && entry);
    btn_Check->setEnabled(right(kind_.rightApprove));
    btn_UnChk->setEnabled(right(kind_.rightUnapprove));
    // Cancelling all follows the same right as cancelling one, which is why btn_UnChkAllClick can
    // test btn_UnChk.
    btn_UnChkAll->setEnabled(btn_UnChk->isEnabled());
    btn_Dele->setEnabled(right(kind_.rightDelete));
    btn_Date->setEnabled(session_.settings.canModiDjRq);
    const bool cost = session_.settings.canSeeCbj;
    btn_Prin->setEnabled(cost);
    btn_Prin3->setEnabled(cost);
    btn_Lxdy->setEnabled(cost);
    applyKindRights();
    // Comes after applyKindRights, which may still change btnAddOld: scanning adds lines, so the
    // panel appears only when adding is allowed.
    setBarcodePanelVisible(btnAddOld->isEnabled());
    actTogglePanel->setEnabled(btnAddOld->isEnabled());
}

// Starts an empty entry page with a number of its own. Runs on activation and again after a
// successful save, so it must reset what the last document left in the header.
void DocFrameForm::initTab()
{
    btnOK->setEnabled(true);
    if (activateSkip_ == QLatin1String("1")) {
        activateSkip_ = QStringLiteral("0");
        return;
    }
    tsn2->clear();
    LSN2->setVisible(session_.settings.cs_ysdh());
    tsn2->setVisible(session_.settings.cs_ysdh());
    session_.dlg.djContext = kind_.context;
    cxPage->setCurrentIndex(0);
    tnote->clear();
    resetEntryHeader();
    if (session_.settings.cs_djrq() == 0) {
        dateGuard_ = true;
        dateCg->setDate(QDate::currentDate());
        dateGuard_ = false;
    }
    // The number is drawn for the document date, so the date box must be settled before this line.
    // lastDjDate_ then records that date as the one the number belongs to.
    jsn->setText(service_->newNumber(docDate()));
    session_.dlg.callerMode.clear();
    session_.dlg.openMode.clear();
    lastDjDate_ = docDate();
    openGridViewData(djh());
    updateBottomJe();
    const QString def = getDefaultCkName(session_);
    // Falls back in steps: the default warehouse if the list has it, else the first entry, else -1
    // for an empty list. A user bound to certain warehouses may well not have the default in the
    // list.
    const int i = comCk->findText(def);
    comCk->setCurrentIndex(i >= 0 ? i : (comCk->count() > 0 ? 0 : -1));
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

// Gathers the header as it stands on the screen at the moment of the call. Codes are taken from
// the combo boxes' current entries, and the names go along as text for use beside them.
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
    return in;
}

// --------------------------------------------------------------- entry tab

void DocFrameForm::openGridViewData(const QString& number)
{
    const SqlQuery q = service_->draftLinesQuery(number);
    gridLines->setQuery(q.sql, q.params);
}

// Called after each reload of the draft's lines, because the state of the buttons depends on the
// grid's row count.
void DocFrameForm::updateBottomJe()
{
    setButtons();
}

void DocFrameForm::setButtons()
{
    const bool lines = gridLines->rowCount() > 0;
    btnModi->setVisible(lines);
    btnDel->setVisible(lines);
    btnPrin->setVisible(lines && !session_.settings.cs_bcqdy());
    // The warehouse can be changed only while the draft has no lines, so lines entered for one
    // warehouse do not end up under another.
    comCk->setEnabled(!lines);
}

// Moves the draft to the newly chosen date. lastDjDate_ holds the last accepted date and serves
// both to undo a refused one and to spot a change that is none.
void DocFrameForm::dateCgChange()
{
    const QString d = docDate();
    if (!DocumentService::confirmFutureDate(*prompt_, d, today())) {
        // The refused date is replaced by the last accepted one; the guard keeps this setDate from
        // entering the method again.
        dateGuard_ = true;
        dateCg->setDate(QDate::fromString(lastDjDate_, kDateFormat));
        dateGuard_ = false;
        return;
    }
    if (d == lastDjDate_)
        return;
    lastDjDate_ = d;
    // The service may answer with another number for the new date, so the label is updated first
    // and the grid is then queried by it.
    jsn->setText(service_->changeDate(djh(), d));
    openGridViewData(djh());
}

// Collects what an added line needs to know about its document. For a pending document this comes
// from the current row of the pending list, for a draft from the header controls.
PickerTarget DocFrameForm::pickerTarget(bool pending) const
{
    PickerTarget t;
    t.pending = pending;
    if (pending) {
        t.djh = pendingDjh();
        t.warehouse = pendingWarehouse();
        t.party = pendingParty();
        // Keeps the date part of a column that may carry a time: "2026-12-14 00:00:00" becomes
        // "2026-12-14".
        t.date = cxGrid2View->currentText(kind_.dateCol).left(10);
    } else {
        t.djh = djh();
        t.date = docDate();
        t.warehouse = warehouseCode();
        t.party = headerInput().party;
    }
    return t;
}

void DocFrameForm::openPicker(bool pending)
{
    DocPickerDialog* p = picker();
    // Taken before the dialog runs, so that the pending branch can find the same document again
    // after the reload.
    const PickerTarget t = pickerTarget(pending);
    p->setTarget(t);
    p->exec();
    const QString n = p->confirmedNumber();
    if (pending) {
        const QString doc = t.djh;
        cxGrid2View->reload();
        cxGrid2View->locate(QStringLiteral("gl_djh"), doc);
        setShspList();
    } else {
        // A number is confirmed when the picker has settled on one for the draft; an empty answer
        // leaves the label as it is. The grid is read again either way.
        if (!n.isEmpty())
            jsn->setText(n);
        openGridViewData(djh());
        comUser->setFocus();
    }
}

void DocFrameForm::btnAddOldClick()
{
    // F2 and the context menu call this directly, so the button's state has to be tested here as
    // well.
    if (!btnAddOld->isEnabled())
        return;
    if (comCk->count() == 0) {
        prompt_->warn(QStringLiteral("请添加仓库信息！"));
        return;
    }
    openPicker(false);
    updateBottomJe();
}

void DocFrameForm::btnAddNewClick()
{
    // The product dialog answers through seleSn. Clearing it first means that an empty value
    // afterwards stands for no new product, and clearing it again keeps the code from reaching the
    // next dialog.
    session_.dlg.seleSn.clear();
    openShared(QStringLiteral("TF_Spxxgl_Add"));
    const QString goods = session_.dlg.seleSn;
    session_.dlg.seleSn.clear();
    if (!goods.isEmpty()) {
        // The id is 0 because no line exists yet; the editor gets the product code in its place,
        // along with the draft's number, date, warehouse and party.
        LineEditorTarget t { LineEditMode::New, goods, 0, djh(), docDate(), warehouseCode(), headerInput().party };
        session_.dlg.openMode = kind_.context + QStringLiteral("_new");
        openLineEditor(t);
        session_.dlg.openMode.clear();
    }
    openGridViewData(djh());
    updateBottomJe();
}

void DocFrameForm::btnModiClick()
{
    if (gridLines->rowCount() == 0)
        return;
    // Kept for locating the line after the reload. The editor runs in between and the grid is
    // filled anew, so the current row cannot be relied on.
    const qint64 id = gridLines->currentValue(QStringLiteral("id")).toLongLong();
    LineEditorTarget t { LineEditMode::Draft, gridLines->currentText(QStringLiteral("g_sn")), id, djh(), docDate(),
        warehouseCode(), headerInput().party };
    // The editor learns its caller from openMode and the product from seleSn. Both are cleared
    // straight after it closes, as other dialogs read the same fields.
    session_.dlg.openMode = kind_.context;
    session_.dlg.seleSn = t.goods;
    openLineEditor(t);
    session_.dlg.openMode.clear();
    session_.dlg.seleSn.clear();
    openGridViewData(djh());
    gridLines->locate(QStringLiteral("id"), id);
    updateBottomJe();
}

void DocFrameForm::btnDelClick()
{
    if (gridLines->rowCount() == 0)
        return;
    if (service_->deleteDraftLine(*prompt_, gridLines->currentValue(QStringLiteral("id")).toLongLong())) {
        openGridViewData(djh());
        updateBottomJe();
    }
}

void DocFrameForm::tSptmKeyDown()
{
    // The box shows the part of the scan that is looked up.
    const QString& stop = kind_.barcodeStop;
    // Cuts the scan at the first stop text: if that were "#", a scan of "6901#25" would leave
    // "6901". An empty stop text keeps the scan whole.
    if (!stop.isEmpty() && tSptm->text().contains(stop))
        tSptm->setText(tSptm->text().section(stop, 0, 0));
    DocumentService::ScanOptions o;
    o.noDuplicates = actNoDupScan->isChecked();
    const DocumentService::ScanResult r
        = service_->scanBarcode(*prompt_, djh(), docDate(), tSptm->text(), warehouseCode(), o);
    // Clearing and adding are separate answers of the service, so the box can be emptied for the
    // next scan even when no line was added, or keep its text for correction.
    if (r.clearBox)
        tSptm->clear();
    if (!r.added)
        return;
    // The service says which number the line was added to, so the label must follow before the
    // grid is queried.
    jsn->setText(r.djh);
    openGridViewData(djh());
    // Makes the scanned line current, which btnModiClick below depends on: it opens the editor for
    // the current row.
    gridLines->locate(QStringLiteral("id"), r.lineId);
    updateBottomJe();
    if (actEditAfterScan->isChecked())
        btnModiClick();
    // Gives the cursor back after the editor, so that the next scan goes into the box.
    tSptm->setFocus();
}

void DocFrameForm::btnImportClClick()
{
    session_.dlg.callerMode.clear();
    session_.dlg.openMode = kitPickerMode();
    // Created once and kept, so its choice stays readable after it closes.
    if (!kitPicker_)
        kitPicker_ = new TF_Spxs_Clsele(session_, this);
    TF_Spxs_Clsele* kept = kitPicker_;
    kept->exec();
    session_.dlg.openMode.clear();
    // The dialog reports acceptance by setting callerMode to "ok". It was cleared before the call,
    // so an older "ok" cannot be taken for an answer.
    if (session_.dlg.callerMode != QLatin1String("ok"))
        return;
    session_.dlg.callerMode.clear();
    const QString product = kept->gsn->text();
    const QString kits = kept->tsl->text();
    jsn->setText(service_->addKit(djh(), docDate(), product, kits.toDouble()));
    tnote->setText(kitRemark(kept->gname->text(), kits));
    openGridViewData(djh());
    updateBottomJe();
}

// Opens a registered dialog by name and waits for it. False means that no form has that name, not
// that the user cancelled; the dialog's result comes back through session_.dlg or the window's own
// controls. The unique_ptr deletes the dialog on return, although it also has this window as
// parent.
bool DocFrameForm::openShared(const QString& formName)
{
    std::unique_ptr<QDialog> d(FormRegistry::instance().create(formName, session_, this));
    if (!d)
        return false;
    d->exec();
    return true;
}

void DocFrameForm::btnUserClick()
{
    // The handler dialog refills this window's comUser itself.
    session_.dlg.callerForm = captions_.callerForm;
    openShared(QStringLiteral("TF_User2"));
    session_.dlg.callerForm.clear();
}

void DocFrameForm::btnDjbzClick()
{
    // The remark presets write the chosen text into this window's tnote.
    session_.dlg.callerForm = captions_.callerForm;
    openShared(QStringLiteral("TF_Djbz"));
    session_.dlg.callerForm.clear();
}

void DocFrameForm::importLines()
{
    // False here means that the import form is not registered. A cancelled import counts as
    // opened, and the reload then does no harm.
    if (!openShared(captions_.importForm)) {
        prompt_->info(QStringLiteral("此功能尚未提供"));
        return;
    }
    openGridViewData(djh());
    updateBottomJe();
}

void DocFrameForm::exportLines()
{
    exportGridDialog(*gridLines, *prompt_, this, WorkbookKinds::XlsOnly);
}

// Turns an exception from finding or reading the template into a warning and false, so callers can
// stop before they bind data to it.
bool DocFrameForm::loadTemplate(Report& report, const QString& file)
{
    try {
        report.loadFromFile(reportTemplatePath(session_.programDir(), file));
        return true;
    } catch (const std::exception& e) {
        prompt_->warn(QString::fromUtf8(e.what()));
        return false;
    }
}

// The one place where a report is shown. A set previewHook receives the report in place of the
// preview window, and printDraft then skips the printer dialog too.
void DocFrameForm::showReport(Report& report)
{
    if (previewHook)
        previewHook(report);
    else
        report.preview(this);
}

void DocFrameForm::printDraft(bool preview)
{
    if (gridLines->rowCount() == 0)
        return;
    if (!preview) {
        QPrinter printer;
        QPrintDialog dlg(&printer, this);
        if (!previewHook && dlg.exec() != QDialog::Accepted)
            return;
        activateSkip_ = QStringLiteral("1");
    }
    if (!chooseTemplate())
        return;
    report_ = std::make_unique<Report>();
    if (!loadTemplate(*report_, kind_.documentTemplate(session_)))
        return;
    // The report reads its lines from the database by number instead of from the grid, so column
    // filters or formats on the screen do not affect the printed document.
    const SqlQuery q = getPrinSpSql(session_, djh(), kind_.code);
    report_->setDataSet(Report::kLineDataSet, session_.db().rows(q.sql, q.params));
    report_->applyVariables(draftVariables());
    if (preview || previewHook)
        showReport(*report_);
    else
        report_->print(this, false);
    activateSkip_ = QStringLiteral("0");
    setButtons();
}

// Shows a saved document from the pending or query page. An empty number, as from a list without a
// current row, or a refused template choice ends it without a message.
void DocFrameForm::previewSaved(const QString& number)
{
    if (number.isEmpty() || !chooseTemplate())
        return;
    // Held in a member, so the report stays alive after this method returns, until the next one
    // replaces it.
    report_ = std::make_unique<Report>();
    try {
        bindSaved(*report_, number);
    } catch (const std::exception& e) {
        prompt_->warn(QString::fromUtf8(e.what()));
        return;
    }
    showReport(*report_);
}

void DocFrameForm::btnOKClick()
{
    if (!btnOK->isEnabled())
        return;
    // Off while the save runs; the next draft turns it on again.
    btnOK->setEnabled(false);
    const DocumentService::SaveResult r = service_->save(*prompt_, headerInput());
    btnOK->setEnabled(true);
    // After a failed or refused save the draft stays on the screen with its number and lines,
    // ready for another try.
    if (!r.saved)
        return;
    // Must be "0" here: with "1" left from printing, initTab would return early and the saved
    // document would stay on the page as if it were a draft.
    activateSkip_ = QStringLiteral("0");
    initTab();
}

// Decides whether the window may close, for the exit buttons, Esc and the title bar alike. A draft
// without lines closes without a question, and Cancel keeps the window open.
bool DocFrameForm::confirmClose()
{
    if (gridLines->rowCount() == 0)
        return true;
    switch (prompt_->askYesNoCancel(DocumentService::kAskSaveOnClose)) {
    case Prompt::Answer::Yes:
        btnOKClick();
        return true;
    case Prompt::Answer::No:
        service_->discardDraft(djh());
        // The reload drops the discarded lines from the grid. QDialog::closeEvent calls reject for
        // a visible dialog, so this method runs again on that path; with the grid empty it does
        // not ask a second time.
        openGridViewData(djh());
        return true;
    case Prompt::Answer::Cancel:
        break;
    }
    return false;
}

void DocFrameForm::reject()
{
    if (!confirmClose())
        return;
    QDialog::reject();
}

void DocFrameForm::closeEvent(QCloseEvent* e)
{
    // An ignored event is what keeps the window open when it is closed from the title bar.
    if (!confirmClose()) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

// F2 has a meaning on each page: adding a product on entry, searching on the other two. True tells
// the caller that the key is used up.
bool DocFrameForm::extraKey(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_F2:
        if (cxPage->currentIndex() == 0)
            btnAddOldClick();
        else if (cxPage->currentIndex() == 1)
            btnSearch2Click();
        else
            btnSearch1Click();
        return true;
    case Qt::Key_F9:
        // The handler for a new product tests no rights itself, so the key tests here what the
        // button shows. F9 counts as used even when nothing is opened.
        if (cxPage->currentIndex() == 0 && btnAddOld->isEnabled() && btnAddNew->isVisible())
            btnAddNewClick();
        return true;
    default:
        return false;
    }
}

// ------------------------------------------------------------- pending tab

void DocFrameForm::btnSearch2Click()
{
    PendingFilter f;
    f.party = tGhsName->text();
    f.key = tchkKey->text();
    f.descending = comSort->currentIndex() == 1;
    const SqlQuery q = service_->pendingQuery(f);
    cxGrid2View->setQuery(q.sql, q.params);
    if (cxGrid2View->rowCount() > 0)
        cxGrid2View->setCurrentRow(0);
    // Also called when the search found nothing, where no current row can trigger it; it then
    // empties the lines grid and switches its buttons off.
    setShspList();
    // The focus moves only while this page is in front, so a refresh run from elsewhere does not
    // take the cursor away.
    if (cxPage->currentIndex() == 1)
        cxGrid2View->view()->setFocus();
}

// Empty when the list has no rows; callers take that as the sign that there is no current
// document.
QString DocFrameForm::pendingDjh() const
{
    return cxGrid2View->rowCount() > 0 ? cxGrid2View->currentText(QStringLiteral("gl_djh")) : QString();
}

QString DocFrameForm::pendingParty() const
{
    const QString col = partyTable(kind_.party).code;
    return col.isEmpty() ? QString() : cxGrid2View->currentText(col);
}

QString DocFrameForm::pendingWarehouse() const
{
    return cxGrid2View->currentText(kind_.warehouseCol);
}

// Refills the lower grid for the current pending document and sets its buttons to match. Must run
// after each change of the current row or reload of the list, as the lines do not follow by
// themselves.
void DocFrameForm::setShspList()
{
    lShPartyName->clear();
    const QString doc = pendingDjh();
    if (doc.isEmpty()) {
        // The condition is false for each row, so the grid becomes empty but still has a valid
        // statement with the columns of the line table.
        cxGrid3View->setQuery(QStringLiteral("select * from %1 where 1>2").arg(kind_.lineTable));
        btnAdd->setEnabled(false);
        btnTab2Modi->setEnabled(false);
        btnDele->setEnabled(false);
        return;
    }
    const PartyTable p = partyTable(kind_.party);
    if (!p.name.isEmpty())
        lShPartyName->setText(cxGrid2View->currentText(p.name));
    const SqlQuery q = service_->pendingLinesQuery(doc);
    cxGrid3View->setQuery(q.sql, q.params);
    btnAdd->setEnabled(kind_.rightPendingAdd == 0 || hasRight(session_, kind_.rightModule, kind_.rightPendingAdd));
    const bool lines = cxGrid3View->rowCount() > 0;
    btnTab2Modi->setEnabled(lines);
    // Lines may be deleted only by a user who may delete the document, which ties this button to
    // the right behind btn_Dele.
    btnDele->setEnabled(lines && btn_Dele->isEnabled());
}

// Lets the service work out the document's totals, then reads the list again to show them. The
// number is fetched first, since the reload may move the current row.
void DocFrameForm::updateCheckShdjYfje()
{
    const QString doc = pendingDjh();
    if (doc.isEmpty())
        return;
    service_->pendingTotals(doc);
    cxGrid2View->reload();
    cxGrid2View->locate(QStringLiteral("gl_djh"), doc);
}

void DocFrameForm::approveSelectedClick()
{
    if (cxGrid2View->rowCount() == 0)
        return;
    service_->approveSelected(*prompt_, pendingDjh());
    btnSearch2Click();
}

void DocFrameForm::btn_CheckClick()
{
    if (cxGrid2View->rowCount() == 0)
        return;
    // Two parallel lists: entry i of dates belongs to entry i of numbers, so both must be filled
    // in the same pass.
    QStringList numbers, dates;
    const Rows all = cxGrid2View->model()->allRows();
    for (int i = 0; i < all.size(); ++i) {
        numbers << all.text(i, QStringLiteral("gl_djh"));
        dates << all.text(i, kind_.dateCol);
    }
    service_->approveAll(*prompt_, numbers, dates);
    btnSearch2Click();
}

void DocFrameForm::btn_ChaKanClick()
{
    if (cxGrid2View->rowCount() == 0)
        return;
    previewSaved(pendingDjh());
}

void DocFrameForm::btn_DeleClick()
{
    if (cxGrid2View->rowCount() == 0 || !btn_Dele->isEnabled())
        return;
    service_->deletePending(*prompt_, pendingDjh());
    btnSearch2Click();
}

void DocFrameForm::btn_PrinClick()
{
    if (cxGrid2View->rowCount() == 0)
        return;
    report_ = std::make_unique<Report>();
    if (!loadTemplate(*report_, kind_.pendingTemplate))
        return;
    // Runs the grid's own statement again with its parameters, so the report lists the documents
    // that the grid's present query selects.
    const GridQuery& gq = cxGrid2View->model()->query();
    report_->setDataSet(Report::kLineDataSet, session_.db().rows(gq.statement(), gq.statementParams()));
    report_->applyVariables(companyVariables(session_.settings.company));
    showReport(*report_);
}

void DocFrameForm::btn_LxdyClick()
{
    if (cxGrid2View->rowCount() == 0)
        return;
    if (!prompt_->ask(QStringLiteral("您的操作将打印当前查询中的所有单据，\r\n\r\n将直接打印不做预览，确认打印吗?")))
        return;
    // Taken once before the loop, so the run covers the documents listed when the user agreed.
    const Rows all = cxGrid2View->model()->allRows();
    for (int i = 0; i < all.size(); ++i) {
        try {
            // Each document gets a report of its own, so no data or variables carry over to the
            // next. The first failure stops the run with a warning; documents before it have been
            // sent to print by then.
            Report rep;
            bindSaved(rep, all.text(i, QStringLiteral("gl_djh")));
            rep.print(this, false);
        } catch (const std::exception& e) {
            prompt_->warn(QString::fromUtf8(e.what()));
            return;
        }
    }
}

void DocFrameForm::btn_ExportClick()
{
    exportGridDialog(*cxGrid2View, *prompt_, this);
}

void DocFrameForm::btn_DateClick()
{
    if (cxGrid2View->rowCount() == 0 || !btn_Date->isEnabled())
        return;
    const QString doc = pendingDjh();
    openDateChange(doc);
    btnSearch2Click();
    // A saved date change leaves the document's number, perhaps a new one, in dateChgDjh.
    const QString moved = session_.dlg.dateChgDjh.isEmpty() ? doc : session_.dlg.dateChgDjh;
    session_.dlg.dateChgDjh.clear();
    if (cxGrid2View->locate(QStringLiteral("gl_djh"), moved))
        setShspList();
    // Draws a number for the entry page's date again and shows the lines under it, since numbers
    // may have moved with the date change.
    jsn->setText(service_->newNumber(docDate()));
    openGridViewData(djh());
}

void DocFrameForm::btnAddClick()
{
    if (cxGrid2View->rowCount() == 0 || !btnAdd->isEnabled())
        return;
    // While the picker is open the shared context names the pending document's kind, and
    // afterwards it goes back to the draft's. Left in place, it would make the next entry action
    // work in the pending context.
    session_.dlg.djContext = kind_.pendingContext();
    openPicker(true);
    session_.dlg.djContext = kind_.context;
}

void DocFrameForm::btnTab2ModiClick()
{
    if (cxGrid3View->rowCount() == 0)
        return;
    // Line id and document number are both kept, as two grids are reloaded below: first the
    // document is found again, then its lines are filled, then the line is located.
    const qint64 id = cxGrid3View->currentValue(QStringLiteral("id")).toLongLong();
    const QString doc = pendingDjh();
    LineEditorTarget t { LineEditMode::PendingModi, cxGrid3View->currentText(QStringLiteral("g_sn")), id, doc,
        cxGrid2View->currentText(kind_.dateCol).left(10), pendingWarehouse(), pendingParty() };
    session_.dlg.openMode = kind_.context + QStringLiteral("_modish");
    session_.dlg.djContext = kind_.pendingContext();
    session_.dlg.seleSn = t.goods;
    openLineEditor(t);
    session_.dlg.djContext = kind_.context;
    session_.dlg.openMode.clear();
    session_.dlg.seleSn.clear();
    cxGrid2View->reload();
    cxGrid2View->locate(QStringLiteral("gl_djh"), doc);
    setShspList();
    cxGrid3View->locate(QStringLiteral("id"), id);
}

void DocFrameForm::btnDeleClick()
{
    if (cxGrid3View->rowCount() == 0 || !btnDele->isEnabled())
        return;
    const DocumentService::LineDeleted r = service_->deletePendingLine(
        *prompt_, pendingDjh(), cxGrid3View->currentValue(QStringLiteral("id")).toLongLong());
    // The list is searched again for any other result. That is needed because the deletion may
    // have changed more than the lines, and the search also refills the lower grid.
    if (r == DocumentService::LineDeleted::No)
        return;
    btnSearch2Click();
}

// Hands the current line's serial text over in callerMode and its product code in seleSn. Both
// fields serve other purposes elsewhere, so they are cleared as soon as the dialog closes.
void DocFrameForm::showSerials(DataGrid* grid)
{
    if (grid->rowCount() == 0)
        return;
    session_.dlg.callerMode = grid->currentText(QStringLiteral("g_xlh"));
    session_.dlg.seleSn = grid->currentText(QStringLiteral("g_sn"));
    openShared(QStringLiteral("TF_Ckxlh"));
    session_.dlg.callerMode.clear();
    session_.dlg.seleSn.clear();
}

// --------------------------------------------------------------- query tab

DocFrameForm::View DocFrameForm::view() const
{
    // The radio buttons are the only record of the current view; with neither of the first two
    // checked it is the document view.
    if (rHzb->isChecked())
        return View::Summary;
    if (rMxb->isChecked())
        return View::Detail;
    return View::Documents;
}

// Switches the visible grids and texts but not the radio buttons, so the matching button must be
// checked beforehand, or the search would run for another view than the one shown.
void DocFrameForm::setQueryView(View v)
{
    const bool docs = v == View::Documents, sum = v == View::Summary, det = v == View::Detail;
    cxGrid31View->setVisible(docs);
    cxGrid32View->setVisible(docs);
    cxGrid33View->setVisible(sum);
    cxGrid34View->setVisible(sum);
    cxGrid5View->setVisible(det);
    khmsg->setVisible(!det);
    linkMx3->setVisible(!det);
    lKey3->setText(docs ? QStringLiteral("单据编号或备注：") : QStringLiteral("商品名称或编码："));
    // Searches only when the query page is in front, so that building the window runs no query.
    // Changing to the page calls this method again and fills it.
    if (cxPage->currentIndex() == 2)
        btnSearch1Click();
}

void DocFrameForm::setDateRange(const QDate& from, const QDate& to)
{
    tdate11->setDate(from);
    tdate12->setDate(to);
}

QueryFilter DocFrameForm::queryFilter() const
{
    return { tdate11->date().toString(kDateFormat), tdate12->date().toString(kDateFormat), tKhName1->text(),
        tKey3->text() };
}

void DocFrameForm::btnSearch1Click()
{
    khmsg->clear();
    const QueryFilter f = queryFilter();
    switch (view()) {
    case View::Documents: {
        const SqlQuery q = service_->docViewQuery(f);
        // Column filters set on the last result would otherwise narrow the new one, so each new
        // document search starts without them.
        cxGrid31View->model()->query().clearColumnFilters();
        cxGrid31View->setQuery(q.sql, q.params);
        if (cxGrid31View->rowCount() > 0)
            cxGrid31View->setCurrentRow(0);
        // Run even after setCurrentRow, because an empty result has no row to announce and the
        // heading and lower grid must still be reset.
        setDjDetailList();
        cxGrid31View->view()->setFocus();
        break;
    }
    case View::Summary: {
        const SqlQuery q = service_->summaryQuery(f);
        cxGrid33View->setQuery(q.sql, q.params);
        if (cxGrid33View->rowCount() > 0)
            cxGrid33View->setCurrentRow(0);
        setGoodsList();
        cxGrid33View->view()->setFocus();
        break;
    }
    case View::Detail: {
        const SqlQuery q = service_->detailQuery(f);
        cxGrid5View->setQuery(q.sql, q.params);
        cxGrid5View->view()->setFocus();
        break;
    }
    }
}

void DocFrameForm::setDjDetailList()
{
    // Without rows the number is empty: the heading is blanked and the ledger is queried with the
    // empty number, which replaces the lines of the document shown before.
    const QString n = cxGrid31View->rowCount() > 0 ? cxGrid31View->currentText(QStringLiteral("gl_djh")) : QString();
    const PartyTable p = partyTable(kind_.party);
    khmsg->setText(n.isEmpty() ? QString()
                               : QStringLiteral("单据详细信息：") + n + QLatin1Char(' ')
                + (p.name.isEmpty() ? QString() : cxGrid31View->currentText(p.name)));
    const SqlQuery q = service_->docLedgerQuery(n);
    cxGrid32View->setQuery(q.sql, q.params);
}

void DocFrameForm::setGoodsList()
{
    const QString g = cxGrid33View->rowCount() > 0 ? cxGrid33View->currentText(QStringLiteral("g_sn")) : QString();
    khmsg->setText(g.isEmpty()
            ? QString()
            : QStringLiteral("单据详细信息：") + cxGrid33View->currentText(QStringLiteral("g_name")));
    // Takes the page's filter along, so the ledger of the product covers the same period as the
    // summary row above it.
    const SqlQuery q = service_->goodsLedgerQuery(g, queryFilter());
    cxGrid34View->setQuery(q.sql, q.params);
}

void DocFrameForm::btn_Chakan3Click()
{
    // A summary row is a product and has no document number, so that view takes the document from
    // the ledger line below. Printing and export use the upper grid instead.
    DataGrid* g = view() == View::Documents ? cxGrid31View : (view() == View::Summary ? cxGrid34View : cxGrid5View);
    if (g->rowCount() == 0)
        return;
    previewSaved(g->currentText(QStringLiteral("gl_djh")));
}

void DocFrameForm::btn_Prin3Click()
{
    DataGrid* g = view() == View::Documents ? cxGrid31View : (view() == View::Summary ? cxGrid33View : cxGrid5View);
    const QString file = view() == View::Documents
        ? kind_.docListTemplate
        : (view() == View::Summary ? kind_.summaryTemplate : kind_.detailTemplate);
    if (g->rowCount() == 0)
        return;
    report_ = std::make_unique<Report>();
    if (!loadTemplate(*report_, file))
        return;
    // The rows as the grid filters them.
    const GridQuery& gq = g->model()->query();
    report_->setDataSet(Report::kLineDataSet, session_.db().rows(gq.statement(), gq.statementParams()));
    ReportVariables vars = companyVariables(session_.settings.company);
    const QueryFilter f = queryFilter();
    vars.set(QStringLiteral("date1"), f.from);
    vars.set(QStringLiteral("date2"), f.to);
    if (view() == View::Documents)
        vars.set(
            QStringLiteral("bTitle"), captions_.partyLabel.left(captions_.partyLabel.size() - 1) + kind_.docListTitle);
    report_->applyVariables(vars);
    showReport(*report_);
}

void DocFrameForm::btn_Export3Click()
{
    DataGrid* g = view() == View::Documents ? cxGrid31View : (view() == View::Summary ? cxGrid33View : cxGrid5View);
    exportGridDialog(*g, *prompt_, this);
}

void DocFrameForm::btn_UnChkClick()
{
    if (!btn_UnChk->isEnabled())
        return;
    // The other views have no current document to cancel, so the user is sent to the document
    // view; a kind may bring its own wording for that.
    if (view() != View::Documents) {
        prompt_->warn(kind_.onlyDocViewUnapprove.isEmpty() ? DocumentService::kOnlyDocViewUnapprove
                                                           : kind_.onlyDocViewUnapprove);
        return;
    }
    if (cxGrid31View->rowCount() == 0)
        return;
    // The search is repeated only after a completed cancellation, so a refused one leaves the list
    // and its current row alone.
    if (service_->unapprove(*prompt_, cxGrid31View->currentText(QStringLiteral("gl_djh"))) == UnapproveResult::Done)
        btnSearch1Click();
}

void DocFrameForm::btn_UnChkAllClick()
{
    if (!btn_UnChk->isEnabled())
        return;
    if (view() != View::Documents) {
        prompt_->warn(DocumentService::kOnlyDocViewUnapproveAll);
        return;
    }
    if (cxGrid31View->rowCount() == 0)
        return;
    QStringList numbers;
    // The numbers are copied out first, since the documents leave the approved state while the
    // service works through them. The list is searched again at the end.
    const Rows all = cxGrid31View->model()->allRows();
    for (int i = 0; i < all.size(); ++i)
        numbers << all.text(i, QStringLiteral("gl_djh"));
    session_.dlg.callerMode = QStringLiteral("kcpd");
    service_->unapproveAll(*prompt_, numbers);
    session_.dlg.callerMode.clear();
    btnSearch1Click();
}

} // namespace kav
