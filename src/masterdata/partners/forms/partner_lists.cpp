/*
 * Supplies what differs between the customer and supplier lists: their columns and the dialogs
 * they open. PartnerListForm calls these overrides from its own handlers and reloads the grid when
 * a dialog returns, so the overrides only run the dialog. Both column sets start from
 * partnerColumns, and each kind appends its own at the end. The supplier list also adds a copy
 * button to the toolbar that the base constructor has already filled.
 */
#include "core/number_format.h"
#include "core/session.h"
#include "masterdata/forms/form_fields.h"
#include "masterdata/partners/forms/ghsgl.h"
#include "masterdata/partners/forms/ghsgl_add.h"
#include "masterdata/partners/forms/ghsgl_copy.h"
#include "masterdata/partners/forms/khgl.h"
#include "masterdata/partners/forms/khgl_add.h"
#include "masterdata/partners/forms/partner_search.h"
#include "masterdata/partners/partner_kind.h"
#include "widgets/data_grid.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace kav {

namespace {

// The balance columns of both lists.
CellFormat moneyFormat()
{
    // The part after the semicolon is for negative amounts and puts the minus sign before the
    // currency sign.
    DisplayFormat f;
    f.displayFormat = QStringLiteral("￥,0.00;-￥,0.00");
    return cellFormat(f);
}

// The columns both lists share after the name, type and area.
std::vector<GridColumn> partnerColumns(
    const PartnerKind& k, const QString& what, const QString& typeField, const QString& balance)
{
    // The kind turns the short names into its own field names. The type field is passed in whole
    // because the two lists name it differently, ktname and gt_name, while z_name is the same for
    // both.
    return { GridColumn(k.col("sn"), QStringLiteral("编号"), 70).label(QStringLiteral("记录数")),
        GridColumn(k.col("name"), what + QStringLiteral("名称"), 160).count(QString()),
        GridColumn(k.col("lxr"), QStringLiteral("联系人"), 70),
        GridColumn(k.col("tele"), QStringLiteral("联系电话"), 100),
        GridColumn(typeField, what + QStringLiteral("类型"), 80),
        GridColumn(QStringLiteral("z_name"), QStringLiteral("所属地区"), 80),
        GridColumn(k.col("lwje"), balance, 100).formatted(moneyFormat()),
        GridColumn(k.col("address"), QStringLiteral("联系地址"), 160),
        GridColumn(k.col("default"), QStringLiteral("默认") + what, 80).formatted(flagCellFormat()),
        GridColumn(k.col("forbid"), QStringLiteral("禁用"), 50).formatted(flagCellFormat()),
        GridColumn(k.col("jm"), QStringLiteral("简码"), 80), GridColumn(k.col("note"), QStringLiteral("备注"), 120) };
}

} // namespace

TF_Khgl::TF_Khgl(Session& session, QWidget* parent, Prompt* prompt)
    : PartnerListForm(session, parent, prompt, customerKind())
{ }

std::vector<GridColumn> TF_Khgl::columns() const
{
    std::vector<GridColumn> cols = partnerColumns(
        customerKind(), QStringLiteral("客户"), QStringLiteral("ktname"), QStringLiteral("我方应收金额"));
    cols.push_back(GridColumn(QStringLiteral("kh_uname"), QStringLiteral("业务员"), 100).formatted(nameListFormat()));
    // PartnerListForm::FormActivate shows or hides this column by its field name, so the name must
    // stay the same in both places.
    cols.push_back(GridColumn(QStringLiteral("ck_name"), QStringLiteral("所属仓库"), 90));
    return cols;
}

void TF_Khgl::openAdd()
{
    // exec blocks until the dialog closes, which btnAddClick needs before it clears callerForm and
    // reloads. The result isn't used, since the list is read again either way.
    TF_Khgl_Add dlg(session_, this, prompt_);
    dlg.exec();
}

void TF_Khgl::openModi(const QString& code)
{
    TF_Khgl_Modi dlg(session_, code, this, prompt_);
    dlg.exec();
}

void TF_Khgl::openSearch()
{
    // The list is passed twice: first as the receiver of the criteria, then as the parent widget.
    TF_Khgl_Search dlg(session_, *this, this, prompt_);
    dlg.exec();
}

TF_Ghsgl::TF_Ghsgl(Session& session, QWidget* parent, Prompt* prompt)
    : PartnerListForm(session, parent, prompt, supplierKind())
{
    // Back from another program or from a window it did not open modally, the
    // window is activated again: the suppliers are read again under the search
    // that ran last.
    activatedOnEveryReturn();
    btnCopy = new QPushButton(QStringLiteral("复制"));
    btnCopy->setAutoDefault(false);
    // Index 4 comes after the four buttons for add, modify, delete and search, so copy stands just
    // before print. Reordering the base toolbar means changing this number.
    tools->insertWidget(4, btnCopy);
    connect(btnCopy, &QPushButton::clicked, this, &TF_Ghsgl::btnCopyClick);
}

std::vector<GridColumn> TF_Ghsgl::columns() const
{
    std::vector<GridColumn> cols = partnerColumns(
        supplierKind(), QStringLiteral("供货商"), QStringLiteral("gt_name"), QStringLiteral("我方应付金额"));
    cols.push_back(GridColumn(QStringLiteral("ck_name"), QStringLiteral("所属仓库"), 90));
    return cols;
}

void TF_Ghsgl::openAdd()
{
    TF_Ghsgl_Add dlg(session_, this, prompt_);
    dlg.exec();
}

void TF_Ghsgl::openModi(const QString& code)
{
    TF_Ghsgl_Modi dlg(session_, code, this, prompt_);
    dlg.exec();
}

void TF_Ghsgl::openSearch()
{
    TF_Ghsgl_Search dlg(session_, *this, this, prompt_);
    dlg.exec();
}

void TF_Ghsgl::btnCopyClick()
{
    TF_Ghsgl_Copy dlg(session_, this, prompt_);
    dlg.exec();
    // The list is read again whether or not the dialog was confirmed.
    grid->reload();
}

} // namespace kav
