/*
 * Collects up to six search texts for a partner list and applies them while the dialog is still
 * open. Each activation empties the boxes and refills the two combos; confirming writes the
 * criteria into the list and makes it filter. Cancelling leaves the list's criteria and filter
 * untouched. The two subclasses choose the partner kind, and the customer one also changes what
 * Enter does.
 */
#include "masterdata/partners/forms/partner_search.h"

#include "core/combo_lists.h"
#include "core/session.h"
#include "masterdata/partners/forms/partner_list_form.h"
#include "masterdata/partners/partner_kind.h"
#include "widgets/combo_fill.h"
#include "widgets/search_length.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kav {

PartnerSearchDialog::PartnerSearchDialog(
    Session& session, PartnerListForm& list, const PartnerKind& kind, QWidget* parent, Prompt* prompt)
    : PartnerForm(session, parent, prompt)
    , list_(list)
    , kind_(kind)
{
    const bool kh = kind.isCustomer();
    setWindowTitle(kh ? QStringLiteral("客户查找") : QStringLiteral("供货商查找"));
    tname = lineEdit(64);
    tlxr = lineEdit(16);
    ttele = lineEdit(32);
    taddress = lineEdit(64);
    // Each box's own maximum length is read back here, so the limits are written only once, above.
    for (QLineEdit* e : { tname, tlxr, ttele, taddress })
        holdSearch(e, e->maxLength());
    comType = new QComboBox;
    comZone = new QComboBox;
    auto* form = new QFormLayout;
    form->addRow(kh ? QStringLiteral("客户名称：") : QStringLiteral("供货商名称："), tname);
    form->addRow(QStringLiteral("联系人："), tlxr);
    form->addRow(QStringLiteral("联系电话："), ttele);
    form->addRow(QStringLiteral("联系地址："), taddress);
    form->addRow(kh ? QStringLiteral("客户类型：") : QStringLiteral("供货商类型："), comType);
    form->addRow(QStringLiteral("所属地区："), comZone);
    btnOK = new QPushButton(QStringLiteral("确定(F5)"));
    btnCancel = new QPushButton(QStringLiteral("取消(Esc)"));
    auto* buttons = buttonRow({ btnOK, btnCancel });
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, &PartnerSearchDialog::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void PartnerSearchDialog::FormActivate()
{
    for (QLineEdit* e : { tname, tlxr, ttele, taddress })
        e->clear();
    const bool kh = kind_.isCustomer();
    // Customer and supplier types come from different views and name columns, while both kinds
    // share the areas in qmv_zone.
    fillCombo(comType,
        setVclComItems(session_, kh ? QStringLiteral("qmv_khtype") : QStringLiteral("qmv_ghstype"),
            kh ? QStringLiteral("kt_name") : QStringLiteral("gt_name"), QStringLiteral("id"), QStringLiteral("1"), {}),
        0);
    fillCombo(comZone,
        setVclComItems(session_, QStringLiteral("qmv_zone"), QStringLiteral("z_name"), QStringLiteral("id"),
            QStringLiteral("1"), {}),
        0);
    tname->setFocus();
}

void PartnerSearchDialog::btnOKClick()
{
    // The criteria are built afresh and replace the old ones whole, so nothing from an earlier
    // search survives in a field left blank. Spaces at both ends are cut: " abc " becomes "abc",
    // and a box holding only spaces counts as blank. The combos hand over the text they show, not
    // an id.
    PartnerCriteria c;
    c.name = tname->text().trimmed();
    c.contact = tlxr->text().trimmed();
    c.phone = ttele->text().trimmed();
    c.address = taddress->text().trimmed();
    c.type = comType->currentText().trimmed();
    c.zone = comZone->currentText().trimmed();
    // filterData reads the list's criteria, so they must be stored before the call.
    list_.criteria = c;
    list_.filterData();
    accept();
}

TF_Khgl_Search::TF_Khgl_Search(Session& session, PartnerListForm& list, QWidget* parent, Prompt* prompt)
    : PartnerSearchDialog(session, list, customerKind(), parent, prompt)
{
    // The customer search's keys are F5 and Esc: Enter leaves the focus in
    // its box.
    setEnterMovesFocus(false);
}

TF_Ghsgl_Search::TF_Ghsgl_Search(Session& session, PartnerListForm& list, QWidget* parent, Prompt* prompt)
    : PartnerSearchDialog(session, list, supplierKind(), parent, prompt)
{ }

} // namespace kav
