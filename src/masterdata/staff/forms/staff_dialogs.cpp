/*
 * Runs the dialogs that add a staff member or modify one. The shared base lays out the boxes and
 * converts between them and a StaffFields; each subclass decides what is shown first and what OK
 * does. On activation prepare() fills the warehouse combo, then writeFields() shows either
 * defaults or the stored member. OK hands the result of readFields() to the StaffEditor, and a
 * refusal normally leaves the dialog open with the input.
 */
#include "masterdata/staff/forms/staff_dialogs.h"

#include "core/prompt.h"
#include "core/session.h"
#include "widgets/combo_fill.h"
#include "widgets/form_registry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace kav {

StaffDialog::StaffDialog(Session& session, QWidget* parent, Prompt* prompt)
    : ModalDialog(session, parent, prompt)
    , editor_(session, *prompt_)
{
    tname = columnEdit(QStringLiteral("qmv_user.u_name"), StaffEditor::kNameLength);
    tduty = columnEdit(QStringLiteral("qmv_user.u_duty"), StaffEditor::kDutyLength);
    comTcfs = new QComboBox(this);
    // The position in the list is the method number itself: writeFields() selects by it and
    // readFields() reads it back, so the order must stay 0, 1.
    comTcfs->addItems({ StaffEditor::methodCaption(0), StaffEditor::methodCaption(1) });
    ttc = new QDoubleSpinBox(this);
    ttc->setDecimals(2);
    // A rate is kept as typed: the box bounds it only by what a number
    // column holds, not by a range of its own.
    ttc->setRange(-1e12, 1e12);
    ttc->setSuffix(QStringLiteral("%"));
    tzdlr = new QSpinBox(this);
    tzdlr->setRange(0, 99999);
    ttele = columnEdit(QStringLiteral("qmv_user.u_tele"), StaffEditor::kTeleLength);
    taddress = columnEdit(QStringLiteral("qmv_user.u_address"), StaffEditor::kAddressLength);
    tnote = columnEdit(QStringLiteral("qmv_user.u_note"), StaffEditor::kNoteLength);
    cbCg = new QCheckBox(QStringLiteral("进货管理"), this);
    cbXs = new QCheckBox(QStringLiteral("销售管理"), this);
    cbKc = new QCheckBox(QStringLiteral("库存管理"), this);
    cbJy = new QCheckBox(QStringLiteral("禁用"), this);
    lCk = label(QStringLiteral("绑定仓库："), this);
    comCk = new QComboBox(this);
    // Only gross-profit commission has a threshold.
    connect(comTcfs, &QComboBox::currentIndexChanged, this, [this](int i) { tzdlr->setEnabled(i == 1); });

    auto* threshold = new QHBoxLayout;
    threshold->addWidget(label(QStringLiteral("单个商品毛利超过：")));
    threshold->addWidget(tzdlr);
    threshold->addWidget(label(QStringLiteral("元开始提成")));
    threshold->addStretch();
    auto* rights = new QHBoxLayout;
    rights->addWidget(cbCg);
    rights->addWidget(cbXs);
    rights->addWidget(cbKc);
    rights->addStretch();
    rights->addWidget(cbJy);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("员工姓名："), tname);
    form->addRow(QStringLiteral("所任职务："), tduty);
    form->addRow(QStringLiteral("提成方式："), comTcfs);
    form->addRow(QStringLiteral("提成比例："), ttc);
    form->addRow(threshold);
    form->addRow(QStringLiteral("联系电话："), ttele);
    form->addRow(QStringLiteral("联系地址："), taddress);
    form->addRow(QStringLiteral("备注信息："), tnote);
    form->addRow(QStringLiteral("业务权限："), rights);
    form->addRow(lCk, comCk);
    auto* buttons = buttonRow({ button(QStringLiteral("确定(F5)"), [this] { btnOKClick(); }),
        button(QStringLiteral("取消(Esc)"), [this] { reject(); }) });
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(form);
    lay->addLayout(buttons);
    resize(460, 400);
}

void StaffDialog::prepare()
{
    fillCombo(comCk, editor_.warehouses(), 0);
    const bool shown = editor_.warehouseScopeShown();
    // Hiding affects only the display: the combo is filled either way, and readFields() takes the
    // scope from it even when it is hidden.
    lCk->setVisible(shown);
    comCk->setVisible(shown);
}

void StaffDialog::writeFields(const StaffFields& f)
{
    tname->setText(f.name);
    tduty->setText(f.duty);
    comTcfs->setCurrentIndex(f.method);
    // Set here as well as in the signal handler, because currentIndexChanged is not emitted when
    // the index stays the same. In a new dialog the combo already stands at 0, so writing method 0
    // would otherwise leave the threshold enabled.
    tzdlr->setEnabled(f.method == 1);
    ttc->setValue(f.rate);
    tzdlr->setValue(int(f.threshold));
    ttele->setText(f.tele);
    taddress->setText(f.address);
    tnote->setText(f.note);
    cbCg->setChecked(f.purchase);
    cbXs->setChecked(f.sales);
    cbKc->setChecked(f.stock);
    cbJy->setChecked(f.disabled);
    // A name that is not in the list gives -1, which clears the choice; readFields() then keeps
    // the stored scope. The combo must therefore be filled by prepare() before this runs.
    comCk->setCurrentIndex(comCk->findText(f.ckName, Qt::MatchExactly));
}

StaffFields StaffDialog::readFields(const StaffFields& stored) const
{
    StaffFields f;
    f.name = tname->text();
    f.duty = tduty->text();
    // Any index other than 1, including -1 for no choice, counts as method 0.
    f.method = comTcfs->currentIndex() == 1 ? 1 : 0;
    f.rate = ttc->value();
    f.threshold = tzdlr->value();
    f.tele = ttele->text();
    f.address = taddress->text();
    f.note = tnote->text();
    f.purchase = cbCg->isChecked();
    f.sales = cbXs->isChecked();
    f.stock = cbKc->isChecked();
    f.disabled = cbJy->isChecked();
    if (comCk->currentIndex() >= 0) {
        f.ckSn = currentComSn(comCk);
        f.ckName = comCk->currentText();
    } else {
        // The member's scope is not among the entries offered (a warehouse
        // this operator does not work in): no entry is chosen. Writing the
        // empty choice would blank the scope, and the member would drop out
        // of every warehouse's staff lists; the stored scope stays.
        f.ckSn = stored.ckSn;
        f.ckName = stored.ckName;
    }
    return f;
}

TF_User_Add::TF_User_Add(Session& session, QWidget* parent, Prompt* prompt)
    : StaffDialog(session, parent, prompt)
{
    setObjectName(QStringLiteral("TF_User_Add"));
    setWindowTitle(QStringLiteral("增加员工"));
}

void TF_User_Add::FormActivate()
{
    prepare();
    StaffFields f;
    // The first warehouse entry is the default scope. With no entries itemText(0) is an empty
    // string, nothing is selected, and readFields() falls back to a default StaffFields.
    f.ckName = comCk->itemText(0);
    writeFields(f);
    tname->setFocus();
}

void TF_User_Add::btnOKClick()
{
    added_ = editor_.add(readFields());
    if (!added_.isEmpty())
        accept();
}

TF_User_Modi::TF_User_Modi(Session& session, QWidget* parent, Prompt* prompt, qint64 id)
    : StaffDialog(session, parent, prompt)
    , id_(id)
{
    setObjectName(QStringLiteral("TF_User_Modi"));
    setWindowTitle(QStringLiteral("修改员工"));
}

void TF_User_Modi::FormActivate()
{
    prepare();
    QString code;
    // loaded_ is needed after this call too: btnOKClick() hands it to readFields() as the source
    // of the scope when no entry is chosen.
    if (!editor_.load(id_, loaded_, &code)) {
        // Deleted by another PC since the list read it.
        prompt_->info(kRowGone);
        reject();
        return;
    }
    writeFields(loaded_);
    // The built-in member keeps its scope.
    comCk->setEnabled(code != QLatin1String("100001"));
    tname->setFocus();
}

void TF_User_Modi::btnOKClick()
{
    // There are three outcomes: a save closes as accepted, a refusal with reread() set closes as
    // rejected, and any other refusal leaves the dialog open for correction.
    if (editor_.modify(id_, readFields(loaded_)))
        accept();
    else if (editor_.reread())
        reject(); // the list reads the staff again
}

void registerStaffForms()
{
    registerForm<TF_User_Add>(QStringLiteral("TF_User_Add"));
    registerForm(QStringLiteral("TF_User_Modi"), [](const FormContext& c) -> QDialog* {
        // The caller supplies a code in seleSn, while the dialog works on row ids. A code without
        // a row gives 0, which the dialog then tries to load on activation.
        const qint64 id = c.session.db()
                              .value(QStringLiteral("select id from qmv_user where u_sn=?"), { c.session.dlg.seleSn })
                              .toLongLong();
        return new TF_User_Modi(c.session, c.parent, c.prompt, id);
    });
}

} // namespace kav
