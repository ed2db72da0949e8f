#include "masterdata/staff/forms/user.h"

#include "core/db/db.h"
#include "core/number_format.h"
#include "core/session.h"
#include "core/text_helpers.h"
#include "masterdata/forms/form_fields.h"
#include "masterdata/forms/list_print.h"
#include "masterdata/staff/forms/staff_dialogs.h"
#include "widgets/data_grid.h"
#include "widgets/search_length.h"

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

TF_User::TF_User(Session& session, QWidget* parent, Prompt* prompt)
    : RecordListForm(session, parent, prompt, RowDoubleClick::Modifies)
    , logic_(session, *prompt_)
{
    // Back from another program or from a window it did not open modally, the
    // window is activated again: the staff are read again.
    activatedOnEveryReturn();
    setObjectName(QStringLiteral("TF_User"));
    setWindowTitle(QStringLiteral("员工信息"));
    btnPrint = button(QStringLiteral("打印"), [this] { btnPrintClick(); });
    btnSearch = button(QStringLiteral("查找"), [this] { btnSearchClick(); });
    tools->insertWidget(tools->count() - 1, btnPrint);
    tools->insertWidget(tools->count() - 1, btnSearch);

    auto* quick = new QHBoxLayout;
    quick->addWidget(label(QStringLiteral("请输入员工的相关信息进行查询：")));
    tkey = new QLineEdit;
    refuseSearchChars(tkey);
    holdSearch(tkey, QStringList { QStringLiteral("qmv_user.u_sn"), QStringLiteral("qmv_user.u_name"), QStringLiteral("qmv_user.u_jm"), QStringLiteral("qmv_user.u_duty"), QStringLiteral("qmv_user.u_tele"), QStringLiteral("qmv_user.u_address") });
    quick->addWidget(tkey, 1);
    btnQuery = button(QStringLiteral("查询(F2)"), [this] { btnQueryClick(); });
    quick->addWidget(btnQuery);
    QLabel* hint = label(QStringLiteral("(被“禁用”的员工，做业务时将不再显示)"));
    hint->setStyleSheet(QStringLiteral("color: blue"));
    quick->addWidget(hint);
    // The search runs on F2 and its button; a row is modified by a double
    // click. Enter does none of these and moves no focus.
    body->insertLayout(1, quick);
    grid->setEnterActivates(false);
    setEnterMovesFocus(false);

    const NumberFormatSettings nf = session.settings.numberFormat();
    grid->setColumns(
        { GridColumn(QStringLiteral("u_name"), QStringLiteral("员工姓名"), 90).count(QStringLiteral("合计人数：")),
            GridColumn(QStringLiteral("u_duty"), QStringLiteral("所任职务"), 80),
            GridColumn(QStringLiteral("u_tc"), QStringLiteral("提成比例"), 70),
            GridColumn(QStringLiteral("u_tctxt"), QStringLiteral("提成方式"), 90),
            GridColumn(QStringLiteral("u_zdlr"), QStringLiteral("最低提成毛利"), 90)
                .formatted(cellFormat(setJeColFormat(nf))),
            GridColumn(QStringLiteral("u_tele"), QStringLiteral("联系电话"), 100),
            GridColumn(QStringLiteral("u_address"), QStringLiteral("联系地址"), 140),
            GridColumn(QStringLiteral("u_jy"), QStringLiteral("禁用"), 40).formatted(flagCellFormat()),
            GridColumn(QStringLiteral("u_note"), QStringLiteral("备注"), 120),
            GridColumn(QStringLiteral("ck_name"), QStringLiteral("所属仓库"), 90) });

    gridMenu = new QMenu(this);
    auto item = [this](const QString& caption, void (TF_User::*handler)()) {
        QAction* a = gridMenu->addAction(caption);
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    item(QStringLiteral("增加(&T)"), &TF_User::btn_AddClick);
    item(QStringLiteral("修改(&U)"), &TF_User::btn_ModiClick);
    item(QStringLiteral("删除(&V)"), &TF_User::btn_DeleClick);
    actForbid = item(QStringLiteral("禁用(&W)"), &TF_User::actForbidClick);
    actForbid->setCheckable(true);
    item(QStringLiteral("查找(&X)"), &TF_User::btnSearchClick);
    item(QStringLiteral("全部(&Y)"), &TF_User::btnAllClick);
    item(QStringLiteral("打印(&Z)"), &TF_User::btnPrintClick);
    grid->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid->view(), &QWidget::customContextMenuRequested, this, &TF_User::showMenu);
    resize(960, 520);
}

void TF_User::FormActivate()
{
    grid->setColumnVisible(QStringLiteral("ck_name"), logic_.warehouseShown());
    const SqlQuery q = logic_.listQuery();
    grid->setQuery(q.sql, q.params);
}

bool TF_User::extraKey(QKeyEvent* e)
{
    if (e->key() != Qt::Key_F2)
        return false;
    btnQueryClick();
    return true;
}

void TF_User::btnQueryClick()
{
    grid->setFilter(StaffList::quickSearch(tkey->text()));
}

void TF_User::btnAllClick()
{
    tkey->clear();
    btnQueryClick();
}

void TF_User::filterData()
{
    const StaffCriteria c { strname, strlxr, strtele, straddress };
    if (c.empty())
        btnAllClick();
    else
        grid->setFilter(StaffList::criteriaFilter(c));
}

void TF_User::btnSearchClick()
{
    TF_User_Search dlg(session_, this, prompt_);
    dlg.exec();
}

void TF_User::btn_AddClick()
{
    TF_User_Add dlg(session_, this, prompt_);
    // The new member is appended to the rows shown and becomes the current one.
    if (dlg.exec() == QDialog::Accepted) {
        grid->reload();
        grid->locate(QStringLiteral("u_sn"), dlg.addedCode());
    }
}

void TF_User::btn_ModiClick()
{
    if (!hasCurrentRow())
        return;
    const qint64 id = currentId();
    TF_User_Modi dlg(session_, this, prompt_, id);
    // The list is not opened anew: it shows the change (or, refused, the
    // member as another PC left it) and stays on the member modified, so a
    // following 删除 or 禁用 acts on that member.
    dlg.exec();
    grid->reload();
    grid->locate(QStringLiteral("id"), id);
}

void TF_User::btn_DeleClick()
{
    if (!hasCurrentRow())
        return;
    // Done or refused, the list shows the staff as they now stand.
    logic_.deleteStaff(grid->shownRow(grid->currentRow(), QStringLiteral("qmv_user"), StaffList::listColumns()));
    grid->reload();
}

void TF_User::showMenu(const QPoint& pos)
{
    if (hasCurrentRow())
        actForbid->setChecked(isTrueValue(grid->currentText(QStringLiteral("u_jy"))));
    gridMenu->popup(grid->view()->viewport()->mapToGlobal(pos));
}

void TF_User::actForbidClick()
{
    if (!hasCurrentRow())
        return;
    const qint64 id = currentId();
    logic_.setDisabled(grid->shownRow(grid->currentRow(), QStringLiteral("qmv_user"), StaffList::listColumns()),
        actForbid->isChecked());
    grid->reload();
    grid->locate(QStringLiteral("id"), id);
}

void TF_User::btnPrintClick()
{
    if (grid->rowCount() == 0)
        return;
    // The report prints the rows the grid shows; afterwards the list shows
    // every member again.
    const GridQuery& q = grid->model()->query();
    previewListReport(
        session_, *prompt_, this, StaffList::reportFile(), session_.db().rows(q.statement(), q.statementParams()));
    grid->clearFilter();
}

// ---------------------------------------------------------------- search

TF_User_Search::TF_User_Search(Session& session, TF_User* list, Prompt* prompt)
    : ModalDialog(session, list, prompt)
    , list_(list)
{
    setObjectName(QStringLiteral("TF_User_Search"));
    setWindowTitle(QStringLiteral("员工查询"));
    tname = lineEdit(StaffEditor::kNameLength);
    tduty = lineEdit(StaffEditor::kDutyLength);
    ttele = lineEdit(StaffEditor::kTeleLength);
    taddress = lineEdit(StaffEditor::kAddressLength);
    for (QLineEdit* e : { tname, tduty, ttele, taddress })
        holdSearch(e, e->maxLength());
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("员工姓名："), tname);
    form->addRow(QStringLiteral("所任职务："), tduty);
    form->addRow(QStringLiteral("联系电话："), ttele);
    form->addRow(QStringLiteral("联系地址："), taddress);
    for (QLineEdit* e : { tname, tduty, ttele, taddress })
        refuseSearchChars(e);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(form);
    lay->addLayout(buttonRow({ button(QStringLiteral("确定(F5)"), [this] { btnOKClick(); }),
        button(QStringLiteral("取消(Esc)"), [this] { reject(); }) }));
    // Its keys are F5 and Esc: Enter leaves the focus in its box.
    setEnterMovesFocus(false);
    resize(360, 200);
}

// Runs when the window is shown, not again when it comes back from another
// program or from a window it did not open modally: that would throw away
// the conditions typed and not yet applied.
void TF_User_Search::FormActivate()
{
    for (QLineEdit* e : { tname, tduty, ttele, taddress })
        e->clear();
    tname->setFocus();
}

void TF_User_Search::btnOKClick()
{
    list_->strname = tname->text().trimmed();
    list_->strlxr = tduty->text().trimmed();
    list_->strtele = ttele->text().trimmed();
    list_->straddress = taddress->text().trimmed();
    list_->filterData();
    accept();
}

} // namespace kav
