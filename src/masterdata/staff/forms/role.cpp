#include "masterdata/staff/forms/role.h"

#include "core/prompt.h"
#include "core/session.h"
#include "widgets/category_tree.h"
#include "widgets/data_grid.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kav {

// ------------------------------------------------------------------ list

TF_Role::TF_Role(Session& session, QWidget* parent, Prompt* prompt)
    : RecordListForm(session, parent, prompt, RowDoubleClick::Modifies)
    , roles_(session, *prompt_)
{
    // Back from another program or from a window it did not open modally, the
    // window is activated again: the roles are read again.
    activatedOnEveryReturn();
    setObjectName(QStringLiteral("TF_Role"));
    setWindowTitle(QStringLiteral("角色管理"));
    grid->setColumns({ GridColumn(QStringLiteral("r_sn"), QStringLiteral("角色编号"), 100).count(),
        GridColumn(QStringLiteral("r_name"), QStringLiteral("角色名称"), 200) });
    resize(480, 420);
}

void TF_Role::FormActivate()
{
    grid->setQuery(Roles::listSql());
}

void TF_Role::btn_AddClick()
{
    TF_Role_Add dlg(session_, this, prompt_);
    if (dlg.exec() == QDialog::Accepted)
        grid->reload();
}

void TF_Role::btn_ModiClick()
{
    if (!hasCurrentRow() || !roles_.mayModify(grid->currentText(QStringLiteral("r_sn"))))
        return;
    const qint64 id = currentId();
    TF_Role_Add dlg(session_, this, prompt_, id);
    // Saved or refused because another PC changed it, the list shows the
    // roles as they now stand.
    dlg.exec();
    grid->reload();
    grid->locate(QStringLiteral("id"), id);
}

void TF_Role::btn_DeleClick()
{
    if (!hasCurrentRow())
        return;
    roles_.remove(grid->shownRow(grid->currentRow(), QStringLiteral("qmv_role"), Roles::listColumns()));
    grid->reload();
}

// ---------------------------------------------------------------- editor

TF_Role_Add::TF_Role_Add(Session& session, QWidget* parent, Prompt* prompt, qint64 id)
    : ModalDialog(session, parent, prompt)
    , roles_(session, *prompt_)
    , id_(id)
{
    setObjectName(QStringLiteral("TF_Role_Add"));
    setWindowTitle(QStringLiteral("增加角色"));
    // The role's name takes every character: it is stored cleaned.
    tname = columnEdit(QStringLiteral("qmv_role.r_name"), Roles::kNameLength);
    chkTree = new CategoryTree(this);
    chkTree->setHeaderHidden(true);
    chkTree->setCheckable(true);
    chkSele = new QCheckBox(QStringLiteral("全选"), this);
    connect(chkSele, &QCheckBox::clicked, this, [this] { chkSeleClick(); });
    btnOK = button(QStringLiteral("确定(F5)"), [this] { btnOKClick(); });
    btnCancel = button(QStringLiteral("取消(Esc)"), [this] { reject(); });
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("角色名称："), tname);
    auto* rightsHead = new QHBoxLayout;
    rightsHead->addWidget(new QLabel(QStringLiteral("操作权限")));
    rightsHead->addStretch();
    rightsHead->addWidget(chkSele);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(form);
    lay->addLayout(rightsHead);
    lay->addWidget(chkTree, 1);
    lay->addLayout(buttonRow({ btnOK, btnCancel }));
    resize(420, 560);
}

void TF_Role_Add::setChkTree()
{
    std::vector<TreeNode> nodes;
    for (const RightsGroup& g : rightsTree()) {
        nodes.push_back({ g.column, QStringLiteral("0"), g.text, {} });
        for (int pos = 1; pos <= g.items.size(); ++pos)
            if (!g.items.at(pos - 1).isEmpty())
                nodes.push_back({ rightKey(g.column, pos), g.column, g.items.at(pos - 1), {} });
    }
    chkTree->setNodes(nodes);
    chkTree->expandAll();
}

// Runs when the window is shown, not again when it comes back from another
// program or from a window it did not open modally: that would throw away
// the name typed and the rights ticked, not yet saved.
void TF_Role_Add::FormActivate()
{
    tname->clear();
    setChkTree();
    RoleFields f = Roles::newRole();
    if (id_ != 0 && !roles_.load(id_, f)) {
        // Deleted by another PC since the list read it.
        prompt_->info(kRowGone);
        reject();
        return;
    }
    tname->setText(f.name);
    chkTree->setCheckedKeys(f.checkedKeys);
    // A new role starts with every right, shown as 全选 ticked.
    chkSele->setChecked(id_ == 0);
    tname->setFocus();
}

void TF_Role_Add::chkSeleClick()
{
    chkTree->setCheckedKeys(chkSele->isChecked() ? allRightKeys() : QStringList());
}

void TF_Role_Add::btnOKClick()
{
    const RoleFields f { tname->text(), chkTree->checkedKeys() };
    const bool saved = id_ == 0 ? !roles_.add(f).isEmpty() : roles_.modify(id_, f);
    if (saved)
        accept();
    else if (id_ != 0 && roles_.reread())
        reject(); // the list reads the roles again
}

} // namespace kav
