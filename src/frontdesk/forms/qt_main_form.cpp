/*
 * The front desk's main window, where a configuration is put together, priced, previewed and
 * submitted. The sheet's rules and storage sit behind logic_; handlers that change its lines call
 * reloadLines to show the result. khSn_, customer_, session_.dlg.curKhSn and the text of tkh
 * describe one customer and are set together in newSheet, customerChosen and takeRecalledSheet.
 * FormActivate starts the first sheet, and submit starts the next one after a sheet is posted or
 * saved. Leaving goes through closeWindow, which asks first and then closes the logic.
 */
#include "frontdesk/forms/qt_main_form.h"

#include "core/db/db.h"
#include "core/lookups.h"
#include "core/number_format.h"
#include "core/product_info.h"
#include "core/prompt.h"
#include "core/rights.h"
#include "core/session.h"
#include "core/system_settings.h"
#include "docui/party_panel.h"
#include "frontdesk/bxsm.h"
#include "frontdesk/forms/bxsm_forms.h"
#include "frontdesk/forms/mbgl_forms.h"
#include "frontdesk/forms/pjxz_forms.h"
#include "frontdesk/forms/pz_grid.h"
#include "frontdesk/forms/qt_fukuan.h"
#include "frontdesk/forms/qtdjcx_form.h"
#include "masterdata/forms/list_print.h"
#include "masterdata/partners/forms/khgl_add.h"
#include "report/report.h"
#include "widgets/combo_fill.h"
#include "widgets/data_grid.h"
#include "widgets/grid_shown.h"
#include "widgets/form_registry.h"
#include "widgets/grid_export.h"
#include "widgets/report/report_designer.h"
#include "widgets/search_length.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace kav {

namespace {

QToolButton* topButton(const QString& name, const QString& text, const QString& hint, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    b->setToolTip(hint);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setMinimumSize(96, 40);
    b->setStyleSheet(QStringLiteral("QToolButton{font-weight:bold;font-size:11pt}"));
    return b;
}

} // namespace

TF_QtMainForm::TF_QtMainForm(Session& session, QWidget* parent, Prompt* prompt)
    : ModalDialog(session, parent, prompt)
    , logic_(session, *prompt_)
{
    setObjectName(QStringLiteral("TF_QtMainForm"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    // Must exist before the build calls: buildTopBar and buildStatusBar append their rows to
    // layout() themselves, and the order of the calls is the order of the rows from top to bottom.
    auto* lay = new QVBoxLayout(this);
    buildTopBar();
    auto* header = new QWidget(this);
    buildHeader(header);
    lay->addWidget(header);
    buildGrid();
    lay->addWidget(cxGrid1View, 1);
    buildMenus();
    buildStatusBar();
    PartyPanel::Options kh;
    kh.kind = PartyKind::Customer;
    kh.addCaption = QStringLiteral("新增");
    kh.withDelete = true;
    kh.list = { QtSheet::customerListSql(), {} }; // every enabled customer, by id
    kh.typeColumns = false;
    kh.codeColumn = false;
    kh.keyCaption = QStringLiteral("查找客户：");
    kh.searchCaption = QStringLiteral("查询");
    kh.modifyCaption = QStringLiteral("修改");
    kh.okCaption = QStringLiteral("确定");
    kh.exitCaption = QStringLiteral("退出");
    // Kept out of the layout: the panel is a child of the window that floats below the customer
    // box when showCustomerPanel opens it.
    RzPanelKh = new PartyPanel(session_, kh, this);
    connect(RzPanelKh, &PartyPanel::chosen, this, &TF_QtMainForm::customerChosen);
    // The dialog's result is not looked at, so the list is read again after a cancel too.
    connect(RzPanelKh, &PartyPanel::addRequested, this, [this] {
        TF_Khgl_Add d(session_, this, prompt_);
        d.exec();
        RzPanelKh->reload();
    });
    connect(RzPanelKh, &PartyPanel::modifyRequested, this, [this](const QString& code) {
        TF_Khgl_Modi d(session_, code, this, prompt_);
        d.exec();
        RzPanelKh->reloadOn(code);
    });
    connect(RzPanelKh, &PartyPanel::deleteRequested, this, &TF_QtMainForm::deleteCustomer);
    resize(1100, 680);
}

// Defined here, where TF_Fukuan is a complete type, as deleting it through fukuan_ needs.
TF_QtMainForm::~TF_QtMainForm() = default;

void TF_QtMainForm::buildTopBar()
{
    auto* bar = new QHBoxLayout;
    btn_Mb = topButton(QStringLiteral("btn_Mb"), QStringLiteral("配置模板"), QStringLiteral("快捷键F4"), this);
    btn_Djcx = topButton(QStringLiteral("btn_Djcx"), QStringLiteral("单据查询"), QStringLiteral("快捷键F5"), this);
    btn_Zhtj = topButton(QStringLiteral("btn_Zhtj"), QStringLiteral("装机提交"), QStringLiteral("快捷键F6"), this);
    btn_Bqjl = topButton(QStringLiteral("btn_Bqjl"), QStringLiteral("便签记录"), QStringLiteral("快捷键F7"), this);
    btn_Qtgn = topButton(QStringLiteral("btn_Qtgn"), QStringLiteral("其它功能"), QStringLiteral("快捷键F8"), this);
    btn_Exit = topButton(QStringLiteral("btn_Exit"), QStringLiteral("退出"), QStringLiteral("快捷键Esc"), this);
    for (QToolButton* b : { btn_Mb, btn_Djcx, btn_Zhtj, btn_Bqjl, btn_Qtgn, btn_Exit })
        bar->addWidget(b);
    bar->addStretch(1);
    // The cast relies on the constructor having given the window a QVBoxLayout; another layout
    // class there would break it here and in buildStatusBar.
    static_cast<QVBoxLayout*>(layout())->addLayout(bar);
    connect(btn_Mb, &QToolButton::clicked, this, &TF_QtMainForm::btn_MbClick);
    connect(btn_Djcx, &QToolButton::clicked, this, &TF_QtMainForm::btn_DjcxClick);
    connect(btn_Zhtj, &QToolButton::clicked, this, &TF_QtMainForm::btn_ZhtjClick);
    // The form is made by its registered name. A null from the registry makes the click do
    // nothing, and the unique_ptr deletes the dialog after exec() instead of leaving it to this
    // window until the end.
    connect(btn_Bqjl, &QToolButton::clicked, this, [this] {
        std::unique_ptr<QDialog> d(FormRegistry::instance().create(QStringLiteral("TF_Bqjl"), session_, this));
        if (d)
            d->exec();
    });
    // buildMenus creates the menu after this connect, which works because the lambda reads the
    // member only at the click. The menu opens 84 pixels below the button's top edge.
    connect(
        btn_Qtgn, &QToolButton::clicked, this, [this] { PopupMenu_Qtgn->popup(btn_Qtgn->mapToGlobal(QPoint(0, 84))); });
    connect(btn_Exit, &QToolButton::clicked, this, &TF_QtMainForm::closeWindow);
}

void TF_QtMainForm::buildHeader(QWidget* host)
{
    auto* g = new QGridLayout(host);
    gldjh = new QLabel(host);
    gldjh->setObjectName(QStringLiteral("gldjh"));
    gldjh->setStyleSheet(QStringLiteral("color:red;font-weight:bold"));
    comUser = new QComboBox(host);
    comCk = new QComboBox(host);
    comYhzh = new QComboBox(host);
    dateCg = new QDateTimeEdit(host);
    dateCg->setCalendarPopup(true);
    dateCg->setFixedWidth(140);
    // The customer's name finds the customer; the code is what is stored.
    tkh = lineEdit(32);
    holdSearch(tkh, 32);
    tkh->setToolTip(QStringLiteral("输入编号,名称,拼音简码,联系电话,联系地址进行查询"));
    btnSeleKh = new QToolButton(host);
    btnSeleKh->setText(QStringLiteral("…"));
    tnote = columnEdit(QStringLiteral("qmv_pzzc.pz_note"), 32);
    refuseSearchChars(tnote);
    auto* kh = new QHBoxLayout;
    kh->addWidget(tkh, 1);
    kh->addWidget(btnSeleKh);
    g->addWidget(label(QStringLiteral("装配编号：")), 0, 0);
    g->addWidget(gldjh, 0, 1);
    g->addWidget(label(QStringLiteral("装机顾问：")), 0, 2);
    g->addWidget(comUser, 0, 3);
    g->addWidget(label(QStringLiteral("仓        库：")), 0, 4);
    g->addWidget(comCk, 0, 5);
    g->addWidget(label(QStringLiteral("单据日期：")), 0, 6);
    g->addWidget(dateCg, 0, 7);
    g->addWidget(label(QStringLiteral("客户姓名：")), 1, 0);
    g->addLayout(kh, 1, 1);
    g->addWidget(label(QStringLiteral("付款方式：")), 1, 2);
    g->addWidget(comYhzh, 1, 3);
    g->addWidget(label(QStringLiteral("备注信息：")), 1, 4);
    g->addWidget(tnote, 1, 5, 1, 3);
    for (int c : { 1, 3, 5 })
        g->setColumnStretch(c, 1);
    connect(btnSeleKh, &QToolButton::clicked, this, &TF_QtMainForm::showCustomerPanel);
    // Any key released in the customer box shows the list, an arrow key too.
    showListOnKeyRelease(tkh, [this] { showCustomerPanel(); });
    connect(dateCg, &QDateTimeEdit::dateTimeChanged, this, &TF_QtMainForm::dateCgChange);
}

void TF_QtMainForm::buildGrid()
{
    cxGrid1View = new DataGrid(session_.db(), this);
    cxGrid1View->setObjectName(QStringLiteral("cxGrid1View"));
    // The look is filled by position: the text before the row count, 金额 not in red, a double-click
    // on 规格型号 choosing the part, and 金额 shown as money. Edits come back through editLine.
    setupConfigGrid(
        cxGrid1View, session_, { QStringLiteral("配件数："), false, true, true },
        [this](int row, const QString& field, const QString& text) { return editLine(row, field, text); },
        [this] { choosePartClick(); });
    // A price below the goods' average cost shows in red.
    cxGrid1View->setRedRows([](const GridRowView& r) {
        // A line without a cost is left uncoloured. The comparison is strict: against a cost of
        // 100 a price of 95 turns red, a price of 100 does not.
        return !r.raw(QStringLiteral("g_pjjj")).isNull()
            && r.number(QStringLiteral("pz_dj")) < r.number(QStringLiteral("g_pjjj"));
    });
    cxGrid1View->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(cxGrid1View->view(), &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        // An empty grid gets no menu. The position arrives in the viewport's coordinates, so it is
        // mapped from the viewport; mapping it from the view would shift the menu by the height of
        // the header.
        if (cxGrid1View->rowCount() > 0)
            barPopupMenu1->popup(cxGrid1View->view()->viewport()->mapToGlobal(pos));
    });
}

void TF_QtMainForm::buildMenus()
{
    barPopupMenu1 = new QMenu(this);
    // triggered carries a bool that these handlers do not take; connect drops it, so a member
    // without parameters fits directly.
    auto add = [this](QMenu* m, const QString& text, void (TF_QtMainForm::*handler)()) {
        connect(m->addAction(text), &QAction::triggered, this, handler);
    };
    add(barPopupMenu1, QStringLiteral("提交单据(&S)"), &TF_QtMainForm::btn_ZhtjClick);
    add(barPopupMenu1, QStringLiteral("保存配置单(不提交)(&T)"), &TF_QtMainForm::saveWithoutSubmitting);
    add(barPopupMenu1, QStringLiteral("预览配置单(&U)"), &TF_QtMainForm::previewClick);
    barPopupMenu1->addSeparator();
    add(barPopupMenu1, QStringLiteral("清空当前配件(&V)"), &TF_QtMainForm::clearLineClick);
    add(barPopupMenu1, QStringLiteral("清空整个单据(&W)"), &TF_QtMainForm::clearAllClick);
    barPopupMenu1->addSeparator();
    add(barPopupMenu1, QStringLiteral("编辑模板配件(&X)"), &TF_QtMainForm::editSlotsClick);
    barPopupMenu1->addSeparator();
    add(barPopupMenu1, QStringLiteral("导入模板(&Y)"), &TF_QtMainForm::btn_MbClick);
    add(barPopupMenu1, QStringLiteral("保存为模板(&Z)"), &TF_QtMainForm::btnRMbClick);
    add(barPopupMenu1, QStringLiteral("导出Excel表格(&E)"), &TF_QtMainForm::exportClick);

    PopupMenu_Qtgn = new QMenu(this);
    add(PopupMenu_Qtgn, QStringLiteral("保存配置单(不提交)(&U)"), &TF_QtMainForm::saveWithoutSubmitting);
    add(PopupMenu_Qtgn, QStringLiteral("预览配置单(&V)"), &TF_QtMainForm::previewClick);
    add(PopupMenu_Qtgn, QStringLiteral("导出Excel(&E)"), &TF_QtMainForm::exportClick);
    add(PopupMenu_Qtgn, QStringLiteral("保存为模板(&W)"), &TF_QtMainForm::btnRMbClick);
    PopupMenu_Qtgn->addSeparator();
    connect(PopupMenu_Qtgn->addAction(QStringLiteral("修改密码(&X)")), &QAction::triggered, this, [this] {
        std::unique_ptr<QDialog> d(FormRegistry::instance().create(QStringLiteral("TF_PwdModi"), session_, this));
        if (d)
            d->exec();
    });
    add(PopupMenu_Qtgn, QStringLiteral("编辑模板配件(&Y)"), &TF_QtMainForm::editSlotsClick);
    connect(PopupMenu_Qtgn->addAction(QStringLiteral("编辑配置打印模板(&Z)")), &QAction::triggered, this, [this] {
        // A template that cannot be loaded is reported in a prompt. An exception must not leave
        // the handler, since Qt does not support throwing through its signal delivery.
        try {
            const QString path = reportTemplatePath(session_.programDir(), QStringLiteral("pzmb.fr3"));
            Report report;
            report.loadFromFile(path);
            ReportDesigner d(report.reportTemplate(), path, this);
            d.exec();
        } catch (const std::exception& e) {
            prompt_->info(QString::fromStdString(e.what()));
        }
    });
}

void TF_QtMainForm::buildStatusBar()
{
    auto* bar = new QHBoxLayout;
    brandPane = new QLabel(productInfo().productBrand + QStringLiteral("软件"), this);
    brandPane->setObjectName(QStringLiteral("brandPane"));
    emptyPane = new QLabel(this);
    emptyPane->setObjectName(QStringLiteral("emptyPane"));
    clockPane = new QLabel(this);
    clockPane->setObjectName(QStringLiteral("clockPane"));
    auto tick
        = [this] { clockPane->setText(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))); };
    // Fills the clock at once; the timer's first tick comes only after a second.
    tick();
    auto* clock = new QTimer(this);
    connect(clock, &QTimer::timeout, this, tick);
    clock->start(1000);
    helpPane = new QLabel(this);
    helpPane->setObjectName(QStringLiteral("helpPane"));
    helpPane->setCursor(Qt::PointingHandCursor);
    // A QLabel has no clicked signal, so eventFilter watches this pane for the mouse release.
    helpPane->installEventFilter(this);
    for (QLabel* pane : { brandPane, emptyPane, clockPane, helpPane })
        pane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    bar->addWidget(brandPane);
    bar->addWidget(emptyPane, 1);
    bar->addWidget(clockPane);
    bar->addWidget(helpPane);
    static_cast<QVBoxLayout*>(layout())->addLayout(bar);
}

// Prepares the window and starts the first sheet. The settings are loaded before they decide the
// date format and, inside newSheet, how the advisers are listed.
void TF_QtMainForm::FormActivate()
{
    setFont(QFont(font().family(), session_.settings.formFontSize));
    setWindowState(windowState() | Qt::WindowMaximized);
    loadSystemSettings(session_);
    helpPane->setText(QStringLiteral("按F1键查看帮助文档  ") + productInfo().productSite
        + QStringLiteral("        专注完美 近乎苛求"));
    const QString company = session_.db().value(QStringLiteral("select c_jc from qmv_company limit 1"));
    setWindowTitle(productInfo().productBrand + QStringLiteral("电脑Qomiva管理系统  前台装机端 [") + company
        + QStringLiteral("] ") + productInfo().productVersion);
    dateCg->setDisplayFormat(
        session_.settings.cs_cs014() ? QStringLiteral("yyyy-MM-dd HH:mm:ss") : QStringLiteral("yyyy-MM-dd"));
    newSheet(true);
    // One right governs all three panel buttons: a user without it can still search for and choose
    // a customer, but not add, change or delete one.
    const bool canEdit = hasRight(session_, QStringLiteral("qtcz"), 3);
    RzPanelKh->btnAdd->setEnabled(canEdit);
    RzPanelKh->btnModi->setEnabled(canEdit);
    RzPanelKh->btnDel->setEnabled(canEdit);
}

// Resets the header to its defaults, has the logic start a sheet and shows that sheet's lines.
// `activation` is true for the window's first sheet and false for the one after a submit; it is
// only passed on to logic_.start.
void TF_QtMainForm::newSheet(bool activation)
{
    RzPanelKh->hide();
    {
        // Without the blocker, setting the date would run dateCgChange, which would ask for a
        // number and reload the lines before logic_.start has begun the new sheet.
        const QSignalBlocker block(dateCg);
        dateCg->setDateTime(QDateTime::currentDateTime());
    }
    tnote->clear();
    tkh->clear();
    RzPanelKh->tkey->clear();
    // The customer is settled before fillAdvisers runs, because the list of advisers is asked for
    // by khSn_.
    khSn_ = getDefaultKhSn(session_);
    customer_ = logic_.customerRow(khSn_);
    session_.dlg.curKhSn = khSn_;
    tkh->setText(getDefaultKhName(session_));
    gldjh->setText(logic_.start(activation));
    fillAdvisers();
    fillComboText(comCk, logic_.warehouses(), getDefaultCkName(session_), 0);
    fillCombo(comYhzh, logic_.accounts(), 0);
    RzPanelKh->reload();
    // Comes after logic_.start so that the grid reads the new sheet and not the previous one.
    reloadLines();
}

// Refills the advisers for the current customer. With cs_xsyh() at 1 the choice starts over on
// each refill; otherwise the adviser already shown is looked for again by name.
void TF_QtMainForm::fillAdvisers()
{
    if (session_.settings.cs_xsyh() == 1) {
        fillCombo(comUser, logic_.advisers(khSn_), 0);
        return;
    }
    // Read before the box is refilled, as the refill replaces the items the text belongs to.
    const QString shown = comUser->currentText();
    const ComboList items = logic_.advisers(khSn_);
    fillComboText(comUser, items, shown, shown.isEmpty() ? 0 : -1);
}

void TF_QtMainForm::reloadLines()
{
    const SqlQuery q = logic_.gridQuery();
    cxGrid1View->setQuery(q.sql, q.params);
}

// Gives 0 when the grid has no rows, which the callers take as "no line" and stop.
qint64 TF_QtMainForm::currentLine() const
{
    return cxGrid1View->rowCount() == 0 ? 0 : cxGrid1View->currentValue(QStringLiteral("id")).toLongLong();
}

// The grid's edit hook. It takes the id from the row being edited, not from the current row, and
// sends each editable field to its own step; any other field gets false.
bool TF_QtMainForm::editLine(int row, const QString& field, const QString& text)
{
    const qint64 id = cxGrid1View->value(row, QStringLiteral("id")).toLongLong();
    if (field == QLatin1String("pz_dj"))
        return logic_.enterPrice(id, currentComSn(comCk), text.toDouble());
    if (field == QLatin1String("pz_sl"))
        return logic_.enterQuantity(id, text.toDouble());
    if (field == QLatin1String("bx_mc")) {
        // Returns true even if the note list was left without a choice, since noteChosen has dealt
        // with that case itself.
        noteChosen(row, text);
        return true;
    }
    return false;
}

void TF_QtMainForm::noteChosen(int row, const QString& note)
{
    const qint64 id = cxGrid1View->value(row, QStringLiteral("id")).toLongLong();
    // True means the text settled the matter. Otherwise the note list opens for the same line, and
    // leaving it without accepting is reported to the logic.
    if (logic_.chooseNote(id, note))
        return;
    TF_Bxsm d(session_, id, this, prompt_);
    if (d.exec() != QDialog::Accepted)
        logic_.noteListLeft(id);
}

// The id is taken before the dialog opens, because rereading the lines can move the current row;
// locate then goes back to the line. The lines are read again after a cancel as well.
void TF_QtMainForm::choosePartClick()
{
    const qint64 id = currentLine();
    if (id == 0)
        return;
    TF_Pjxz d(session_, id, this, prompt_);
    d.exec();
    reloadLines();
    cxGrid1View->locate(QStringLiteral("id"), id);
}

void TF_QtMainForm::clearLineClick()
{
    const qint64 id = currentLine();
    if (id == 0)
        return;
    logic_.buffer().clearLine(id);
    reloadLines();
    cxGrid1View->locate(QStringLiteral("id"), id);
}

void TF_QtMainForm::clearAllClick()
{
    if (logic_.clearAll())
        reloadLines();
}

void TF_QtMainForm::showCustomerPanel()
{
    // The panel shows with the search it holds.
    RzPanelKh->showBelow(tkh, RzPanelKh->tkey->text());
    // The panel shares its parent with the header and the grid, so it has to be raised to lie
    // above them.
    RzPanelKh->raise();
    // The focus goes back to the customer box, so the user can type on while the list is open.
    tkh->setFocus();
}

// Takes over the panel's choice and updates the name, the code, the row and the session's current
// customer together, so that a submit does not mix two customers.
void TF_QtMainForm::customerChosen(const QString& code, const QString& name)
{
    tkh->setText(name);
    khSn_ = code;
    customer_ = logic_.customerRow(code);
    session_.dlg.curKhSn = code;
    RzPanelKh->hide();
    // Only with this setting does the list follow the customer; otherwise the adviser already
    // picked is left alone.
    if (session_.settings.cs_xsyh() == 1)
        fillAdvisers();
}

void TF_QtMainForm::deleteCustomer(const QString& code)
{
    // The customer as the panel shows it; deleted, or refused because
    // another PC changed or deleted it meanwhile, the list is read again.
    ShownRow shown = currentShown(*RzPanelKh->grid, QStringLiteral("qmv_khxx"), QtSheet::kCustomerColumns);
    // The panel's current row can belong to another customer than the one asked for; the row is
    // then read by code, so the wrong one is not deleted.
    if (shown.value(QStringLiteral("kh_sn")) != code)
        shown = logic_.customerRow(code);
    // rowState is asked only when nothing was deleted. If the row is still as shown, the list
    // stays as it is, with no new query.
    if (logic_.deleteCustomer(shown) || rowState(session_.db(), shown) != RowState::AsShown)
        RzPanelKh->reload();
}

// Shows the number the logic returns for the new date and reads the lines again. dateTimeChanged
// also fires when only the time changes, so this runs then too.
void TF_QtMainForm::dateCgChange()
{
    gldjh->setText(logic_.dateChanged(dateCg->date()));
    reloadLines();
}

// Collects the header as it stands on screen, for submitting and for the preview. The customer's
// code comes from khSn_ because typing in tkh alone changes the text without choosing anyone.
// Warehouse and adviser go as codes, the payment account as its shown text.
QtSheetHeader TF_QtMainForm::currentHeader() const
{
    return { logic_.number(), khSn_, tkh->text(), currentComSn(comCk), currentComSn(comUser), comYhzh->currentText(),
        dateCg->dateTime(), tnote->text(), customer_ };
}

void TF_QtMainForm::btn_ZhtjClick()
{
    submit(false);
}

void TF_QtMainForm::saveWithoutSubmitting()
{
    submit(true);
}

// Both ways of storing a sheet come through here and differ only in `saveOnly`, so saving without
// submitting passes the same check and the same settlement dialog.
void TF_QtMainForm::submit(bool saveOnly)
{
    // Taken once, so the header that passes the check is the very one that is stored.
    const QtSheetHeader h = currentHeader();
    if (!logic_.checkSubmit(h))
        return;
    if (!fukuan_)
        fukuan_ = std::make_unique<TF_Fukuan>(session_, this, prompt_);
    // The dialog may be left from an earlier try, so the total and the amounts are set anew each
    // time it opens.
    fukuan_->start(logic_.total());
    if (fukuan_->exec() != QDialog::Accepted)
        return;
    const QtSheet::Result r = logic_.submit(h, fukuan_->settlement(), saveOnly);
    // After a refusal the sheet stays open for another try: the number and lines are shown as the
    // logic now has them, and the header keeps what was entered.
    if (r.outcome == QtSheet::Outcome::Refused) {
        gldjh->setText(logic_.number());
        reloadLines();
        return;
    }
    // Only a posted sheet drops the dialog; a cancelled, refused or merely saved one leaves it for
    // the next submit.
    if (r.outcome == QtSheet::Outcome::Posted)
        fukuan_.reset();
    newSheet(false);
}

void TF_QtMainForm::btn_MbClick()
{
    TF_Mbgl d(session_, this, prompt_);
    if (d.exec() != QDialog::Accepted || d.chosen().isEmpty())
        return;
    logic_.importTemplate(d.chosenShown());
    reloadLines();
}

void TF_QtMainForm::btnRMbClick()
{
    TF_Mbgl_Add d(session_, this, prompt_);
    // The sheet's lines are stored through this step and not after exec(), so a failure in them
    // cannot leave a template with a header but no lines.
    d.setLinesStep([this](const QString& tmpl) { return logic_.saveAsTemplate(tmpl); });
    d.exec();
}

void TF_QtMainForm::editSlotsClick()
{
    // The dialog changes the slots of this sheet number as its arrows are used, so the lines are
    // read again whatever its result is.
    TF_Mbgl_Addpj d(session_, logic_.number(), this, prompt_);
    d.exec();
    reloadLines();
}

void TF_QtMainForm::btn_DjcxClick()
{
    TF_Qtdjcx d(session_, this, prompt_);
    d.exec();
}

// Puts a saved sheet back on screen. The logic adopts its number before the lines are read, so the
// grid shows that sheet; the name comes from the saved sheet while customer_ is read afresh by
// code.
void TF_QtMainForm::takeRecalledSheet(const SavedSheets::Recalled& r)
{
    logic_.adopt(r.djh);
    gldjh->setText(r.djh);
    khSn_ = r.khSn;
    customer_ = logic_.customerRow(r.khSn);
    session_.dlg.curKhSn = r.khSn;
    tkh->setText(r.khName);
    // findText gives -1 for a name the list does not hold, which leaves the box without a choice
    // instead of picking some other warehouse; the adviser below works the same way.
    comCk->setCurrentIndex(comCk->findText(r.ckName));
    comUser->setCurrentIndex(comUser->findText(r.uName));
    reloadLines();
}

void TF_QtMainForm::previewClick()
{
    if (cxGrid1View->rowCount() == 0)
        return;
    // Prints the header from the screen, so entries not yet saved appear in the preview.
    previewListReport(session_, *prompt_, this, QStringLiteral("pzmb.fr3"), logic_.printRows(),
        logic_.printVariables(currentHeader()));
}

void TF_QtMainForm::exportClick()
{
    exportGridDialog(*cxGrid1View, *prompt_, this, WorkbookKinds::XlsOnly);
}

// The one way out, used by the button and by closeEvent. After a no, nothing has been touched;
// after a yes, the logic is closed before the dialog ends.
void TF_QtMainForm::closeWindow()
{
    if (!prompt_->ask(QStringLiteral("是否要退出系统？")))
        return;
    logic_.close();
    // closing_ is true just while this reject() runs, so it marks a leave that has already been
    // confirmed.
    closing_ = true;
    reject();
    closing_ = false;
}

void TF_QtMainForm::closeEvent(QCloseEvent* e)
{
    // The event is ignored first because accepting it would close the window even after a no;
    // closeWindow ends the dialog itself.
    e->ignore();
    closeWindow();
}

bool TF_QtMainForm::eventFilter(QObject* watched, QEvent* e)
{
    // A release of any mouse button opens the site. Events of other objects go on to the base
    // class, which may have its own use for them.
    if (watched == helpPane && e->type() == QEvent::MouseButtonRelease) {
        QDesktopServices::openUrl(QUrl(productInfo().productSite));
        return true;
    }
    return ModalDialog::eventFilter(watched, e);
}

// The function keys here must match the tooltips of the top buttons. F5 opens the sheet query in
// this window, while the dialogs it opens use it to confirm. False hands the key back to the
// caller.
bool TF_QtMainForm::extraKey(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_F4:
        btn_MbClick();
        return true;
    case Qt::Key_F5:
        btn_DjcxClick();
        return true;
    case Qt::Key_F6:
        btn_ZhtjClick();
        return true;
    case Qt::Key_F7:
        // F7 and F8 click their buttons because their actions are lambdas connected there, with no
        // method to call.
        btn_Bqjl->click();
        return true;
    case Qt::Key_F8:
        btn_Qtgn->click();
        return true;
    default:
        return false;
    }
}

} // namespace kav
