/*
 * Builds one window for adding or modifying a customer or a supplier and carries data between its
 * boxes and PartnerEditor. The constructor only lays out the boxes; FormActivate() fills the combo
 * lists and, for a modify, loads the party into rec_, so it has to run before anything is saved.
 * btnOKClick() collects the boxes through input() and either adds the party or modifies it against
 * rec_. While the area panel is open for a customer, the save, escape and F8 keys go to the panel
 * first.
 */
#include "masterdata/partners/forms/partner_dialog.h"

#include "core/prompt.h"
#include "core/session.h"
#include "masterdata/partners/customer_types.h"
#include "masterdata/partners/forms/area_picker.h"
#include "masterdata/partners/forms/ghsgl_type.h"
#include "masterdata/partners/forms/khgl_type.h"
#include "masterdata/partners/partner_kind.h"
#include "widgets/column_length.h"
#include "widgets/combo_fill.h"
#include "widgets/number_box.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kav {

// editor_ is built from prompt_, which the base class has set by then, and not from the parameter,
// which may be null. kind_ is kept as a reference, so the kind passed in must outlive the dialog.
PartnerDialog::PartnerDialog(
    Session& session, QWidget* parent, Prompt* prompt, const PartnerKind& kind, const QString& code)
    : PartnerForm(session, parent, prompt)
    , kind_(kind)
    , editor_(session, *prompt_, kind)
    , code_(code)
{
    const bool kh = kind.isCustomer();
    if (kh)
        setWindowTitle(isModify() ? QStringLiteral("修改客户") : QStringLiteral("增加客户"));
    else
        setWindowTitle(isModify() ? QStringLiteral("修改供货商") : QStringLiteral("添加供货商"));
    // This shorter limit applies to the area and the contact: 32 for a customer, 16 for a
    // supplier.
    const int shortLength = kh ? 32 : 16;
    // Each box holds what its column holds, or the shorter length the window
    // gives it.
    auto column = [&kind](const char* suffix) { return QStringList { kind.table + QLatin1Char('.') + kind.col(suffix) }; };
    tname = new QLineEdit;
    holdColumn(tname, column("name"));
    comType = new QComboBox;
    btnType = new QToolButton;
    btnType->setText(QStringLiteral("..."));
    tZone = new QLineEdit;
    // The area name is kept with the party and in the area table, so it has to fit both columns.
    holdColumn(tZone, { kind.table + QStringLiteral(".z_name"), QStringLiteral("qmv_zone.z_name") }, shortLength);
    tZone->setToolTip(QStringLiteral("不存在的地区保存后会自动加入"));
    btnZone = new QToolButton;
    btnZone->setText(QStringLiteral("..."));
    ttele = new QLineEdit;
    holdColumn(ttele, column("tele"), 32);
    tlxr = new QLineEdit;
    holdColumn(tlxr, column("lxr"), shortLength);
    tje = new QDoubleSpinBox;
    tje->setPrefix(QStringLiteral("￥"));
    tje->setDecimals(2);
    tje->setRange(-1e12, 1e12); // any balance an amount column holds to the cent
    tje->setButtonSymbols(QAbstractSpinBox::NoButtons);
    tje->setGroupSeparatorShown(true);
    limitTyping(tje, 10);
    taddress = new QLineEdit;
    holdColumn(taddress, column("address"));
    tnote = new QPlainTextEdit;
    tnote->setMaximumHeight(60);
    holdColumn(tnote, column("note"));
    lCk = new QLabel(QStringLiteral("绑定仓库："));
    comCk = new QComboBox;
    chkDefault = new QCheckBox(kh ? QStringLiteral("默认客户") : QStringLiteral("默认供货商"));
    chkForbid = new QCheckBox(QStringLiteral("禁用"));
    btnOK = new QPushButton(QStringLiteral("确定(F5)"));
    btnCancel = new QPushButton(QStringLiteral("取消(Esc)"));

    auto* g = new QGridLayout;
    int r = 0;
    // Puts a caption and its box on grid line r and moves on to the next line; `extra` sits to the
    // right of the box. Lines added without this helper must advance r themselves, or the next one
    // would land on top of them.
    auto row = [&](const QString& caption, QWidget* w, QWidget* extra = nullptr) {
        g->addWidget(new QLabel(caption), r, 0);
        if (extra) {
            auto* h = new QHBoxLayout;
            h->addWidget(w, 1);
            h->addWidget(extra);
            g->addLayout(h, r, 1);
        } else {
            g->addWidget(w, r, 1);
        }
        ++r;
    };
    row(kh ? QStringLiteral("客户名称：") : QStringLiteral("供货商名称："), tname);
    row(kh ? QStringLiteral("客户类型：") : QStringLiteral("供货商类型："), comType, btnType);
    row(QStringLiteral("所属地区："), tZone, btnZone);
    row(QStringLiteral("联系电话："), ttele);
    row(QStringLiteral("联系人："), tlxr);
    row(kh ? QStringLiteral("期初应收：") : QStringLiteral("期初应付："), tje);
    auto* note = new QLabel(kh ? QStringLiteral("(新增此客户时,如果此客户目前欠我方的货款金额,可以在往来帐款\n"
                                                "中的应收款功能输入期初金额.)")
                               : QStringLiteral("(期初应付:新增此供应商时,我方目前欠此供应商的货款金额.\n"
                                                "可以在往来帐款的应付款功能中输入期初金额.)"));
    note->setStyleSheet(QStringLiteral("color: red"));
    g->addWidget(note, r++, 1);
    row(QStringLiteral("联系地址："), taddress);
    row(QStringLiteral("备        注："), tnote);
    // For suppliers tvUser stays null, which fillSalesmen() and input() test before using it.
    if (kh) {
        tvUser = new QTreeWidget;
        tvUser->setHeaderHidden(true);
        tvUser->setMaximumHeight(120);
        row(QStringLiteral("所属业务员："), tvUser);
    }
    // The warehouse line is added by hand because its label has to be kept in lCk: FormActivate()
    // hides label and box together.
    g->addWidget(lCk, r, 0);
    g->addWidget(comCk, r++, 1);
    auto* flags = new QHBoxLayout;
    flags->addWidget(chkDefault);
    flags->addWidget(chkForbid);
    flags->addStretch();
    g->addLayout(flags, r++, 1);

    // The picker takes tZone and the caller's name, so it is made after the box, and after kind_
    // and code_ are set.
    zonePicker = new AreaPicker(session, *prompt_, tZone, callerForm(), this);
    auto* buttons = buttonRow({ btnOK, btnCancel });
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(g);
    layout->addWidget(zonePicker);
    layout->addLayout(buttons);

    connect(btnOK, &QPushButton::clicked, this, &PartnerDialog::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnType, &QToolButton::clicked, this, &PartnerDialog::btnTypeClick);
    connect(btnZone, &QToolButton::clicked, zonePicker, &AreaPicker::popup);
    resize(480, 560);
}

// A customer being modified gives "khgl_modi", a supplier being added "ghsgl_add".
QString PartnerDialog::callerForm() const
{
    return (kind_.isCustomer() ? QStringLiteral("khgl_") : QStringLiteral("ghsgl_"))
        + (isModify() ? QStringLiteral("modi") : QStringLiteral("add"));
}

// `select` is a type code for customers and a type name for suppliers. The items are read again on
// each call, so types changed in the type window show up. With the codes A, B and C, selecting B
// gives index 1; selecting D gives 0 in an add and -1 in a modify.
void PartnerDialog::fillTypes(const QString& select)
{
    const ComboList items = editor_.typeItems();
    // A new party starts on the first item; a stored one shows its own type,
    // or none when its type is no longer listed.
    int index = -1;
    for (int i = 0; i < int(items.size()) && index < 0; ++i) {
        // Customers hold their type by code, suppliers by name. A customer's
        // type is found by its code, not by its name: two types may share a
        // name (renaming checks none), and the first item of that name would
        // move the customer to the other type when the dialog is saved.
        const ComboItem& item = items[size_t(i)];
        if ((kind_.isCustomer() ? item.code : item.text) == select)
            index = i;
    }
    if (index < 0 && !isModify())
        index = 0;
    fillCombo(comType, items, index);
}

// For a modify, rec_ must be loaded before this call, as the ticks come from the salesman names
// stored in it. ticks runs parallel to staff_: entry i belongs to salesman i.
void PartnerDialog::fillSalesmen()
{
    if (!tvUser)
        return;
    tvUser->clear();
    staff_ = editor_.staff();
    // All salesmen hang under this single root; input() relies on that and reads only the children
    // of the first top-level item.
    auto* root = new QTreeWidgetItem(tvUser, { QStringLiteral("选择业务员") });
    const std::vector<bool> ticks = isModify() ? PartnerEditor::tickedSalesmen(staff_, rec_.salesmanNames)
                                               : std::vector<bool>(staff_.size(), false);
    for (size_t i = 0; i < staff_.size(); ++i) {
        auto* item = new QTreeWidgetItem(root, { staff_[i].name });
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, ticks[i] ? Qt::Checked : Qt::Unchecked);
    }
    tvUser->expandAll();
}

void PartnerDialog::FormActivate()
{
    // ck receives the index of the warehouse an add starts on; a modify ignores it and looks up
    // the stored warehouse instead.
    int ck = 0;
    const ComboList warehouses = editor_.warehouseItems(&ck);
    const bool ckVisible = editor_.warehouseVisible();
    lCk->setVisible(ckVisible);
    comCk->setVisible(ckVisible);
    zonePicker->hide();
    // An add has no record to load, so each box is set to its empty state and the amount is open
    // for entry.
    if (!isModify()) {
        fillTypes({});
        fillCombo(comCk, warehouses, ck);
        for (QLineEdit* e : { tname, tlxr, ttele, taddress, tZone })
            e->clear();
        tnote->clear();
        tje->setValue(0);
        tje->setEnabled(true);
        chkDefault->setChecked(false);
        chkForbid->setChecked(false);
        fillSalesmen();
        tname->setFocus();
        return;
    }
    rec_ = editor_.load(code_);
    if (rec_.id == 0) {
        // Deleted by another PC since the list read it.
        prompt_->info(kRowGone);
        reject();
        return;
    }
    // The type is passed in the form fillTypes() compares: the code for a customer, the name for a
    // supplier.
    fillTypes(kind_.isCustomer() ? rec_.typeCode : rec_.typeName);
    // The item of the stored warehouse name, the first one of that name. Two
    // warehouses may share a name (none is refused): the party's own one is
    // taken then, as saving the other would bind the party to a warehouse
    // the operator never chose.
    int current = -1;
    // Take the items A "Main", B "East", C "Main" and a party stored with "Main" and code C: item
    // 0 is taken for the time being, item 1 is skipped, item 2 replaces item 0 and ends the loop.
    // Were the stored code not listed, item 0 would stay; were the name not listed, current would
    // stay -1 and no warehouse would be chosen.
    for (int i = 0; i < int(warehouses.size()); ++i) {
        const ComboItem& item = warehouses[size_t(i)];
        if (item.text != rec_.warehouseName)
            continue;
        if (current < 0 || item.code == rec_.warehouseCode)
            current = i;
        if (item.code == rec_.warehouseCode)
            break;
    }
    fillCombo(comCk, warehouses, current);
    // The answer is kept because it is needed twice: it locks the amount box here and goes to
    // modify() on saving, so both follow the same reading.
    amountEnabled_ = editor_.amountEditable(code_);
    tname->setText(rec_.name);
    tlxr->setText(rec_.contact);
    ttele->setText(rec_.phone);
    taddress->setText(rec_.address);
    tnote->setPlainText(rec_.note);
    tZone->setText(rec_.zone);
    tje->setValue(rec_.balance);
    tje->setEnabled(amountEnabled_);
    chkDefault->setChecked(rec_.isDefault);
    chkForbid->setChecked(rec_.forbid);
    // The built-in party of either kind keeps its warehouse; the type box is locked for the
    // built-in customer only.
    const bool builtin = code_ == kind_.builtinCode;
    comCk->setEnabled(!builtin);
    comType->setEnabled(!(builtin && kind_.isCustomer()));
    fillSalesmen();
    tname->setFocus();
}

// Copies the boxes as they stand, without trimming or checking anything.
PartnerInput PartnerDialog::input() const
{
    PartnerInput in;
    in.name = tname->text();
    in.contact = tlxr->text();
    in.phone = ttele->text();
    in.address = taddress->text();
    in.note = tnote->toPlainText();
    in.zone = tZone->text();
    in.amount = tje->value();
    in.isDefault = chkDefault->isChecked();
    in.forbid = chkForbid->isChecked();
    if (kind_.isCustomer()) {
        in.typeCode = currentComSn(comType);
        in.typeName = comType->currentText();
    } else {
        // Suppliers hold their type by name, so typeCode is left at its default.
        in.typeName = comType->currentText();
    }
    // In a modify no item is current when the stored warehouse name is not in the list. The flag
    // lets the editor tell that apart from a chosen warehouse.
    in.warehouseChosen = comCk->currentIndex() >= 0;
    in.warehouseCode = currentComSn(comCk);
    in.warehouseName = comCk->currentText();
    // Salesmen are passed by name, as they are stored. With no tick, or for a supplier, the list
    // stays empty.
    if (tvUser && tvUser->topLevelItemCount() > 0) {
        QTreeWidgetItem* root = tvUser->topLevelItem(0);
        for (int i = 0; i < root->childCount(); ++i)
            if (root->child(i)->checkState(0) == Qt::Checked)
                in.salesmen << root->child(i)->text(0);
    }
    return in;
}

void PartnerDialog::btnOKClick()
{
    const PartnerInput in = input();
    if (isModify()) {
        // rec_ is the party as it was loaded, so the editor gets the old values beside the new
        // ones. After a refusal, reread() decides whether the window closes or stays open with the
        // typed values.
        if (!editor_.modify(rec_, in, amountEnabled_)) {
            if (editor_.reread())
                reject(); // the list reads the parties again
            return;
        }
        saved_ = code_;
    } else {
        // An empty code means the add was refused: the window stays open and nothing typed is
        // lost.
        saved_ = editor_.add(in);
        if (saved_.isEmpty())
            return;
        // A customer saved tells the sales windows so, which then take it.
        if (kind_.isCustomer())
            session_.dlg.callerMode = QStringLiteral("xs9");
    }
    accept();
}

// callerForm is set before either type window opens and cleared at the single exit below. A return
// added in between would leave the name behind in the session.
void PartnerDialog::btnTypeClick()
{
    session_.dlg.callerForm = callerForm();
    if (kind_.isCustomer()) {
        TF_Khgl_Type dlg(session_, this, prompt_);
        const bool chosen = dlg.exec() == QDialog::Accepted;
        // A customer stored with the retail type keeps its type box as it was.
        if (chosen && !(isModify() && rec_.typeCode == kRetailCustomerType))
            fillTypes(dlg.chosenCode());
    } else {
        TF_Ghsgl_Type dlg(session_, this, prompt_);
        // The supplier type window hands back a name, which is what fillTypes() looks for with
        // suppliers.
        if (dlg.exec() == QDialog::Accepted)
            fillTypes(dlg.currentName());
    }
    session_.dlg.callerForm.clear();
}

// With the area panel open for a customer, the key takes the current area into the box; only the
// next press, with the panel hidden, saves the customer.
void PartnerDialog::saveKey()
{
    if (kind_.isCustomer() && zonePicker->isVisible())
        zonePicker->btnOKClick();
    else
        btnOKClick();
}

// In the same way the first press closes only the panel and the second leaves the dialog, so the
// typed values survive closing the panel.
void PartnerDialog::escapeKey()
{
    if (kind_.isCustomer() && zonePicker->isVisible())
        zonePicker->btnExitClick();
    else
        reject();
}

// Returns true only when the key was used here. F8 does nothing in this method while the panel is
// hidden, since its add button is not on the screen then.
bool PartnerDialog::extraKey(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F8 && kind_.isCustomer() && zonePicker->isVisible()) {
        zonePicker->btnAddClick();
        return true;
    }
    return false;
}

} // namespace kav
