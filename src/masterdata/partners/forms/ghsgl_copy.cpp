/*
 * Shows the customers given by copyableCustomersQuery, narrows them by a search text and passes
 * the id of the current row to copyCustomerToSupplier. Activation runs the query, while typing
 * only changes the filter laid over its rows. The button, the double click and the save key all
 * end in btnOKClick(), which accepts the dialog only when the copy returned something.
 */
#include "masterdata/partners/forms/ghsgl_copy.h"

#include "core/session.h"
#include "core/text_clean.h"
#include "masterdata/partners/supplier_copy.h"
#include "widgets/data_grid.h"
#include "widgets/search_length.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kav {

TF_Ghsgl_Copy::TF_Ghsgl_Copy(Session& session, QWidget* parent, Prompt* prompt)
    : PartnerForm(session, parent, prompt)
{
    // Back from another program or from a window it did not open modally, the
    // window is activated again: the customers are read again under the text
    // typed into the search box.
    activatedOnEveryReturn();
    setWindowTitle(QStringLiteral("复制客户资料到供货商信息"));
    auto* search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("输入客户信息查找：")));
    tkey = new QLineEdit;
    refuseSearchChars(tkey);
    holdSearch(tkey, QStringList { QStringLiteral("qmv_khxx.kh_sn"), QStringLiteral("qmv_khxx.kh_name"), QStringLiteral("qmv_khxx.kh_jm"), QStringLiteral("qmv_khxx.kh_lxr"), QStringLiteral("qmv_khxx.kh_tele"), QStringLiteral("qmv_khxx.kh_address") });
    search->addWidget(tkey, 1);
    grid = new DataGrid(session.db(), this);
    grid->setColumns({ GridColumn(QStringLiteral("kh_name"), QStringLiteral("客户名称"), 160),
        GridColumn(QStringLiteral("kh_lxr"), QStringLiteral("联系人"), 70),
        GridColumn(QStringLiteral("kh_tele"), QStringLiteral("联系电话"), 100),
        GridColumn(QStringLiteral("kh_address"), QStringLiteral("联系地址"), 160) });
    btnOK = new QPushButton(QStringLiteral("确定(F5)"));
    btnExit = new QPushButton(QStringLiteral("退出(Esc)"));
    auto* buttons = buttonRow({ btnOK, btnExit });
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(search);
    layout->addWidget(grid, 1);
    layout->addLayout(buttons);
    // The text is trimmed first, so " ab " searches like "ab" and a box of blanks like an empty
    // one.
    connect(tkey, &QLineEdit::textChanged, this, [this](const QString& t) {
        grid->setFilter(FilterGroup::search(
            { QStringLiteral("kh_jm"), QStringLiteral("kh_name"), QStringLiteral("kh_lxr"), QStringLiteral("kh_tele") },
            t.trimmed()));
    });
    connect(btnOK, &QPushButton::clicked, this, &TF_Ghsgl_Copy::btnOKClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(grid, &DataGrid::activated, this, [this](int) { btnOKClick(); });
    // A customer is copied by F5, 确定 or a double click; Enter copies none
    // and moves no focus.
    grid->setEnterActivates(false);
    setEnterMovesFocus(false);
    resize(600, 420);
}

void TF_Ghsgl_Copy::FormActivate()
{
    // The query is built anew on each activation, so a customer that can no longer be copied drops
    // out of the list.
    const SqlQuery q = copyableCustomersQuery(session_);
    grid->setQuery(q.sql, q.params);
}

void TF_Ghsgl_Copy::btnOKClick()
{
    // Without a row there is no id to copy. The dialog then closes as rejected, so the opener does
    // not take it for a finished copy.
    if (grid->rowCount() == 0) {
        reject();
        return;
    }
    // An empty result means no copy was made: the dialog stays open on the same list and another
    // customer can be tried.
    if (!copyCustomerToSupplier(session_, *prompt_, grid->currentValue(QStringLiteral("id")).toLongLong()).isEmpty())
        accept();
}

} // namespace kav
