#include "masterdata/sets/forms/ztgl.h"

#include "core/prompt.h"
#include "core/session.h"
#include "masterdata/forms/form_fields.h"
#include "masterdata/sets/backup_service.h"
#include "masterdata/sets/forms/progress_ticker.h"
#include "widgets/data_grid.h"

#include <QButtonGroup>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace kav {

// ------------------------------------------------------------------ list

TF_Ztgl::TF_Ztgl(Session& session, QWidget* parent, Prompt* prompt)
    : ModalDialog(session, parent, prompt)
    , logic_(session, *prompt_)
{
    // Back from another program or from a window it did not open modally, the
    // window is activated again: the registry is read again.
    activatedOnEveryReturn();
    setWindowTitle(QStringLiteral("帐套管理"));
    btn_Add = button(QStringLiteral("增加"), [this] { btn_AddClick(); });
    btn_Modi = button(QStringLiteral("修改"), [this] { btn_ModiClick(); });
    btn_Backup = new QToolButton(this);
    btn_Backup->setText(QStringLiteral("备份恢复"));
    btn_Backup->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(btn_Backup);
    connect(
        menu->addAction(QStringLiteral("备份帐套数据到文件(&Y)")), &QAction::triggered, this, &TF_Ztgl::btnBackupClick);
    connect(menu->addAction(QStringLiteral("从帐套备份文件恢复数据(&Z)")), &QAction::triggered, this,
        &TF_Ztgl::btnRestoreClick);
    btn_Backup->setMenu(menu);
    btn_Dele = button(QStringLiteral("删除"), [this] { btn_DeleClick(); });
    btn_Exit = button(QStringLiteral("退出"), [this] { reject(); });
    auto* tools = new QHBoxLayout;
    tools->addWidget(btn_Add);
    tools->addWidget(btn_Modi);
    tools->addWidget(btn_Backup);
    tools->addWidget(btn_Dele);
    tools->addWidget(btn_Exit);
    tools->addStretch();

    grid = new DataGrid(session.dm().connZt(), this);
    grid->setColumns({ GridColumn(QStringLiteral("zt_sn"), QStringLiteral("编号"), 80).count(QStringLiteral("记录数:")),
        GridColumn(QStringLiteral("zt_name"), QStringLiteral("帐套名称"), 180),
        GridColumn(QStringLiteral("zt_default"), QStringLiteral("默认帐套"), 70).formatted(flagCellFormat()),
        GridColumn(QStringLiteral("zt_forbid"), QStringLiteral("是否禁用"), 70).formatted(flagCellFormat()),
        GridColumn(QStringLiteral("zt_note"), QStringLiteral("备注"), 200) });
    connect(grid, &DataGrid::activated, this, [this](int) { btn_ModiClick(); });
    // A double click modifies the set and Esc closes; Enter does neither
    // and moves no focus.
    grid->setEnterActivates(false);
    setEnterMovesFocus(false);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addWidget(grid, 1);
    resize(680, 420);
}

TF_Ztgl::~TF_Ztgl()
{
    if (registryOpened_)
        session_.dm().closeZtDb();
}

void TF_Ztgl::FormActivate()
{
    // The registry stays open while the window is; the logged-in account set
    // stays open as well, since its copies are database snapshots.
    if (!session_.dm().connZt().isOpen()) {
        session_.dm().connectZtDb();
        registryOpened_ = true;
    }
    openData();
}

void TF_Ztgl::done(int r)
{
    if (registryOpened_) {
        session_.dm().closeZtDb();
        registryOpened_ = false;
    }
    ModalDialog::done(r);
}

void TF_Ztgl::openData()
{
    const QString id = currentId();
    grid->setQuery(QStringLiteral("select * from qmv_xtzt order by id"));
    if (!id.isEmpty())
        grid->locate(QStringLiteral("id"), id);
}

QString TF_Ztgl::currentId() const
{
    return grid->rowCount() > 0 && grid->currentRow() >= 0 ? grid->currentText(QStringLiteral("id")) : QString();
}

void TF_Ztgl::btn_AddClick()
{
    TF_Ztgl_Add dlg(session_, this, prompt_);
    if (dlg.exec() == QDialog::Accepted)
        openData();
}

void TF_Ztgl::btn_ModiClick()
{
    const QString id = currentId();
    if (id.isEmpty())
        return;
    TF_Ztgl_Modi dlg(session_, this, prompt_, id);
    // Saved or refused because another PC changed the set, the list shows
    // the sets as they now stand.
    dlg.exec();
    openData();
}

void TF_Ztgl::btn_DeleClick()
{
    const QString id = currentId();
    if (id.isEmpty())
        return;
    logic_.remove(grid->shownRow(grid->currentRow(), QStringLiteral("qmv_xtzt"),
        { QStringLiteral("zt_sn"), QStringLiteral("zt_name"), QStringLiteral("zt_note"), QStringLiteral("zt_default"),
            QStringLiteral("zt_forbid"), QStringLiteral("zt_dbname") }));
    openData();
}

void TF_Ztgl::btnBackupClick()
{
    const QString id = currentId();
    if (id.isEmpty())
        return;
    TF_Ztgl_BackUp dlg(session_, this, prompt_, id);
    dlg.exec();
}

void TF_Ztgl::btnRestoreClick()
{
    const QString id = currentId();
    if (id.isEmpty() || !logic_.canRestore(id))
        return;
    TF_Ztgl_Restore dlg(session_, this, prompt_, id);
    dlg.exec();
}

// ------------------------------------------------------------ add, modify

ZtglEditForm::ZtglEditForm(Session& session, QWidget* parent, Prompt* prompt, const QString& id)
    : ModalDialog(session, parent, prompt)
    , logic_(session, *prompt_)
    , id_(id)
{
    setWindowTitle(id.isEmpty() ? QStringLiteral("建立新帐套") : QStringLiteral("修改帐套"));
    tname = columnEdit(QStringLiteral("qmv_xtzt.zt_name"), 32);
    tnote = columnEdit(QStringLiteral("qmv_xtzt.zt_note"), 32);
    // The set's name and note are free text: they swallow the characters
    // that upset a search. The server location, which names a user with an
    // at sign, takes every character.
    refuseSearchChars(tname);
    refuseSearchChars(tnote);
    chkDefault = new QRadioButton(QStringLiteral("默认帐套"));
    chkForbid = new QRadioButton(QStringLiteral("禁用帐套"));
    // One group, so that at most one of them is chosen; none may be.
    auto* group = new QButtonGroup(this);
    group->addButton(chkDefault);
    group->addButton(chkForbid);
    group->setExclusive(false);
    connect(chkDefault, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            chkForbid->setChecked(false);
    });
    connect(chkForbid, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            chkDefault->setChecked(false);
    });
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("帐套名称："), tname);
    form->addRow(QStringLiteral("帐套备注："), tnote);
    if (id.isEmpty()) {
        // The location is kept in the registry's file-name column.
        tserver = columnEdit(QStringLiteral("qmv_xtzt.zt_dbname"));
        tserver->setPlaceholderText(QStringLiteral("留空则保存在本机"));
        form->addRow(QStringLiteral("数据库服务器："), tserver);
        // The form of a server address on a line of its own, whole whatever
        // the width of the box.
        auto* hint = new QLabel(QStringLiteral("例如：postgresql://用户@主机:端口/数据库"));
        hint->setStyleSheet(QStringLiteral("color: gray"));
        form->addRow(QString(), hint);
    }
    auto* flags = new QHBoxLayout;
    flags->addWidget(chkDefault);
    flags->addWidget(chkForbid);
    flags->addStretch();
    form->addRow(QString(), flags);
    btnOK = button(QStringLiteral("确定(F5)"), [this] { saveValue(); });
    btnExit = button(QStringLiteral("取消(Esc)"), [this] { reject(); });
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttonRow({ btnOK, btnExit }));
    // F5 saves and Esc closes; Enter leaves the focus where it is.
    setEnterMovesFocus(false);
}

// Runs when the window is shown, not again when it comes back from another
// program or from a window it did not open modally: that would throw away
// the name and note typed and not yet saved.
void ZtglEditForm::FormActivate()
{
    if (id_.isEmpty()) {
        tname->clear();
        tnote->clear();
        tserver->clear();
        chkDefault->setChecked(false);
        chkForbid->setChecked(false);
        return;
    }
    const AccountSetRow r = logic_.row(id_);
    shown_ = logic_.shownSet(id_);
    if (shown_.isNull()) {
        // Deleted by another PC since the list read it.
        prompt_->info(kRowGone);
        reject();
        return;
    }
    tname->setText(r.zt_name);
    tnote->setText(r.zt_note);
    chkDefault->setChecked(r.zt_default);
    chkForbid->setChecked(r.zt_forbid);
    // The built-in set cannot be disabled.
    chkForbid->setEnabled(r.zt_sn != QLatin1String("100001"));
    tname->setFocus();
}

void ZtglEditForm::saveValue()
{
    AccountSets::Fields f;
    f.name = tname->text();
    f.note = tnote->text();
    f.isDefault = chkDefault->isChecked();
    f.forbidden = chkForbid->isChecked();
    if (tserver)
        f.server = tserver->text();
    const bool ok = id_.isEmpty() ? !logic_.saveNew(f).isEmpty() : logic_.saveModi(shown_, f);
    if (ok)
        accept();
    else if (!id_.isEmpty() && logic_.reread())
        reject(); // the list reads the sets again
}

// ------------------------------------------------------- backup, restore

ZtglFileForm::ZtglFileForm(Session& session, QWidget* parent, Prompt* prompt, const QString& id, Mode mode)
    : ModalDialog(session, parent, prompt)
    , logic_(session, *prompt_)
    , id_(id)
    , mode_(mode)
{
    setWindowTitle(
        mode == Mode::Backup ? QStringLiteral("帐套数据备份到文件") : QStringLiteral("从备份文件恢复帐套数据"));
    const AccountSetRow r = logic_.row(id);
    lInfo = new QLabel(QStringLiteral("帐套信息：") + r.zt_name + QStringLiteral("  ") + r.zt_note);
    tPath = new QLineEdit;
    btnPath = button(QStringLiteral("..."), [this] { btnPathClick(); });
    progressBar = new QProgressBar;
    ticker_ = new ProgressTicker(progressBar, this);
    auto* path = new QHBoxLayout;
    path->addWidget(tPath, 1);
    path->addWidget(btnPath);
    auto* form = new QFormLayout;
    form->addRow(lInfo);
    form->addRow(QStringLiteral("备份位置："), path);
    form->addRow(QStringLiteral("备份进度："), progressBar);
    btnOK = button(QStringLiteral("确定(F5)"), [this] { btnOKClick(); });
    btnExit = button(QStringLiteral("退出(Esc)"), [this] { reject(); });
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttonRow({ btnOK, btnExit }));
    // F5 copies and Esc closes; Enter neither moves on to the chooser nor
    // presses it.
    setEnterMovesFocus(false);
    resize(520, 180);
}

void ZtglFileForm::btnPathClick()
{
    const QString start = chooserFolder();
    const QString chosen = mode_ == Mode::Backup
        ? QFileDialog::getExistingDirectory(this, QStringLiteral("选择备份目录"), start)
        : QFileDialog::getOpenFileName(
            this, QString(), start, QStringLiteral("备份文件 (*.dat *.DAT);;所有文件 (*)"));
    if (!chosen.isEmpty())
        tPath->setText(QDir::toNativeSeparators(chosen));
}

QString ZtglFileForm::chooserFolder()
{
    return BackupService(session_).chooserFolder(logic_.row(id_).zt_dbname, tPath->text());
}

void ZtglFileForm::btnOKClick()
{
    const QString path = tPath->text().trimmed();
    if (path.isEmpty()) {
        prompt_->warn(mode_ == Mode::Backup ? kBackupPathRequired : kRestorePathRequired);
        return;
    }
    ticker_->start();
    TickerPrompt told(*ticker_, *prompt_);
    AccountSets logic(session_, told);
    const bool ok
        = mode_ == Mode::Backup ? !logic.backupToFolder(id_, path).isEmpty() : logic.restoreFromFile(id_, path);
    if (ok)
        accept();
    else
        ticker_->reset();
}

} // namespace kav
