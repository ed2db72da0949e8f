/*
 * Builds the warehouse windows: a list with a quick search, one form that serves both adding and
 * changing, and a search dialog. Each window owns a Ckgl object that makes the queries, loads,
 * saves and deletes; the windows themselves only carry values between widgets and that object. The
 * list passes the edit form a warehouse code and the form loads the fields itself when it is
 * activated. The search dialog runs nothing: it keeps a query that the list fetches after exec()
 * returns Accepted. The grid remembers the query it was last given, so the list can reload after
 * an add, a change or a delete without knowing which search is on show.
 */
#include "masterdata/goods/forms/ckgl.h"

#include "core/prompt.h"
#include "core/session.h"
#include "masterdata/forms/form_fields.h"
#include "masterdata/forms/list_print.h"
#include "widgets/category_tree.h"
#include "widgets/data_grid.h"
#include "widgets/search_length.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace kav {

// ------------------------------------------------------------------ list

TF_Ckgl::TF_Ckgl(Session& session, QWidget* parent, Prompt* prompt)
    : PartnerForm(session, parent, prompt)
    , logic_(session, *prompt_)
{
    setWindowTitle(QStringLiteral("仓库管理"));
    auto* tools = new QHBoxLayout;
    btnAdd = new QPushButton(QStringLiteral("增加"));
    btnModi = new QPushButton(QStringLiteral("修改"));
    btnDele = new QPushButton(QStringLiteral("删除"));
    btnSearch = new QPushButton(QStringLiteral("查找"));
    btnPrint = new QPushButton(QStringLiteral("打印"));
    btnExit = new QPushButton(QStringLiteral("退出"));
    // Push buttons in a QDialog are auto-default, so Enter in the search field would press one of
    // them. That is turned off here and for btnQuery below.
    for (QPushButton* b : { btnAdd, btnModi, btnDele, btnSearch, btnPrint, btnExit }) {
        b->setAutoDefault(false);
        tools->addWidget(b);
    }
    tools->addStretch();
    auto* quick = new QHBoxLayout;
    quick->addWidget(new QLabel(QStringLiteral("请输入仓库的相关信息进行查询：")));
    tkey = new QLineEdit;
    refuseSearchChars(tkey);
    holdSearch(tkey, QStringList { QStringLiteral("qmv_ckxx.ck_sn"), QStringLiteral("qmv_ckxx.ck_name"), QStringLiteral("qmv_ckxx.ck_jm"), QStringLiteral("qmv_ckxx.ck_fzr"), QStringLiteral("qmv_ckxx.ck_tele"), QStringLiteral("qmv_ckxx.ck_address") });
    quick->addWidget(tkey, 1);
    btnQuery = new QPushButton(QStringLiteral("查询(F2)"));
    btnQuery->setAutoDefault(false);
    quick->addWidget(btnQuery);
    grid = new DataGrid(session.db(), this);
    grid->setColumns(
        { GridColumn(QStringLiteral("ck_name"), QStringLiteral("仓库名称"), 120).count(QStringLiteral("合计:")),
            GridColumn(QStringLiteral("ck_fzr"), QStringLiteral("负责人"), 70),
            // The operators as stored, each name followed by its comma.
            GridColumn(QStringLiteral("ck_aname"), QStringLiteral("操作员"), 120),
            GridColumn(QStringLiteral("ck_tele"), QStringLiteral("联系电话"), 100),
            GridColumn(QStringLiteral("ck_address"), QStringLiteral("仓库地址"), 140),
            GridColumn(QStringLiteral("ck_default"), QStringLiteral("默认仓库"), 60).formatted(flagCellFormat()),
            GridColumn(QStringLiteral("ck_pos"), QStringLiteral("默认POS仓库"), 80).formatted(flagCellFormat()),
            GridColumn(QStringLiteral("ck_sn"), QStringLiteral("仓库编号"), 70),
            GridColumn(QStringLiteral("ck_note"), QStringLiteral("备注"), 140) });
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addLayout(quick);
    layout->addWidget(grid, 1);

    gridMenu = new QMenu(this);
    // The array order is the menu order, and each caption stands beside its handler so that one
    // loop can connect them. "全部" exists only here; it has no button in the tool row.
    const std::pair<QString, void (TF_Ckgl::*)()> items[] = { { QStringLiteral("增加(&T)"), &TF_Ckgl::btnAddClick },
        { QStringLiteral("修改(&V)"), &TF_Ckgl::btnModiClick }, { QStringLiteral("删除(&W)"), &TF_Ckgl::btnDeleClick },
        { QStringLiteral("查找(&X)"), &TF_Ckgl::btnSearchClick }, { QStringLiteral("全部(&Y)"), &TF_Ckgl::btnAllClick },
        { QStringLiteral("打印(&Z)"), &TF_Ckgl::btnPrintClick } };
    for (const auto& [caption, handler] : items)
        connect(gridMenu->addAction(caption), &QAction::triggered, this, handler);
    // With this policy the view reports a right click as a signal. For a scroll area the point is
    // in viewport coordinates, so it is mapped through the viewport; mapped through the view, the
    // menu would be off by the size of the headers.
    grid->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid->view(), &QWidget::customContextMenuRequested, this,
        [this](const QPoint& p) { gridMenu->popup(grid->view()->viewport()->mapToGlobal(p)); });

    connect(btnAdd, &QPushButton::clicked, this, &TF_Ckgl::btnAddClick);
    connect(btnModi, &QPushButton::clicked, this, &TF_Ckgl::btnModiClick);
    connect(btnDele, &QPushButton::clicked, this, &TF_Ckgl::btnDeleClick);
    connect(btnSearch, &QPushButton::clicked, this, &TF_Ckgl::btnSearchClick);
    connect(btnPrint, &QPushButton::clicked, this, &TF_Ckgl::btnPrintClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnQuery, &QPushButton::clicked, this, &TF_Ckgl::btnQueryClick);
    // The row number in the signal is dropped because btnModiClick() works on the grid's current
    // row.
    connect(grid, &DataGrid::activated, this, [this](int) { btnModiClick(); });
    resize(900, 480);
}

// Fills the list when the quick search field is empty. With text in the field the grid is left as
// it is, so activation does not run a search the user has not asked for.
void TF_Ckgl::FormActivate()
{
    if (tkey->text().isEmpty())
        btnQueryClick();
}

bool TF_Ckgl::extraKey(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F2) {
        btnQueryClick();
        return true;
    }
    // The list has no Enter key: the quick search runs on F2 and "查询(F2)".
    return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
}

// Both the quick search and the search dialog reach the grid through here, so a later reload() or
// print repeats whichever of them came last.
void TF_Ckgl::showQuery(const SqlQuery& q)
{
    grid->setQuery(q.sql, q.params);
}

void TF_Ckgl::btnQueryClick()
{
    showQuery(logic_.listQuery(tkey->text()));
}

void TF_Ckgl::btnAllClick()
{
    // Cleared first, because btnQueryClick() builds its query from the text in this field.
    tkey->clear();
    btnQueryClick();
}

void TF_Ckgl::btnAddClick()
{
    TF_Ckgl_Add dlg(session_, this, prompt_);
    // The list reopens what it shows (a search dialog's result too), not the
    // quick search of a text typed without F2.
    if (dlg.exec() == QDialog::Accepted)
        grid->reload();
}

void TF_Ckgl::btnModiClick()
{
    // An empty grid or one without a current row gives no warehouse to change, so the command does
    // nothing.
    if (grid->rowCount() == 0 || grid->currentRow() < 0)
        return;
    // Taken before the dialog opens, since it is needed again after the reload to find the same
    // warehouse.
    const QString code = grid->currentText(QStringLiteral("ck_sn"));
    TF_Ckgl_Modi dlg(session_, this, prompt_, code);
    // Saved or refused because another PC changed the warehouse, the list
    // shows the warehouses as they now stand.
    dlg.exec();
    // Runs after a cancelled dialog too. The row is then found by its code, not its number,
    // because rows may have shifted: if the warehouse in row 1 was deleted meanwhile, the one in
    // row 3 now stands in row 2.
    grid->reload();
    grid->locate(QStringLiteral("ck_sn"), code);
}

void TF_Ckgl::btnDeleClick()
{
    if (grid->rowCount() == 0 || grid->currentRow() < 0)
        return;
    // The row goes over as the grid shows it, not just its code. The result is not looked at: the
    // grid is read again whether or not the warehouse was deleted.
    logic_.remove(grid->shownRow(grid->currentRow(), QStringLiteral("qmv_ckxx"), Ckgl::listColumns()));
    grid->reload();
}

void TF_Ckgl::btnSearchClick()
{
    TF_Ckgl_Search dlg(session_, this, prompt_);
    if (dlg.exec() != QDialog::Accepted)
        return;
    // The result on show no longer comes from the quick search, so its text must not stay beside
    // it.
    tkey->clear();
    showQuery(dlg.query());
}

void TF_Ckgl::btnPrintClick()
{
    if (grid->rowCount() == 0)
        return;
    // The report runs the grid's present statement with its parameters again instead of copying
    // cells. It therefore follows the same search as the list, but with the rows as they stand in
    // the database at this moment.
    const GridQuery& q = grid->model()->query();
    previewListReport(
        session_, *prompt_, this, QStringLiteral("ckgl.fr3"), session_.db().rows(q.statement(), q.statementParams()));
}

// ------------------------------------------------------------ add, modify

CkglEditForm::CkglEditForm(Session& session, QWidget* parent, Prompt* prompt, const QString& code)
    : PartnerForm(session, parent, prompt)
    , logic_(session, *prompt_)
    , code_(code)
{
    // An empty code means a new warehouse. The same test picks the caption of the operator tree
    // and decides whether FormActivate() loads anything, and save() receives the code as well.
    setWindowTitle(code.isEmpty() ? QStringLiteral("增加仓库") : QStringLiteral("修改仓库"));
    tname = columnEdit(QStringLiteral("qmv_ckxx.ck_name"), 32);
    tfzr = columnEdit(QStringLiteral("qmv_ckxx.ck_fzr"), 16);
    ttele = columnEdit(QStringLiteral("qmv_ckxx.ck_tele"), 32);
    taddress = columnEdit(QStringLiteral("qmv_ckxx.ck_address"), 32);
    tnote = columnEdit(QStringLiteral("qmv_ckxx.ck_note"), 64);
    cbDefault = new QCheckBox(QStringLiteral("默认仓库"));
    cbPos = new QCheckBox(QStringLiteral("默认POS仓库"));
    tvAdmin = new CategoryTree;
    tvAdmin->setCheckable(true);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("仓库名称："), tname);
    form->addRow(QStringLiteral("负  责  人："), tfzr);
    form->addRow(QStringLiteral("联系电话："), ttele);
    form->addRow(QStringLiteral("仓库地址："), taddress);
    form->addRow(QStringLiteral("备        注："), tnote);
    auto* flags = new QHBoxLayout;
    flags->addWidget(cbDefault);
    flags->addWidget(cbPos);
    form->addRow(QString(), flags);
    auto* fields = new QHBoxLayout;
    fields->addLayout(form, 3);
    auto* ops = new QVBoxLayout;
    ops->addWidget(new QLabel(QStringLiteral("操作员：")));
    ops->addWidget(tvAdmin, 1);
    fields->addLayout(ops, 2);
    btnOK = new QPushButton(QStringLiteral("保存(F5)"));
    btnExit = new QPushButton(QStringLiteral("退出(Esc)"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttonRow({ btnOK, btnExit }));
    connect(btnOK, &QPushButton::clicked, this, &CkglEditForm::btnOKClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    resize(620, 320);
}

// Builds the operator tree first and fills the fields afterwards. The order matters because
// setCheckedKeys() at the end can only tick nodes that are already there.
void CkglEditForm::FormActivate()
{
    // One root and a child per operator, ordered by role, all expanded.
    std::vector<TreeNode> nodes { { QStringLiteral("root"), QString(),
        code_.isEmpty() ? QStringLiteral("选择操作员") : QStringLiteral("选择负责人"), {} } };
    // The operator's name is both key and caption of the node, which lets the stored operator
    // names be used directly as the keys to tick.
    for (const Ckgl::Operator& o : logic_.operators())
        nodes.push_back({ o.name, QStringLiteral("root"), o.name, {} });
    tvAdmin->setNodes(nodes);
    tvAdmin->expandAll();
    // A new warehouse has nothing to load, so the fields stay blank and no operator is ticked.
    if (code_.isEmpty())
        return;
    Ckgl::Fields f;
    if (!logic_.load(code_, f)) {
        // Deleted by another PC since the list read it.
        prompt_->info(kRowGone);
        reject();
        return;
    }
    tname->setText(f.name);
    tfzr->setText(f.fzr);
    ttele->setText(f.tele);
    taddress->setText(f.address);
    tnote->setText(f.note);
    cbDefault->setChecked(f.isDefault);
    cbPos->setChecked(f.isPos);
    tvAdmin->setCheckedKeys(f.operatorNames);
}

// Gathers the widgets into a fresh set of fields and saves it. The dialog closes as accepted only
// when the save succeeds.
void CkglEditForm::btnOKClick()
{
    Ckgl::Fields f;
    f.name = tname->text();
    f.fzr = tfzr->text();
    f.tele = ttele->text();
    f.address = taddress->text();
    f.note = tnote->text();
    f.isDefault = cbDefault->isChecked();
    f.isPos = cbPos->isChecked();
    // Ticked operators in tree order.
    const QStringList checked = tvAdmin->checkedKeys();
    // Goes through the operators instead of the ticked keys. This sets the order, leaves out the
    // key of the root node and takes a repeated name once: with operators A, B, B and ticked keys
    // root, B, A the result is A, B.
    for (const Ckgl::Operator& o : logic_.operators())
        if (checked.contains(o.name) && !f.operatorNames.contains(o.name))
            f.operatorNames << o.name;
    // A refused save normally leaves the dialog open with what was typed, so it can be corrected
    // and saved again. Only when reread() is true does it close, as the data it was filled from is
    // then out of date.
    if (logic_.save(code_, f))
        accept();
    else if (logic_.reread())
        reject(); // the list reads the warehouses again
}

// ---------------------------------------------------------------- search

TF_Ckgl_Search::TF_Ckgl_Search(Session& session, QWidget* parent, Prompt* prompt)
    : PartnerForm(session, parent, prompt)
    , logic_(session, *prompt_)
{
    setWindowTitle(QStringLiteral("仓库查找"));
    tname = lineEdit(32);
    tfzr = lineEdit(16);
    ttele = lineEdit(32);
    taddress = lineEdit(32);
    // The limit is read from each field instead of being repeated here, so it follows the length
    // given when the field is made.
    for (QLineEdit* e : { tname, tfzr, ttele, taddress })
        holdSearch(e, e->maxLength());
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("仓库名称："), tname);
    form->addRow(QStringLiteral("负  责  人："), tfzr);
    form->addRow(QStringLiteral("联系电话："), ttele);
    form->addRow(QStringLiteral("仓库地址："), taddress);
    btnOK = new QPushButton(QStringLiteral("查询(F5)"));
    btnExit = new QPushButton(QStringLiteral("退出(Esc)"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttonRow({ btnOK, btnExit }));
    connect(btnOK, &QPushButton::clicked, this, &TF_Ckgl_Search::btnOKClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_Ckgl_Search::btnOKClick()
{
    // The four texts are told apart only by position: name, person in charge, telephone, address.
    // The query must be stored before accept(), because the list fetches it as soon as exec()
    // returns.
    query_ = logic_.searchQuery({ tname->text(), tfzr->text(), ttele->text(), taddress->text() });
    accept();
}

} // namespace kav
