/*
 * Shows what customers or suppliers owe over a period, as documents, as sums or as goods lines;
 * StatementKind supplies the captions, print templates and settle dialog. A search runs from
 * filter() through one of three PartyStatement queries into the grid that the radio buttons
 * select. The code of the chosen party is held in session_.dlg and not in the form, so it has to
 * be cleared at each activation. Opening, settling, recomputing and printing all start from the
 * view on screen, and the dialogs they open exchange values with the form through session_.dlg.
 */
#include "accounts/forms/party_statement_form.h"

#include "accounts/forms/accounts_print.h"
#include "accounts/forms/period_bar.h"
#include "accounts/forms/two_page_window.h"
#include "accounts/list_filters.h"
#include "core/number_format.h"
#include "core/session.h"
#include "core/text_helpers.h"
#include "docui/document_print.h"
#include "docui/party_panel.h"
#include "widgets/combo_fill.h"
#include "widgets/data_grid.h"
#include "widgets/form_registry.h"
#include "widgets/grid_export.h"
#include "widgets/gridmsg.h"
#include "widgets/search_length.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace kav {

namespace {

GridColumn col(const QString& field, const QString& caption, int width)
{
    return GridColumn(field, caption, width);
}

// `summed` chooses between a money column with a total and a balance column, used for figures that
// must not be added up, such as a unit price. The helpers take char pointers, so the UTF-8 texts
// are held in locals for the length of the call.
GridColumn money(const Session& s, const QString& field, const QString& caption, bool summed = true)
{
    const QByteArray f = field.toUtf8(), c = caption.toUtf8();
    return summed ? moneyColumn(s, f.constData(), c.constData()) : balanceColumn(s, f.constData(), c.constData());
}

} // namespace

// Builds the window once, without running a query; the first search comes from FormActivate. The
// grids must exist before layOutGrids(), which sets the columns of all three.
PartyStatementForm::PartyStatementForm(Session& session, const StatementKind& kind, QWidget* parent, Prompt* prompt)
    : ModalDialog(session, parent, prompt)
    , logic_(session, *prompt_, kind)
{
    setObjectName(kind.formName);
    setWindowTitle(kind.caption);
    bar = new PeriodBar(this, [this] { btnSearch1Click(); });
    tParty = new QLineEdit(this);
    refuseSearchChars(tParty);
    holdSearch(tParty, QStringList { QStringLiteral("qmv_khxx.kh_sn"), QStringLiteral("qmv_khxx.kh_name"), QStringLiteral("qmv_khxx.kh_jm"), QStringLiteral("qmv_ghsxx.ghs_sn"), QStringLiteral("qmv_ghsxx.ghs_name"), QStringLiteral("qmv_ghsxx.ghs_jm"), QStringLiteral("qmv_dept.de_sn"), QStringLiteral("qmv_dept.de_name") });
    btnGhsSele = new QToolButton(this);
    btnGhsSele->setText(QStringLiteral("…"));
    auto* partyBox = new QWidget(this);
    auto* pl = new QHBoxLayout(partyBox);
    pl->setContentsMargins(0, 0, 0, 0);
    pl->setSpacing(0);
    pl->addWidget(tParty, 1);
    pl->addWidget(btnGhsSele);
    comUser = new QComboBox(this);
    // Filled at each activation, after the bar was laid out: it follows its items.
    comUser->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    tKey = new QLineEdit(this);
    refuseSearchChars(tKey);
    holdSearch(tKey, QStringList { QStringLiteral("qmv_xjyh.gl_djh"), QStringLiteral("qmv_xjyh.xj_kmmc"), QStringLiteral("qmv_xjyh.xj_note"), QStringLiteral("qmv_xjyh.u_name"), QStringLiteral("qmv_xjyh.ghs_name"), QStringLiteral("qmv_goodslist.gl_djh"), QStringLiteral("qmv_goodslist.gl_djh2"), QStringLiteral("qmv_goodslist.g_sn"), QStringLiteral("qmv_goodslist.g_name"), QStringLiteral("qmv_goodslist.g_jm"), QStringLiteral("qmv_goodslist.gg_name"), QStringLiteral("qmv_goodslist.ghs_sn"), QStringLiteral("qmv_goodslist.ghs_name"), QStringLiteral("qmv_goodslist.gl_note"), QStringLiteral("qmv_goodslist.gl_bz"), QStringLiteral("qmv_goodslist.u_name"), QStringLiteral("qmv_goodslist.ck_name") });
    bar->addField(kind.partyCaption + QStringLiteral("："), partyBox, 1);
    bar->addField(QStringLiteral("经办人："), comUser);
    bar->addField(QStringLiteral("单据号/备注："), tKey, 1);

    rDjb = new QRadioButton(QStringLiteral("单据表"), this);
    rHzb = new QRadioButton(QStringLiteral("汇总表"), this);
    rMxb = new QRadioButton(QStringLiteral("明细表"), this);
    chkAll = new QCheckBox(kind.allParties, this);
    chkZero = new QCheckBox(kind.hideZeroCaption, this);
    // `clicked` comes from the user and not from setChecked(), so FormActivate and chooseView()
    // can set these buttons and boxes without starting extra searches.
    for (QRadioButton* r : { rDjb, rHzb, rMxb })
        connect(r, &QRadioButton::clicked, this, [this] { chooseView(); });
    for (QCheckBox* c : { chkAll, chkZero })
        connect(c, &QCheckBox::clicked, this, [this] { btnSearch1Click(); });

    btn_ChaKan = button(QStringLiteral("查看单据"), [this] { btn_ChaKanClick(); });
    btn_Cxjs = button(QStringLiteral("重新计算"), [this] { btn_CxjsClick(); });
    btn_Fukuan = button(kind.settleButton, [this] { btn_FukuanClick(); });
    btn_Prin = button(QStringLiteral("打印"), [this] { btn_PrinClick(); });
    btn_Export = button(QStringLiteral("导出"),
        [this] { exportGridDialog(*currentGrid(), *prompt_, this, WorkbookKinds::XlsOnly, EmptyGrid::Exported); });
    btn_Exit = button(QStringLiteral("退出"), [this] { reject(); });

    gridDoc = new DataGrid(session.db(), this);
    // Any balance other than 0 colours the row, a negative one as well.
    gridDoc->setRedRows([](const GridRowView& r) { return r.number(QStringLiteral("k_ljje")) != 0; });
    connect(gridDoc, &DataGrid::activated, this, [this](int) { btn_ChaKanClick(); });
    gridSum = new DataGrid(session.db(), this);
    gridSum->setRedRows([](const GridRowView& r) { return r.number(QStringLiteral("wfje")) != 0; });
    gridDetail = new DataGrid(session.db(), this);
    layOutGrids();

    views = new QStackedWidget(this);
    for (DataGrid* g : { gridDoc, gridSum, gridDetail })
        views->addWidget(g);

    popup = new QMenu(this);
    btnRSk = popup->addAction(kind.settleItem, this, [this] { btn_FukuanClick(); });
    btnLayout = popup->addAction(QStringLiteral("定义列表布局(&B)"), this,
        [this] { runGridLayoutCommand(session_, logic_.kind().layoutName, *gridDoc, *prompt_, this); });
    // Caption and enabled state are worked out each time the menu opens, since they depend on the
    // current row and on the session at that moment.
    connect(popup, &QMenu::aboutToShow, this, [this] {
        btnLayout->setText(gridLayoutCaption(session_));
        const QString prefix = gridDoc->currentText(QStringLiteral("gl_djh")).left(2);
        // Only sales (XS) and sales returns (XT) of a customer, or purchases (CJ) and purchase
        // returns (CT) of a supplier, can be settled from the menu. An XH document can be opened
        // by btn_ChaKanClick() but leaves this item disabled.
        const bool settles = logic_.kind().party == PartyKind::Customer
            ? (prefix == QLatin1String("XS") || prefix == QLatin1String("XT"))
            : (prefix == QLatin1String("CJ") || prefix == QLatin1String("CT"));
        btnRSk->setEnabled(btn_Fukuan->isVisible() && settles);
    });
    attachPopup(gridDoc, popup);

    PartyPanel::Options pick;
    pick.kind = kind.party;
    pick.searchKey = false;
    pick.searchFields = partyPickerFields(kind.party);
    pick.typeColumns = false;
    // A party is taken by 确定(F5) and a double click; Enter on a row takes none.
    pick.enterChooses = false;
    picker = new PartyPanel(session, pick, this);
    picker->btnModi->hide();
    // The name and the code must both be in place before the search, because filter() reads the
    // one from tParty and the other from the session.
    connect(picker, &PartyPanel::chosen, this, [this](const QString& code, const QString& partyName) {
        tParty->setText(partyName);
        (logic_.kind().party == PartyKind::Customer ? session_.dlg.curKhSn : session_.dlg.curGhsSn) = code;
        btnSearch1Click();
    });
    // From the keyboard the picker starts with the text typed so far, from the "…" button with an
    // empty one.
    showListOnKeys(tParty, [this] { picker->showBelow(tParty, tParty->text()); });
    connect(btnGhsSele, &QToolButton::clicked, this, [this] { picker->showBelow(tParty, QString()); });

    auto* tools = new QHBoxLayout;
    // The element type is spelled out because radio buttons and check boxes are different pointer
    // types, from which the compiler could not deduce a common one.
    for (QWidget* w : std::initializer_list<QWidget*> { rDjb, rHzb, rMxb, chkAll, chkZero })
        tools->addWidget(w);
    tools->addStretch();
    for (QPushButton* b : { btn_ChaKan, btn_Cxjs, btn_Fukuan, btn_Prin, btn_Export, btn_Exit })
        tools->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(bar);
    layout->addLayout(tools);
    layout->addWidget(views, 1);
    resize(1150, 640);
}

// Called from the constructor and again at each activation, so it sets the complete column list of
// each grid every time instead of adding to what is there.
void PartyStatementForm::layOutGrids()
{
    const StatementKind& kind = logic_.kind();
    const PartyTable p = partyTable(kind.party);
    const bool customer = kind.party == PartyKind::Customer;
    const QString name = p.name;
    // Each call returns a new vector, which each grid then extends with its own columns; all three
    // thus begin with the party's code and name.
    auto partyCols = [&] {
        return std::vector<GridColumn> { col(QStringLiteral("k_ghskh"), kind.partyCodeCaption, 80).count(),
            col(name, kind.partyCaption, 160) };
    };
    std::vector<GridColumn> doc = partyCols();
    for (GridColumn c : { col(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 110),
             col(QStringLiteral("k_rq"), QStringLiteral("开单日期"), 120),
             col(QStringLiteral("k_fkfs"), kind.methodCaption, 80),
             col(QStringLiteral("k_djtxt"), QStringLiteral("单据类型"), 130), // "增加应收款(抹零)" whole
             money(session_, QStringLiteral("k_qcje"), kind.openingCaption),
             money(session_, QStringLiteral("k_yfje"), kind.dueCaption),
             money(session_, QStringLiteral("k_sfje"), kind.paidCaption),
             money(session_, QStringLiteral("k_ljje"), kind.owedCaption, false),
             col(QStringLiteral("u_name"), QStringLiteral("经办人"), 70),
             col(QStringLiteral("k_note"), QStringLiteral("备注"), 160) })
        doc.push_back(c);
    gridDoc->refreshColumns(doc);

    // Here the owed amount has a total, unlike in the document view, where it is a balance column.
    std::vector<GridColumn> sum = partyCols();
    for (GridColumn c : { money(session_, QStringLiteral("qcje"), kind.openingCaption),
             money(session_, QStringLiteral("yfje"), kind.dueCaption),
             money(session_, QStringLiteral("sfje"), kind.paidCaption),
             money(session_, QStringLiteral("wfje"), kind.owedCaption) })
        sum.push_back(c);
    gridSum->refreshColumns(sum);

    // A customer's goods lines are at sale prices, a supplier's at purchase
    // prices: the detail's price and amounts are behind the right to see them.
    setPriceBasis(customer ? PriceBasis::Sale : PriceBasis::Cost);
    const NumberFormatSettings nf = session_.settings.numberFormat();
    // For a customer the tax setting alone decides. For a supplier the operator's price rights are
    // asked as well, since the amounts are purchase prices. The result shows or hides the net
    // amount, tax rate, taxed price and tax columns together.
    const bool tax = customer ? isTrueValue(session_.settings.text(QStringLiteral("cs_hs")))
                              : isPriceColVisible(session_.settings.text(QStringLiteral("cs_hs")), QStringLiteral("cj"),
                                  session_.settings.priceRights());
    const bool discount = isTrueValue(session_.settings.text(QStringLiteral("cs_jhzk")));
    // Built apart from the list below because the cells and the footer total take different
    // quantity formats.
    GridColumn qty = col(QStringLiteral("gl_sl"), QStringLiteral("数量"), 70).sum();
    qty.format = cellFormat(setSlColFormat(nf));
    qty.footerFormat = cellFormat(setSlSumFormat(nf));
    std::vector<GridColumn> detail = partyCols();
    for (GridColumn c : { col(QStringLiteral("k_rq"), QStringLiteral("开单日期"), 120),
             col(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 110),
             col(QStringLiteral("djlx"), QStringLiteral("单据类型"), 80),
             col(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90),
             col(QStringLiteral("g_name"), QStringLiteral("商品名称"), 140),
             col(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 80),
             col(QStringLiteral("color_name"), QStringLiteral("颜色"), 50),
             col(QStringLiteral("dw_name"), QStringLiteral("单位"), 40),
             money(session_, QStringLiteral("gl_dj"), QStringLiteral("单价"), false),
             col(QStringLiteral("gl_dzl"), QStringLiteral("打折率"), 50).allow(discount), qty,
             money(session_, QStringLiteral("gl_je"), QStringLiteral("金额")).allow(tax),
             col(QStringLiteral("gl_tax"), QStringLiteral("税率"), 50).allow(tax),
             money(session_, QStringLiteral("gl_taxdj"), QStringLiteral("含税单价"), false).allow(tax),
             money(session_, QStringLiteral("gl_taxje"), QStringLiteral("税额")).allow(tax),
             money(session_, QStringLiteral("gl_zje"), kind.amountCaption, false),
             col(QStringLiteral("u_name"), QStringLiteral("经办人"), 70),
             col(QStringLiteral("a_name"), QStringLiteral("操作员"), 70),
             col(QStringLiteral("gl_bz"), QStringLiteral("备注"), 120) })
        detail.push_back(c);
    gridDetail->refreshColumns(detail);
}

void PartyStatementForm::activationLayout()
{
    ModalDialog::activationLayout();
    // Each showing formats the amounts and shows the tax and discount
    // columns by the settings of the moment.
    layOutGrids();
}

// The code chosen in the picker. It is empty after activation and stays so until a party is
// picked.
QString PartyStatementForm::party() const
{
    return logic_.kind().party == PartyKind::Customer ? session_.dlg.curKhSn : session_.dlg.curGhsSn;
}

// Clears the session's party code first, so that a party left there by an earlier window does not
// narrow the first search. chooseView() comes last because it runs that search, by which time the
// dates, handler and texts must be reset.
void PartyStatementForm::FormActivate()
{
    (logic_.kind().party == PartyKind::Customer ? session_.dlg.curKhSn : session_.dlg.curGhsSn).clear();
    picker->hide();
    fillCombo(comUser, setUserList(session_, {}, QStringLiteral("所有经办人")), 0);
    bar->setMonthToDate();
    tParty->clear();
    tKey->clear();
    picker->reload();
    loadGridLayout(session_, logic_.kind().layoutName, *gridDoc);
    // The names of these two settings do not suggest it, but here they switch settling on, one for
    // customers and the other for suppliers. The button's visibility is read again later by the
    // popup menu and by btn_FukuanClick().
    const bool settle = isTrueValue(session_.settings.text(
        logic_.kind().party == PartyKind::Customer ? QStringLiteral("cs_zerocost") : QStringLiteral("cs_barunique")));
    btn_Fukuan->setVisible(settle);
    btnRSk->setVisible(settle);
    // setChecked() does not emit `clicked`, so chooseView() has to be called explicitly.
    rDjb->setChecked(true);
    chooseView();
}

// Both boxes are cleared at each change of view, so that a box now hidden cannot go on filtering
// unseen. chkAll belongs to the summary alone, chkZero to the summary and the document view.
void PartyStatementForm::chooseView()
{
    const bool summary = rHzb->isChecked();
    chkAll->setVisible(summary);
    chkAll->setChecked(false);
    chkZero->setVisible(!rMxb->isChecked());
    chkZero->setChecked(false);
    btnSearch1Click();
}

// The one place that turns the radio buttons into a grid; when neither summary nor detail is
// checked, it is the document grid.
DataGrid* PartyStatementForm::currentGrid() const
{
    return rHzb->isChecked() ? gridSum : rMxb->isChecked() ? gridDetail : gridDoc;
}

// The values go in by position and must follow the order of PartyStatement::Filter. chkZero comes
// before chkAll, the reverse of their order on screen, and as both are bool a swap would still
// compile.
PartyStatement::Filter PartyStatementForm::filter() const
{
    // An empty handler list (no staff in the operator's warehouses) gives the
    // empty code: no one's rows, not every handler's.
    return { bar->from(), bar->to(), tParty->text(), party(), currentComSn(comUser), comUser->currentText(),
        tKey->text(), chkZero->isChecked(), chkAll->isChecked() };
}

// Query and page both follow from the same currentGrid() result, so the fields returned always fit
// the columns of the grid that receives them. Focus moves to the grid so that the arrow keys go
// through the rows at once.
void PartyStatementForm::btnSearch1Click()
{
    const PartyStatement::Filter f = filter();
    DataGrid* grid = currentGrid();
    query_ = grid == gridSum ? logic_.summaryQuery(f)
        : grid == gridDetail ? logic_.detailQuery(f)
                             : logic_.documentQuery(f);
    views->setCurrentWidget(grid);
    grid->setQuery(query_.sql, query_.params);
    grid->setFocus();
}

// Works in the document view only. The first two characters of the number give the document type,
// and it must suit the statement: "XS" opens as "spxs" for a customer, while "CJ" in a customer's
// statement opens nothing.
void PartyStatementForm::btn_ChaKanClick()
{
    if (!rDjb->isChecked() || !hasRow(gridDoc))
        return;
    const QString number = gridDoc->currentText(QStringLiteral("gl_djh"));
    const QString prefix = number.left(2);
    const bool customer = logic_.kind().party == PartyKind::Customer;
    // Number and prefix are known at once. The branches add the header kind, and XH replaces the
    // whole value because it also names its own template file.
    DocumentPrint doc { number, {}, prefix, {} };
    if (customer && prefix == QLatin1String("XS"))
        doc.headerKind = QStringLiteral("spxs");
    else if (customer && prefix == QLatin1String("XT"))
        doc.headerKind = QStringLiteral("xsth");
    else if (customer && prefix == QLatin1String("XH"))
        doc = { number, QStringLiteral("xshh"), prefix, QStringLiteral("xshh.fr3") };
    else if (!customer && prefix == QLatin1String("CJ"))
        doc.headerKind = QStringLiteral("cgjh");
    else if (!customer && prefix == QLatin1String("CT"))
        doc.headerKind = QStringLiteral("cgth");
    else
        return;
    printStoredDocument(session_, *prompt_, this, doc);
}

void PartyStatementForm::btn_CxjsClick()
{
    // openMode serves as the dialog's answer: it is emptied first so that an old value does not
    // pass for success, set to "1" by StatementRecompute when the recompute succeeded, and emptied
    // again afterwards. The result of exec() would not do, since the dialog is accepted either
    // way.
    session_.dlg.openMode.clear();
    {
        StatementRecompute d(session_, logic_, party(), tParty->text().trimmed(), bar->from(), this, prompt_);
        d.exec();
    }
    const bool done = !session_.dlg.openMode.isEmpty();
    session_.dlg.openMode.clear();
    // The detail view lists goods lines without a balance column, so it is not read again.
    if (done && !rMxb->isChecked())
        currentGrid()->reload();
}

// Also called from the popup menu, hence the check that settling is switched on. In the document
// view it settles the current document; in the other two the number stays empty and no particular
// document is meant.
void PartyStatementForm::btn_FukuanClick()
{
    if (!btn_Fukuan->isVisible())
        return;
    if (rDjb->isChecked() && !hasRow(gridDoc))
        return;
    const QString number = rDjb->isChecked() ? gridDoc->currentText(QStringLiteral("gl_djh")) : QString();
    // The paid amount goes before the due amount. Both are read from the document grid even when
    // another view is showing, and the first argument tells maySettle() whether a document is
    // meant.
    if (!logic_.maySettle(rDjb->isChecked(), number, gridDoc->currentText(QStringLiteral("k_sfje")).toDouble(),
            gridDoc->currentText(QStringLiteral("k_yfje")).toDouble()))
        return;
    // Tells the settle dialog which document to settle; it is emptied again once the dialog is
    // gone.
    session_.dlg.seleSn = number;
    session_.dlg.dlgResultText.clear();
    // The dialog is found by its registered name, and without one nothing opens. The unique_ptr
    // destroys it here; as a child of this form alone it would live on until the form itself is
    // destroyed.
    std::unique_ptr<QDialog> d(FormRegistry::instance().create(logic_.kind().settleDialog, session_, this, prompt_));
    if (d)
        d->exec();
    d.reset();
    session_.dlg.seleSn.clear();
    // Paid, or refused because another PC took the document back, deleted,
    // changed or settled it meanwhile: the list shows it as it is now. (Read
    // again only after a payment saved, a document another PC settled stayed
    // listed as owing.)
    if (!number.isEmpty())
        gridDoc->reload();
}

// Prints the rows of the view on screen, with the template and data set that belong to it; an
// empty grid prints nothing.
void PartyStatementForm::btn_PrinClick()
{
    DataGrid* grid = currentGrid();
    if (grid->rowCount() == 0)
        return;
    const StatementKind& k = logic_.kind();
    std::vector<std::pair<QString, QString>> vars;
    QString file = k.docTemplate, set = k.docDataSet;
    if (grid == gridSum) {
        file = k.summaryTemplate;
        set = k.summaryDataSet;
    } else if (grid == gridDetail) {
        file = k.detailTemplate;
        set = k.detailDataSet;
        // Only the detail template gets this variable: the party text as entered, or the caption
        // for all parties when it is blank.
        vars.push_back(
            { QStringLiteral("kh"), tParty->text().trimmed().isEmpty() ? k.allParties : tParty->text().trimmed() });
    }
    previewPeriodList(session_, *prompt_, this, file, *grid, bar->from(), bar->to(), set, vars);
}

// F5 takes the picker's current party while the picker is open and otherwise does nothing.
void PartyStatementForm::saveKey()
{
    if (picker->isVisible())
        picker->choose();
}

// With the picker open, the first Esc closes only the picker and a second one closes the window.
void PartyStatementForm::escapeKey()
{
    if (picker->isVisible())
        picker->hide();
    else
        reject();
}

bool PartyStatementForm::extraKey(QKeyEvent* e)
{
    // F2 queries whether or not the party picker shows; only F5 and Esc
    // act on the picker.
    if (e->key() != Qt::Key_F2)
        return false;
    btnSearch1Click();
    return true;
}

// Asks for confirmation before a recompute. Party and start date are shown as labels because they
// come from the statement and cannot be changed here. A blank name is shown as all parties, while
// partyName_ stays blank for recompute().
StatementRecompute::StatementRecompute(Session& session, PartyStatement& logic, const QString& party,
    const QString& partyName, const QDate& from, QWidget* parent, Prompt* prompt)
    : ModalDialog(session, parent, prompt)
    , logic_(logic)
    , party_(party)
    , partyName_(partyName)
    , from_(from)
{
    setWindowTitle(logic.kind().recomputeCaption);
    ghsname = new QLabel(partyName.isEmpty() ? logic.kind().allParties : partyName, this);
    ksrq = new QLabel(from.toString(QStringLiteral("yyyy-MM-dd")), this);
    btnSave = button(QStringLiteral("确定(F5)"), [this] { btnSaveClick(); });
    btnExit = button(QStringLiteral("退出(Esc)"), [this] { reject(); });
    auto* layout = new QVBoxLayout(this);
    auto* row1 = new QHBoxLayout;
    row1->addWidget(new QLabel(logic.kind().partyCaption + QStringLiteral("："), this));
    row1->addWidget(ghsname, 1);
    auto* row2 = new QHBoxLayout;
    row2->addWidget(new QLabel(QStringLiteral("开始计算日期："), this));
    row2->addWidget(ksrq, 1);
    layout->addLayout(row1);
    layout->addLayout(row2);
    layout->addLayout(buttonRow({ btnSave, btnExit }));
}

// The dialog closes whether or not the recompute succeeded; only openMode tells btn_CxjsClick()
// that the balances need reading again.
void StatementRecompute::btnSaveClick()
{
    if (logic_.recompute(partyName_, party_, from_))
        session_.dlg.openMode = QStringLiteral("1");
    accept();
}

} // namespace kav
