/*
 * Lets the user pick a staff member and puts the choice into the opener's handler combo box.
 * FormActivate loads the list, typing narrows it, and btnOKClick passes the chosen name to
 * picker_, which works out the combo's new items and selection. The opener takes part through
 * session_.dlg, whose callerForm and curKhSn are read on confirming, and by being the parent
 * widget that holds comUser.
 */
#include "docui/user2.h"

#include "docui/docframe_parts.h"

#include "core/session.h"
#include "widgets/combo_fill.h"
#include "widgets/data_grid.h"
#include "widgets/form_registry.h"
#include "widgets/search_length.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kav {

TF_User2::TF_User2(Session& session, QWidget* parent, Prompt* prompt)
    : ModalDialog(session, parent, prompt)
    , picker_(session)
{
    setObjectName(QStringLiteral("TF_User2"));
    setWindowTitle(QStringLiteral("选择经办人"));
    resize(720, 420);

    tKey = new QLineEdit(this);
    refuseSearchChars(tKey);
    holdSearch(tKey, docframe::definedColumns(QStringLiteral("qmv_user"),
                         { QStringLiteral("u_name"), QStringLiteral("u_jm"), QStringLiteral("u_duty"),
                             QStringLiteral("u_tele"), QStringLiteral("u_address") }));
    auto* btnSearch = button(QStringLiteral("查询"), [this] { searchChanged(); });
    // Filtering follows each change of the text, so the search button merely applies the same
    // filter again.
    connect(tKey, &QLineEdit::textChanged, this, [this] { searchChanged(); });

    grid = new DataGrid(session.db(), this);
    const CellFormat percent = [](const QVariant& v) { return HandlerPicker::rateText(v); };
    grid->setColumns(
        { GridColumn(QStringLiteral("u_name"), QStringLiteral("员工姓名"), 110).count(QStringLiteral("合计人数：")),
            GridColumn(QStringLiteral("u_duty"), QStringLiteral("所任职务"), 90),
            GridColumn(QStringLiteral("u_tc"), QStringLiteral("提成比例"), 80).formatted(percent),
            GridColumn(QStringLiteral("u_tele"), QStringLiteral("联系电话"), 110),
            GridColumn(QStringLiteral("u_address"), QStringLiteral("联系地址"), 160),
            GridColumn(QStringLiteral("u_note"), QStringLiteral("备注"), 120) });
    connect(grid, &DataGrid::activated, this, [this] { btnOKClick(); });
    // The keys are F5, F8, F9 and Esc, and a double click on a row: Enter
    // neither chooses nor moves the focus.
    grid->setEnterActivates(false);
    setEnterMovesFocus(false);

    btnAdd = button(QStringLiteral("添加(F8)"), [this] { btnAddClick(); });
    btnModi = button(QStringLiteral("修改(F9)"), [this] { btnModiClick(); });
    btnOK = button(QStringLiteral("确定(F5)"), [this] { btnOKClick(); });
    btnCancel = button(QStringLiteral("取消(Esc)"), [this] { reject(); });

    auto* top = new QHBoxLayout;
    top->addWidget(label(QStringLiteral("请输入员工信息查询：")));
    top->addWidget(tKey, 1);
    top->addWidget(btnSearch);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnAdd);
    buttons->addWidget(btnModi);
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(top);
    lay->addWidget(grid, 1);
    lay->addLayout(buttons);
}

// Rows are loaded here and not in the constructor, and the first is made current so that F5 has a
// row to take. Hiding the two buttons also switches off their keys, as extraKey tests their
// visibility.
void TF_User2::FormActivate()
{
    const SqlQuery q = picker_.staffQuery();
    grid->setQuery(q.sql, q.params);
    grid->setCurrentRow(0);
    const bool edit = picker_.canEditStaff();
    btnAdd->setVisible(edit);
    btnModi->setVisible(edit);
    tKey->setFocus();
}

void TF_User2::searchChanged()
{
    // Narrows the loaded list through the grid's filter, leaving the query as it was. If no row is
    // current afterwards, the first is selected; otherwise the current row is kept.
    grid->setFilter(HandlerPicker::search(tKey->text()));
    if (grid->currentRow() < 0)
        grid->setCurrentRow(0);
}

bool TF_User2::extraKey(QKeyEvent* e)
{
    const int key = e->key();
    if (key == Qt::Key_F8 && btnAdd->isVisible()) {
        btnAddClick();
        return true;
    }
    if (key == Qt::Key_F9 && btnModi->isVisible()) {
        btnModiClick();
        return true;
    }
    return false;
}

void TF_User2::btnAddClick()
{
    // The dialog has this window as parent, yet unique_ptr deletes it on return; Qt then takes it
    // off the parent's child list, so it is not deleted twice. The list is reloaded only after an
    // accepted entry.
    std::unique_ptr<QDialog> dlg(FormRegistry::instance().create(QStringLiteral("TF_User_Add"), session_, this));
    if (dlg && dlg->exec() == QDialog::Accepted)
        grid->reload();
}

void TF_User2::btnModiClick()
{
    if (grid->rowCount() == 0)
        return;
    // The staff dialogs are opened by name; the modify dialog takes the
    // member's code from seleSn.
    session_.dlg.seleSn = grid->currentText(QStringLiteral("u_sn"));
    std::unique_ptr<QDialog> dlg(FormRegistry::instance().create(QStringLiteral("TF_User_Modi"), session_, this));
    // Cleared before exec, so the modify dialog has to read the code while it is being created; no
    // later dialog finds a leftover code here.
    session_.dlg.seleSn.clear();
    if (dlg && dlg->exec() == QDialog::Accepted)
        grid->reload();
}

void TF_User2::btnOKClick()
{
    // An empty list chooses nobody: the opener's list is refilled all the
    // same, with nothing selected.
    chosen_ = grid->rowCount() == 0 ? QString() : grid->currentText(QStringLiteral("u_name"));
    const HandlerPicker::Refill r = picker_.choose(session_.dlg.callerForm, chosen_, session_.dlg.curKhSn);
    // Found by object name among all descendants of the parent. Without a parent or such a combo
    // the refill is skipped, but chosen_ is set and the dialog still accepts.
    QComboBox* comUser = parentWidget() ? parentWidget()->findChild<QComboBox*>(QStringLiteral("comUser")) : nullptr;
    if (r.applies && comUser) {
        fillCombo(comUser, r.items);
        // The selection must come after the fill, since findText searches the new items. The match
        // is on the whole text, so "Li" does not pick "Lin"; a name not in the list gives -1,
        // which leaves nothing selected.
        if (!r.select.isEmpty())
            comUser->setCurrentIndex(comUser->findText(r.select, Qt::MatchExactly));
    }
    accept();
}

} // namespace kav
