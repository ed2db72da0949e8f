/*
 * Holds two dialogs: a list from which a customer type is chosen, and the rename of a single type
 * opened from it. The list reads the types on activation and again after each rename dialog. The
 * rename dialog reads its type once, in the constructor, and saves against that reading, so a
 * change made meanwhile on another PC is noticed.
 */
#include "masterdata/partners/forms/khgl_type.h"

#include "core/session.h"
#include "masterdata/partners/customer_types.h"
#include "widgets/column_length.h"
#include "widgets/data_grid.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kav {

TF_Khgl_Type::TF_Khgl_Type(Session& session, QWidget* parent, Prompt* prompt)
    : PartnerForm(session, parent, prompt)
{
    setWindowTitle(QStringLiteral("客户类型"));
    grid = new DataGrid(session.db(), this);
    grid->setColumns({ GridColumn(QStringLiteral("kt_sn"), QStringLiteral("类型编号"), 80),
        GridColumn(QStringLiteral("kt_name"), QStringLiteral("类型名称"), 160) });
    btnModi = new QPushButton(QStringLiteral("修改"));
    btnOK = new QPushButton(QStringLiteral("确定"));
    btnExit = new QPushButton(QStringLiteral("退出"));
    auto* buttons = buttonRow({ btnModi, btnOK, btnExit });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid, 1);
    layout->addLayout(buttons);
    connect(btnModi, &QPushButton::clicked, this, &TF_Khgl_Type::btnModiClick);
    connect(btnOK, &QPushButton::clicked, this, &TF_Khgl_Type::btnOKClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(grid, &DataGrid::activated, this, [this](int) { btnOKClick(); });
    resize(360, 320);
}

void TF_Khgl_Type::FormActivate()
{
    grid->setQuery(QStringLiteral("select * from qmv_khtype order by id"));
}

void TF_Khgl_Type::btnModiClick()
{
    if (grid->rowCount() == 0)
        return;
    // Only the code is passed on. The rename dialog reads the type itself, as the name in the grid
    // may be out of date.
    TF_Khgl_Type_Sele dlg(session_, grid->currentText(QStringLiteral("kt_sn")), this, prompt_);
    dlg.exec();
    // The list is read again even after a rejected rename, since the rejection may mean that the
    // type was changed elsewhere.
    grid->reload();
}

void TF_Khgl_Type::btnOKClick()
{
    if (grid->rowCount() == 0)
        return;
    // The code is copied before accept(), so chosenCode() does not depend on the grid once the
    // dialog is closed.
    chosen_ = grid->currentText(QStringLiteral("kt_sn"));
    accept();
}

TF_Khgl_Type_Sele::TF_Khgl_Type_Sele(Session& session, const QString& typeCode, QWidget* parent, Prompt* prompt)
    : PartnerForm(session, parent, prompt)
    , type_(shownCustomerType(session, typeCode))
{
    setWindowTitle(QStringLiteral("客户类型修改"));
    tname = new QLineEdit(type_.value(QStringLiteral("kt_name")));
    // The new name also goes into the customers' copy, so it has to fit both columns.
    holdColumn(tname, { QStringLiteral("qmv_khtype.kt_name"), QStringLiteral("qmv_khxx.kt_name") }, 16);
    btnSave = new QPushButton(QStringLiteral("保存(F5)"));
    btnExit = new QPushButton(QStringLiteral("退出(Esc)"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("级别名称："), tname);
    auto* buttons = buttonRow({ btnSave, btnExit });
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    connect(btnSave, &QPushButton::clicked, this, &TF_Khgl_Type_Sele::btnSaveClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_Khgl_Type_Sele::btnSaveClick()
{
    // There are three outcomes: a rename accepts; a refusal with the row unchanged leaves the
    // dialog open with the typed name, ready to be corrected; a refusal with the row changed or
    // gone closes it, because type_ no longer matches and another try would be refused too.
    if (renameCustomerType(session_, *prompt_, type_, tname->text()))
        accept();
    else if (rowState(session_.db(), type_) != RowState::AsShown)
        reject(); // refused because another PC changed the type: the list reads the types again
}

} // namespace kav
