/*
 * Two modal dialogs that fill a configuration's lines from the goods and their categories. The
 * first puts one goods item into the line whose id it was opened with: the category tree and the
 * search box only change the filter of a grid, and confirming hands the current row, as shown, to
 * the picker logic. The second adds or removes whole slots by category; an arrow acts on its
 * SlotEditor at once and the grid is queried again, so no list of pending changes is held. Both
 * load their data in FormActivate, not in the constructor.
 */
#include "frontdesk/forms/pjxz_forms.h"

#include "core/prompt.h"
#include "core/session.h"
#include "frontdesk/forms/pz_grid.h"
#include "widgets/category_tree.h"
#include "widgets/data_grid.h"
#include "widgets/grid_shown.h"
#include "widgets/search_length.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace kav {

namespace {

// Adding the widget to the layout makes the box its parent, so a tree or grid created with the
// dialog as parent ends up owned by its group box.
QGroupBox* group(const QString& title, QWidget* inner, QWidget* parent)
{
    auto* g = new QGroupBox(title, parent);
    auto* l = new QVBoxLayout(g);
    l->addWidget(inner);
    return g;
}

} // namespace

TF_Pjxz::TF_Pjxz(Session& session, qint64 line, QWidget* parent, Prompt* prompt)
    : ModalDialog(session, parent, prompt)
    , logic_(session, prompt_)
    , line_(line)
{
    setObjectName(QStringLiteral("TF_Pjxz"));
    setWindowTitle(QStringLiteral("配件选择"));
    tree = new CategoryTree(this);
    tkey = new QLineEdit(this);
    tkey->setToolTip(QStringLiteral("可以输入商品编号、商品名称、名称简码进行查询"));
    refuseSearchChars(tkey);
    holdSearch(tkey, QStringList { QStringLiteral("qmv_goods.g_sn"), QStringLiteral("qmv_goods.g_name"), QStringLiteral("qmv_goods.g_jm"), QStringLiteral("qmv_goods.gg_name") });
    cxGridView = new DataGrid(session.db(), this);
    const CellFormat money = moneyFormat(true);
    cxGridView->setColumns({ GridColumn(QStringLiteral("g_sn"), QStringLiteral("商品编码"), 90).count(),
        GridColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 220),
        GridColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 120),
        GridColumn(QStringLiteral("g_sj"), QStringLiteral("售价"), 90).formatted(money),
        GridColumn(QStringLiteral("g_bz"), QStringLiteral("备注"), 150) });
    auto* right = new QWidget(this);
    auto* rl = new QVBoxLayout(right);
    auto* top = new QHBoxLayout;
    top->addWidget(label(QStringLiteral("输入配件名称或简码进行查找：")));
    top->addWidget(tkey, 1);
    top->addWidget(button(QStringLiteral("查找"), [this] { search(); }));
    top->addWidget(button(QStringLiteral("确定选择(F5)"), [this] { btnOkClick(); }));
    rl->addLayout(top);
    rl->addWidget(cxGridView, 1);
    auto* lay = new QHBoxLayout(this);
    lay->addWidget(group(QStringLiteral("配件类别列表"), tree, this), 1);
    lay->addWidget(group(QStringLiteral("商品列表"), right, this), 3);
    // textEdited comes only from the user's typing, so the grid is filtered again at each
    // keystroke, while a setText from code would leave it as it is.
    connect(tkey, &QLineEdit::textEdited, this, &TF_Pjxz::search);
    connect(tree, &QTreeWidget::itemClicked, this, [this] {
        cxGridView->setFilter(PartPicker::classFilter(tree->currentValue(QStringLiteral("gc_sn")).toString()));
    });
    connect(cxGridView, &DataGrid::activated, this, &TF_Pjxz::btnOkClick);
    resize(960, 560);
}

void TF_Pjxz::FormActivate()
{
    // The tree has to be loaded before a node in it can be selected by position or by name.
    tree->load(logic_.classes());
    tree->selectFirstNode();
    const QString cls = logic_.slotClass(line_);
    tree->selectTextExpandingAll(logic_.slotClassName(line_));
    const SqlQuery q = PartPicker::goodsQuery();
    cxGridView->setQuery(q.sql, q.params);
    // The filter is set by hand because itemClicked comes only from a mouse click: selecting the
    // slot's class from code does not run the handler that filters the grid.
    cxGridView->setFilter(PartPicker::classFilter(cls));
}

void TF_Pjxz::search()
{
    cxGridView->setFilter(PartPicker::searchFilter(tkey->text()));
}

// Passes the row with the values the user saw, not just its key, so the choice can be refused when
// the goods have changed. A refusal keeps the dialog open for another choice; accept() is reached
// only after a successful one.
void TF_Pjxz::btnOkClick()
{
    // An empty search result has no current row to choose from, so F5 does nothing and the dialog
    // stays open.
    if (cxGridView->rowCount() == 0)
        return;
    if (!logic_.choose(line_, currentShown(*cxGridView, QStringLiteral("qmv_goods"), PartPicker::kGoodsColumns))) {
        // Deleted or changed on another PC meanwhile: the goods are read again.
        const SqlQuery q = PartPicker::goodsQuery();
        cxGridView->setQuery(q.sql, q.params);
        return;
    }
    accept();
}

// ---------------------------------------------------------------- slots

TF_Mbgl_Addpj::TF_Mbgl_Addpj(Session& session, const QString& number, QWidget* parent, Prompt* prompt)
    : ModalDialog(session, parent, prompt)
    , logic_(session, number, prompt_)
{
    setObjectName(QStringLiteral("TF_Mbgl_Addpj"));
    setWindowTitle(QStringLiteral("添加新配件"));
    tree = new CategoryTree(this);
    grid = new DataGrid(session.db(), this);
    grid->setColumns({ GridColumn(QStringLiteral("gc_sn"), QStringLiteral("类别编号"), 100),
        GridColumn(QStringLiteral("gc_name"), QStringLiteral("配件名称"), 160) });
    auto* arrows = new QVBoxLayout;
    arrows->addStretch(1);
    arrows->addWidget(button(QStringLiteral("→"), [this] { btnRightClick(); }));
    arrows->addWidget(button(QStringLiteral("←"), [this] { btnLeftClick(); }));
    arrows->addStretch(1);
    auto* body = new QHBoxLayout;
    body->addWidget(group(QStringLiteral("所有可选配件"), tree, this), 1);
    body->addLayout(arrows);
    body->addWidget(group(QStringLiteral("当前模板中已选配件清单"), grid, this), 1);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(body, 1);
    // The arrows have already changed the slots by now: both buttons only close the dialog, and
    // they differ just in the result that exec() returns.
    lay->addLayout(buttonRow({ button(QStringLiteral("确定(F5)"), [this] { accept(); }),
        button(QStringLiteral("取消(Esc)"), [this] { reject(); }) }));
    // A category counts only once it has been clicked. The node FormActivate selects leaves
    // clicked_ empty, so → adds nothing until the user picks one.
    connect(tree, &QTreeWidget::itemClicked, this,
        [this] { clicked_ = tree->currentValue(QStringLiteral("gc_sn")).toString(); });
    // Sets clicked_ itself, so the add does not depend on the single-click handler having run
    // first.
    connect(tree, &QTreeWidget::itemDoubleClicked, this, [this] {
        clicked_ = tree->currentValue(QStringLiteral("gc_sn")).toString();
        btnRightClick();
    });
    connect(grid, &DataGrid::activated, this, &TF_Mbgl_Addpj::btnLeftClick);
    resize(640, 480);
}

void TF_Mbgl_Addpj::FormActivate()
{
    // Drops the category of an earlier opening, which → could otherwise add although nothing was
    // clicked this time.
    clicked_.clear();
    tree->load(PartPicker(session_).classes());
    tree->selectFirstNode();
    tree->selectTextExpandingAll(QStringLiteral("电脑配件"), true);
    reload();
}

void TF_Mbgl_Addpj::reload()
{
    const SqlQuery q = logic_.slotsQuery();
    grid->setQuery(q.sql, q.params);
}

void TF_Mbgl_Addpj::btnRightClick()
{
    if (!clicked_.isEmpty())
        logic_.add(clicked_);
    reload();
}

void TF_Mbgl_Addpj::btnLeftClick()
{
    if (grid->rowCount() == 0)
        return;
    // The line's id is passed, not its category, so two slots of one category stay distinct. No
    // column shows the id, so slotsQuery must keep returning it.
    logic_.remove(grid->currentValue(QStringLiteral("id")).toLongLong());
    reload();
}

} // namespace kav
