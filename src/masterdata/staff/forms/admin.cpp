#include "masterdata/staff/forms/admin.h"

#include "core/number_format.h"
#include "core/prompt.h"
#include "core/session.h"
#include "masterdata/forms/form_fields.h"
#include "widgets/combo_fill.h"
#include "widgets/data_grid.h"
#include "widgets/number_box.h"
#include "widgets/search_length.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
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

namespace {

QLineEdit* passwordEdit()
{
    QLineEdit* e = ModalDialog::lineEdit(Operators::kPasswordLength);
    e->setEchoMode(QLineEdit::Password);
    return e;
}

} // namespace

// ------------------------------------------------------------------ list

TF_Admin::TF_Admin(Session& session, QWidget* parent, Prompt* prompt)
    : RecordListForm(session, parent, prompt, RowDoubleClick::Modifies)
    , ops_(session, *prompt_)
{
    // Back from another program or from a window it did not open modally, the
    // window is activated again: the copy is dropped and the list read again.
    activatedOnEveryReturn();
    setObjectName(QStringLiteral("TF_Admin"));
    setWindowTitle(QStringLiteral("操作员设置"));
    auto* search = new QHBoxLayout;
    search->addWidget(label(QStringLiteral("请输入操作员的相关信息进行查询：")));
    tkey = new QLineEdit;
    refuseSearchChars(tkey);
    holdSearch(tkey, QStringList { QStringLiteral("qmv_admin.a_sn"), QStringLiteral("qmv_admin.a_name"), QStringLiteral("qmv_role.r_name") });
    search->addWidget(tkey, 1);
    btnSearch2 = button(QStringLiteral("查询(F2)"), [this] { btnSearch2Click(); });
    search->addWidget(btnSearch2);

    body->insertLayout(1, search);
    grid->setColumns({ GridColumn(QStringLiteral("a_sn"), QStringLiteral("编号"), 80).count(QStringLiteral("数量：")),
        GridColumn(QStringLiteral("a_name"), QStringLiteral("用户名称"), 120),
        GridColumn(QStringLiteral("r_name"), QStringLiteral("所属角色"), 120),
        GridColumn(QStringLiteral("a_zreoje"), QStringLiteral("最多抹零金额"), 100)
            .formatted(cellFormat(setJeColFormat(session.settings.numberFormat()))),
        GridColumn(QStringLiteral("a_jy"), QStringLiteral("停用"), 50).formatted(flagCellFormat()) });

    gridMenu = new QMenu(this);
    connect(gridMenu->addAction(QStringLiteral("增加(&V)")), &QAction::triggered, this, &TF_Admin::btn_AddClick);
    connect(gridMenu->addAction(QStringLiteral("修改(&W)")), &QAction::triggered, this, &TF_Admin::btn_ModiClick);
    connect(gridMenu->addAction(QStringLiteral("删除(&X)")), &QAction::triggered, this, &TF_Admin::btn_DeleClick);
    actCopy = gridMenu->addAction(QStringLiteral("复制操作员(&Y)"));
    actPaste = gridMenu->addAction(QStringLiteral("粘贴操作员(&Z)"));
    connect(actCopy, &QAction::triggered, this, &TF_Admin::copyClick);
    connect(actPaste, &QAction::triggered, this, &TF_Admin::pasteClick);
    grid->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid->view(), &QWidget::customContextMenuRequested, this,
        [this](const QPoint& p) { gridMenu->popup(grid->view()->viewport()->mapToGlobal(p)); });

    resize(620, 460);
}

void TF_Admin::FormActivate()
{
    // A copy lives only while the window stays open.
    actPaste->setEnabled(false);
    grid->setQuery(Operators::listSql());
}

bool TF_Admin::extraKey(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F2) {
        btnSearch2Click();
        return true;
    }
    return false;
}

void TF_Admin::reopen()
{
    grid->reload();
}

void TF_Admin::btnSearch2Click()
{
    grid->setFilter(Operators::searchFilter(tkey->text()));
}

void TF_Admin::btn_AddClick()
{
    TF_Admin_Add dlg(session_, this, prompt_);
    if (dlg.exec() == QDialog::Accepted)
        reopen();
}

void TF_Admin::btn_ModiClick()
{
    if (!hasCurrentRow())
        return;
    const qint64 id = currentId();
    TF_Admin_Modi dlg(session_, this, prompt_, id);
    // Saved or refused because another PC changed him, the list shows the
    // operators as they now stand.
    dlg.exec();
    reopen();
    grid->locate(QStringLiteral("id"), id);
}

void TF_Admin::btn_DeleClick()
{
    if (!hasCurrentRow())
        return;
    ops_.remove(grid->shownRow(grid->currentRow(), QStringLiteral("qmv_admin"), Operators::listColumns()));
    reopen();
}

void TF_Admin::copyClick()
{
    if (!hasCurrentRow())
        return;
    copied_ = ops_.copy(currentId());
    actPaste->setEnabled(true);
}

void TF_Admin::pasteClick()
{
    if (!actPaste->isEnabled())
        return;
    ops_.paste(copied_);
    reopen();
}

// ---------------------------------------------------------------- dialogs

OperatorDialog::OperatorDialog(Session& session, QWidget* parent, Prompt* prompt)
    : ModalDialog(session, parent, prompt)
    , ops_(session, *prompt_)
{
    tname = columnEdit(QStringLiteral("qmv_admin.a_name"), Operators::kNameLength);
    comRole = new QComboBox(this);
    tpwd = passwordEdit();
    tpwd1 = passwordEdit();
    // The name and the two passwords take every character: they are stored
    // cleaned.
    tzreoje = makeNumberEdit(2, this);
    // At most six typed characters, whatever value they make (123456 too).
    limitTyping(tzreoje, 6);
    tzreoje->setPrefix(QStringLiteral("￥"));
    chkPos = new QCheckBox(QStringLiteral("POS柜长"), this);
    chkPos->hide();
    chkJy = new QCheckBox(QStringLiteral("停用"), this);
    chkJy->hide();
    btnOK = button(QStringLiteral("确定(F5)"), [this] { btnOKClick(); });
    btnCancel = button(QStringLiteral("取消(Esc)"), [this] { reject(); });
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("用户名称："), tname);
    form->addRow(QStringLiteral("所属角色："), comRole);
    form->addRow(QStringLiteral("用户密码："), tpwd);
    form->addRow(QStringLiteral("再次输入密码："), tpwd1);
    form->addRow(QStringLiteral("抹零金额："), tzreoje);
    form->addRow(QString(), chkJy);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(form);
    lay->addLayout(buttonRow({ btnOK, btnCancel }));
    resize(360, 260);
}

void OperatorDialog::fillRoles()
{
    fillCombo(comRole, ops_.roles(), 0);
}

OperatorFields OperatorDialog::readFields() const
{
    OperatorFields f;
    f.name = tname->text();
    f.roleSn = currentComSn(comRole);
    f.zreoje = tzreoje->value();
    f.pwd = tpwd->text();
    f.pwd2 = tpwd1->text();
    f.pos = chkPos->isChecked();
    f.disabled = chkJy->isChecked();
    return f;
}

TF_Admin_Add::TF_Admin_Add(Session& session, QWidget* parent, Prompt* prompt)
    : OperatorDialog(session, parent, prompt)
{
    setObjectName(QStringLiteral("TF_Admin_Add"));
    setWindowTitle(QStringLiteral("增加操作员"));
}

// Runs when the window is shown, not again when it comes back from another
// program or from a window it did not open modally: that would throw away
// the operator typed and not yet saved.
void TF_Admin_Add::FormActivate()
{
    tname->clear();
    tpwd->clear();
    tpwd1->clear();
    fillRoles();
    tzreoje->setValue(0);
    chkPos->setChecked(false);
    tname->setFocus();
}

void TF_Admin_Add::btnOKClick()
{
    if (!ops_.add(readFields()).isEmpty())
        accept();
}

TF_Admin_Modi::TF_Admin_Modi(Session& session, QWidget* parent, Prompt* prompt, qint64 id)
    : OperatorDialog(session, parent, prompt)
    , id_(id)
{
    setObjectName(QStringLiteral("TF_Admin_Modi"));
    setWindowTitle(QStringLiteral("修改操作员"));
    chkJy->show();
}

// Runs when the window is shown, not again when it comes back from another
// program or from a window it did not open modally: that would throw away
// the changes typed and not yet saved.
void TF_Admin_Modi::FormActivate()
{
    fillRoles();
    OperatorFields f;
    QString sn;
    if (!ops_.load(id_, f, &sn)) {
        // Deleted by another PC since the list read him.
        prompt_->info(kRowGone);
        reject();
        return;
    }
    tname->setText(f.name);
    comRole->setCurrentIndex(comRole->findData(f.roleSn));
    tzreoje->setValue(f.zreoje);
    // The stored password is a hash and is never shown: both edits start
    // empty, and empty edits keep it.
    tpwd->clear();
    tpwd1->clear();
    chkPos->setChecked(f.pos);
    chkJy->setChecked(f.disabled);
    const bool builtIn = Operators::isBuiltIn(sn);
    comRole->setEnabled(!builtIn);
    chkJy->setEnabled(!builtIn);
    tname->setFocus();
}

void TF_Admin_Modi::btnOKClick()
{
    if (ops_.modify(id_, readFields()))
        accept();
    else if (ops_.reread())
        reject(); // the list reads the operators again
}

// ------------------------------------------------------------- password

TF_PwdModi::TF_PwdModi(Session& session, QWidget* parent, Prompt* prompt)
    : ModalDialog(session, parent, prompt)
{
    setObjectName(QStringLiteral("TF_PwdModi"));
    setWindowTitle(QStringLiteral("修改密码"));
    lAdmin = label(QString(), this);
    tOldPwd = passwordEdit();
    tnewpwd = passwordEdit();
    tnewpwd2 = passwordEdit();
    // The new password and its repetition swallow the characters that upset
    // a search; the current password takes what the operator types.
    for (QLineEdit* e : { tnewpwd, tnewpwd2 })
        refuseSearchChars(e);
    btnOK = button(QStringLiteral("修改(F5)"), [this] { btnOKClick(); });
    btnExit = button(QStringLiteral("退出(Esc)"), [this] { reject(); });
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("操作员："), lAdmin);
    form->addRow(QStringLiteral("当前密码："), tOldPwd);
    form->addRow(QStringLiteral("新 密  码："), tnewpwd);
    form->addRow(QStringLiteral("再次输入新密码："), tnewpwd2);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(form);
    lay->addLayout(buttonRow({ btnOK, btnExit }));
    resize(340, 200);
}

// Runs when the window is shown, not again when it comes back from another
// program or from a window it did not open modally: that would throw away
// the passwords typed and not yet saved.
void TF_PwdModi::FormActivate()
{
    lAdmin->setText(session_.login.a_name);
    tOldPwd->clear();
    tnewpwd->clear();
    tnewpwd2->clear();
    tOldPwd->setFocus();
}

void TF_PwdModi::btnOKClick()
{
    if (PasswordChange(session_, *prompt_).change(tOldPwd->text(), tnewpwd->text(), tnewpwd2->text()))
        accept();
}

} // namespace kav
