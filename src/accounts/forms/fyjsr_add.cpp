/*
 * Adds or changes one expense or income entry; the two kinds differ in captions, type list and the
 * sign of the stored amount. Activation fills the lists and resets the fields, and in "fy_modi"
 * mode the stored entry is then loaded over them. Both 确定 and 打印 go through save(), which hands
 * the input to Expenses. session_.dlg links the windows: openMode selects the mode on the way in
 * and carries the entry's number after a save, while callerForm tells the department and type
 * windows which kind of editor opened them.
 */
#include "accounts/forms/fyjsr_add.h"

#include "accounts/cash_accounts.h"
#include "accounts/departments.h"
#include "accounts/expense_types.h"
#include "accounts/forms/dept.h"
#include "accounts/forms/fylx.h"
#include "core/combo_lists.h"
#include "core/db/db.h"
#include "core/prompt.h"
#include "core/session.h"
#include "posting/kinds/doc_state.h"
#include "widgets/combo_fill.h"
#include "widgets/number_box.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace kav {

namespace {

ExpenseTypes::Direction directionOf(Expenses::Kind k)
{
    return k == Expenses::Kind::Expense ? ExpenseTypes::Expense : ExpenseTypes::Income;
}

} // namespace

// Builds the widgets only; the lists stay empty until FormActivate. logic_ can take the base's
// prompt_ because a base class is constructed before the members.
ExpenseEditor::ExpenseEditor(
    Session& session, Expenses::Kind kind, const QString& number, QWidget* parent, Prompt* prompt, qint64 rowId)
    : ModalDialog(session, parent, prompt)
    , logic_(session, *prompt_)
    , kind_(kind)
    , number_(number)
    , rowId_(rowId)
{
    const bool expense = kind == Expenses::Kind::Expense;
    setWindowTitle(expense ? QStringLiteral("费用信息") : QStringLiteral("收入信息"));
    comFy = new QComboBox(this);
    btnFylx = new QToolButton(this);
    btnFylx->setText(QStringLiteral("…"));
    connect(btnFylx, &QToolButton::clicked, this, [this] { btnFylxClick(); });
    tfyje = newCurrencyBox(10, session.settings.amountDecimals, this);
    comUser = new QComboBox(this);
    comYhzh = new QComboBox(this);
    tnote = columnEdit(QStringLiteral("qmv_yyfy.fy_note"), 50);
    refuseSearchChars(tnote);
    dateCg = new QDateEdit(this);
    dateCg->setCalendarPopup(true);
    dateCg->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    comDept = new QComboBox(this);
    // `activated` comes only from a choice by the user, so clearing or refilling the list in code
    // does not call comDeptChange() again.
    connect(comDept, &QComboBox::activated, this, [this](int) { comDeptChange(); });
    btnOK = button(QStringLiteral("确定(F5)"), [this] { btnOKClick(); });
    btnPrin = button(QStringLiteral("打印(F4)"), [this] { btnPrinClick(); });
    btnExit = button(QStringLiteral("退出(Esc)"), [this] { reject(); });

    auto* typeRow = new QHBoxLayout;
    typeRow->addWidget(comFy, 1);
    typeRow->addWidget(btnFylx);
    auto* form = new QFormLayout;
    form->addRow(expense ? QStringLiteral("费用名称") : QStringLiteral("收入名称"), typeRow);
    form->addRow(expense ? QStringLiteral("费用金额") : QStringLiteral("收入金额"), tfyje);
    form->addRow(QStringLiteral("经办人"), comUser);
    form->addRow(expense ? QStringLiteral("付款账户") : QStringLiteral("收款账户"), comYhzh);
    form->addRow(QStringLiteral("部门名称"), comDept);
    form->addRow(QStringLiteral("发生日期"), dateCg);
    form->addRow(QStringLiteral("备注"), tnote);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttonRow({ btnOK, btnPrin, btnExit }));
}

// Runs at activation and again after the type window closes, since types may have been added,
// renamed or deleted there.
void ExpenseEditor::fillTypes()
{
    fillCombo(comFy, ExpenseTypes(session_, *prompt_).names(directionOf(kind_)), 0);
}

void ExpenseEditor::fillDepartments(const QString& choose)
{
    fillComboText(comDept, Departments(session_, *prompt_).editorList(), choose, 0);
}

// Every field first gets the defaults of a new entry. The lists must be filled before the stored
// entry is loaded, because its names are looked up in them.
void ExpenseEditor::FormActivate()
{
    // The button's visibility also decides whether F4 does anything, see extraKey().
    btnPrin->setVisible(!session_.settings.cs_bcqdy());
    fillTypes();
    fillCombo(comUser,
        setComListWhereExtraLast(session_, QStringLiteral("qmv_user"), QStringLiteral("u_name"), QStringLiteral("u_sn"),
            QStringLiteral("id"), QStringLiteral("where u_jy=0 and u_name<>''"), QString()),
        0);
    ComboList accounts = CashAccounts(session_, *prompt_).names();
    // The "no account" choice goes after the real accounts. save() passes the combo's text, so it
    // is kNoAccount and not the item's code that reaches the entry.
    accounts.push_back({ Expenses::kNoAccount, kExtraItemCode });
    fillCombo(comYhzh, accounts, 0);
    fillDepartments(QString());
    tnote->clear();
    tfyje->setText(QStringLiteral("0"));
    dateCg->setDate(QDate::currentDate());
    if (session_.dlg.openMode != QLatin1String("fy_modi"))
        return;
    // The row id wins when the list gave one; with id 0 the entry is found by its number. shown_
    // is kept for save(), which hands it to modify() as the state the user started from.
    shown_ = rowId_ > 0 ? logic_.shown(rowId_) : logic_.shownByNumber(number_);
    // Left joins keep the entry even when its handler or department no longer exists; the joined
    // name is then null.
    const Rows r = session_.db().rows(QStringLiteral("select a.*,b.u_name,c.de_name from qmv_yyfy a "
                                                     "left join qmv_user b on a.u_sn=b.u_sn "
                                                     "left join qmv_dept c on a.de_sn=c.de_sn where a.id=?"),
        { shown_.key });
    if (r.empty()) {
        // Deleted by another copy since the list read it.
        prompt_->info(kDocGone);
        reject();
        return;
    }
    // findText() gives -1 for a name that is not in the list, such as a handler whose u_jy is no
    // longer 0. The combo then stands on nothing instead of on a wrong name.
    comUser->setCurrentIndex(comUser->findText(r.text(0, QStringLiteral("u_name"))));
    comDept->setCurrentIndex(comDept->findText(r.text(0, QStringLiteral("de_name"))));
    comYhzh->setCurrentIndex(comYhzh->findText(r.text(0, QStringLiteral("fy_kmmc"))));
    comFy->setCurrentIndex(comFy->findText(r.text(0, QStringLiteral("fy_lx"))));
    tnote->setText(r.text(0, QStringLiteral("fy_note")));
    // Only the first ten characters are parsed, so "2024-03-05 14:20:00" still gives 2024-03-05.
    dateCg->setDate(QDate::fromString(r.text(0, QStringLiteral("fy_rq")).left(10), QStringLiteral("yyyy-MM-dd")));
    const double je = r.number(0, QStringLiteral("fy_je"));
    // An expense is stored negative and shown positive: -50 appears as 50, while an income of 50
    // stays 50. Subtracting from 0.0 keeps a zero amount from turning into minus zero.
    tfyje->setText(numberText(kind_ == Expenses::Kind::Expense ? 0.0 - je : je));
}

bool ExpenseEditor::extraKey(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F4 && btnPrin->isVisible()) {
        btnPrinClick();
        return true;
    }
    return false;
}

// The item with kExtraItemCode is a command and not a department. The selection is cleared before
// the window opens, so leaving that window without a choice cannot keep the command selected.
void ExpenseEditor::comDeptChange()
{
    if (currentComSn(comDept) != kExtraItemCode)
        return;
    // The department window adds one; the list then offers it.
    comDept->setCurrentIndex(-1);
    // callerForm is shared by all dialogs of the session, so the value found here is put back once
    // the department window has closed.
    const QString keepCaller = session_.dlg.callerForm;
    session_.dlg.callerForm
        = kind_ == Expenses::Kind::Expense ? QStringLiteral("fyjsr_add") : QStringLiteral("fyjsr_add1");
    TF_Dept depts(session_, this, prompt_);
    const bool chosen = depts.exec() == QDialog::Accepted;
    session_.dlg.callerForm = keepCaller;
    // Only 确定 there refills the list; 退出 leaves it cleared as it is.
    if (chosen)
        fillDepartments(depts.chosenName());
}

// TF_Fylx reads "add1" as income and "add" as expense. The list is refilled however that window
// was closed, because its changes are saved one by one while it is open.
void ExpenseEditor::btnFylxClick()
{
    const QString keepCaller = session_.dlg.callerForm;
    session_.dlg.callerForm = kind_ == Expenses::Kind::Expense ? QStringLiteral("add") : QStringLiteral("add1");
    TF_Fylx types(session_, this, prompt_);
    types.exec();
    session_.dlg.callerForm = keepCaller;
    fillTypes();
}

// Returns true only when the entry is stored. After a failure openMode is unchanged, so another
// try in the open editor takes the same branch; after a success it holds the number, so callers
// close the editor at once.
bool ExpenseEditor::save()
{
    // The values go in by position and must follow the order of Expenses::Entry; handler and
    // department both come from currentComSn(), so swapping them would still compile. The amount
    // is passed as shown, with the kind beside it.
    const Expenses::Entry e { kind_, comFy->currentIndex() >= 0 ? comFy->currentText() : QString(), numberBoxValue(tfyje),
        currentComSn(comUser), currentComSn(comDept), comYhzh->currentText(), tnote->text(), dateCg->date() };
    if (session_.dlg.openMode == QLatin1String("fy_modi")) {
        if (!logic_.modify(shown_, e)) {
            // Approved, changed or deleted by another copy meanwhile: nothing
            // of it is saved; the editor closes and the list reads itself
            // again. A check of the input keeps the editor open.
            if (logic_.shown(shown_.key.toLongLong()).values != shown_.values)
                reject();
            return false;
        }
        savedId_ = shown_.key.toLongLong();
    } else {
        const auto number = logic_.add(e);
        if (!number)
            return false;
        number_ = *number;
        savedId_ = logic_.addedId();
    }
    session_.dlg.openMode = number_;
    session_.dlg.callerMode = QStringLiteral("ok");
    return true;
}

// Also reached through saveKey(). After a failed save the editor stays open, unless save() itself
// has closed it.
void ExpenseEditor::btnOKClick()
{
    if (save())
        accept();
}

void ExpenseEditor::btnPrinClick()
{
    // Input that fails a check: its message, and the editor closes without
    // saving or printing.
    if (!save()) {
        reject();
        return;
    }
    // Set only here, so after 确定 printId() is still 0 and the opener has no voucher to preview,
    // although savedId() is set.
    printId_ = savedId_;
    accept();
}

} // namespace kav
