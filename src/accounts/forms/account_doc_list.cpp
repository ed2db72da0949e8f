/*
 * Shows the account documents of one kind for a period in a grid and starts their adding,
 * changing, deleting, approving and printing. An AccountDocKind supplies the captions, templates,
 * rights and payment columns, so one class serves customers and suppliers alike. A search gathers
 * the period bar and the two text fields in filter(), has the logic object build the query and
 * hands it to the grid. Commands that change a listed document give the logic object the row as
 * listed, and the query then runs again. The chosen party and the editor's mode and result travel
 * through session_.dlg, so the order in which those slots are set, read and cleared matters.
 */
#include "accounts/forms/account_doc_list.h"

#include "accounts/forms/account_doc_editor.h"
#include "accounts/forms/accounts_print.h"
#include "accounts/forms/period_bar.h"
#include "accounts/forms/two_page_window.h"
#include "accounts/list_filters.h"
#include "core/prompt.h"
#include "core/rights.h"
#include "core/session.h"
#include "core/text_helpers.h"
#include "docui/party_panel.h"
#include "masterdata/forms/list_print.h"
#include "widgets/data_grid.h"
#include "widgets/grid_export.h"
#include "widgets/search_length.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace kav {

namespace {

// Returns a reference, so party() and setParty() read and write the same session slot. The choice
// is not held in this window: whatever else writes that slot changes the party used here. Any kind
// that is not Customer shares the supplier slot.
QString& partySlot(Session& s, const AccountDocKind& k)
{
    return k.party == PartyKind::Customer ? s.dlg.curKhSn : s.dlg.curGhsSn;
}

} // namespace

// The logic object takes the base class's prompt_, not the parameter, so ModalDialog has to be
// constructed before logic_.
AccountDocList::AccountDocList(Session& session, const AccountDocKind& kind, QWidget* parent, Prompt* prompt)
    : ModalDialog(session, parent, prompt)
    , logic_(session, *prompt_, kind)
{
    setWindowTitle(kind.caption);
    const bool customer = kind.party == PartyKind::Customer;
    bar = new PeriodBar(this, [this] { btnSearch1Click(); });
    tParty = new QLineEdit(this);
    // The object name "tkey" means the party field in a supplier window but the document key field
    // in a customer window, so a lookup by object name must take the kind into account.
    tParty->setObjectName(customer ? QStringLiteral("tKhName1") : QStringLiteral("tkey"));
    tParty->setPlaceholderText(QStringLiteral("回车键开始查询"));
    refuseSearchChars(tParty);
    holdSearch(tParty, QStringList { QStringLiteral("qmv_khxx.kh_sn"), QStringLiteral("qmv_khxx.kh_name"), QStringLiteral("qmv_khxx.kh_jm"), QStringLiteral("qmv_ghsxx.ghs_sn"), QStringLiteral("qmv_ghsxx.ghs_name"), QStringLiteral("qmv_ghsxx.ghs_jm"), QStringLiteral("qmv_dept.de_sn"), QStringLiteral("qmv_dept.de_name") });
    btnGhsSele = new QToolButton(this);
    btnGhsSele->setText(QStringLiteral("…"));
    tKey = new QLineEdit(this);
    tKey->setObjectName(customer ? QStringLiteral("tkey") : QStringLiteral("tkey2"));
    tKey->setPlaceholderText(QStringLiteral("回车键开始查询"));
    refuseSearchChars(tKey);
    holdSearch(tKey, QStringList { QStringLiteral("qmv_xjyh.gl_djh"), QStringLiteral("qmv_xjyh.xj_kmmc"), QStringLiteral("qmv_xjyh.xj_note"), QStringLiteral("qmv_xjyh.u_name"), QStringLiteral("qmv_xjyh.ghs_name") });
    auto* partyBox = new QWidget(this);
    auto* pl = new QHBoxLayout(partyBox);
    pl->setContentsMargins(0, 0, 0, 0);
    pl->setSpacing(0);
    pl->addWidget(tParty, 1);
    pl->addWidget(btnGhsSele);
    bar->addField(customer ? QStringLiteral("客户名称：") : QStringLiteral("供货商名称："), partyBox, 1);
    bar->addField(QStringLiteral("单据号/备注："), tKey, 1);

    btn_Add = button(QStringLiteral("增加"), [this] { btn_AddClick(); });
    btn_Modi = button(QStringLiteral("修改"), [this] { btn_ModiClick(); });
    btn_Dele = button(QStringLiteral("删除"), [this] { btn_DeleClick(); });
    btn_Check = button(QStringLiteral("审核全部"), [this] { btn_CheckClick(); });
    btn_ChaKan = button(QStringLiteral("查看单据"), [this] { btn_ChaKanClick(); });
    btn_Prin = button(QStringLiteral("打印"), [this] { btn_PrinClick(); });
    // An empty list is exported too: the list window has no rows test here.
    btn_Export = button(QStringLiteral("导出"),
        [this] { exportGridDialog(*cxGrid1View, *prompt_, this, WorkbookKinds::Both, EmptyGrid::Exported); });
    btn_Exit = button(QStringLiteral("退出"), [this] { reject(); });

    // The export button's lambda reads this pointer when clicked, which is why the button could be
    // set up before the grid exists.
    cxGrid1View = new DataGrid(session.db(), this);
    layOutGrid();
    connect(cxGrid1View, &DataGrid::activated, this, [this](int) { btn_ModiClick(); });

    popup = new QMenu(this);
    btnRAdd = popup->addAction(QStringLiteral("增加(&W)"), this, [this] { btn_AddClick(); });
    btnRModi = popup->addAction(QStringLiteral("修改(&X)"), this, [this] { btn_ModiClick(); });
    btnRDele = popup->addAction(QStringLiteral("删除(&Y)"), this, [this] { btn_DeleClick(); });
    btnRCheck = popup->addAction(QStringLiteral("审核(&Z)"), this, [this] { btnRCheckClick(); });
    connect(popup, &QMenu::aboutToShow, this, [this] { preparePopup(); });
    attachPopup(cxGrid1View, popup);

    PartyPanel::Options pick;
    pick.kind = kind.party;
    pick.searchKey = false;
    pick.searchFields = partyPickerFields(kind.party);
    pick.typeColumns = false;
    // A party is taken by 确定(F5) and a double click; Enter on a row takes none.
    pick.enterChooses = false;
    picker = new PartyPanel(session, pick, this);
    picker->btnModi->hide();
    // The search comes last because filter() reads both the name in the field and the code in the
    // session slot; run earlier, it would combine the new party with the old one.
    connect(picker, &PartyPanel::chosen, this, [this](const QString& code, const QString& name) {
        tParty->setText(name);
        setParty(code);
        btnSearch1Click();
    });
    showListOnKeys(tParty, [this] { picker->showBelow(tParty, tParty->text()); });
    // The button passes an empty search text, where the key route above passes what has been typed
    // into the field.
    connect(btnGhsSele, &QToolButton::clicked, this, [this] { picker->showBelow(tParty, QString()); });

    auto* tools = new QHBoxLayout;
    for (QPushButton* b : { btn_Add, btn_Modi, btn_Dele, btn_Check, btn_ChaKan, btn_Prin, btn_Export, btn_Exit })
        tools->addWidget(b);
    tools->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(bar);
    layout->addLayout(tools);
    layout->addWidget(cxGrid1View, 1);
    resize(1000, 600);
}

QString AccountDocList::party() const
{
    return partySlot(session_, logic_.kind());
}

void AccountDocList::setParty(const QString& code)
{
    partySlot(session_, logic_.kind()) = code;
}

// A payment kind gets three leading columns, amount, rounding-off and method, then four closing
// ones, ten in all; another kind has the one amount column k_yfje in the middle, eight in all.
void AccountDocList::layOutGrid()
{
    const AccountDocKind& kind = logic_.kind();
    // Held in a local because moneyColumn() is given a bare pointer into these bytes, which must
    // stay valid during the call.
    const QByteArray amount = kind.amountCaption.toUtf8();
    std::vector<GridColumn> cols { GridColumn(QStringLiteral("gl_djh"), QStringLiteral("单据编号"), 110).count(),
        GridColumn(QStringLiteral("k_rq"), QStringLiteral("开单日期"), 120),
        GridColumn(partyTable(kind.party).name, kind.partyCaption, 160) };
    if (kind.payment) {
        cols.push_back(moneyColumn(session_, "k_sfje", amount.constData()));
        cols.push_back(moneyColumn(session_, "k_mlje", "抹零金额"));
        cols.push_back(GridColumn(QStringLiteral("k_fkfs"), kind.methodCaption, 90));
    } else {
        cols.push_back(moneyColumn(session_, "k_yfje", amount.constData()));
    }
    cols.push_back(GridColumn(QStringLiteral("k_check"), QStringLiteral("审核"), 50));
    cols.push_back(GridColumn(QStringLiteral("u_name"), QStringLiteral("经办人"), 70));
    cols.push_back(GridColumn(QStringLiteral("a_name"), QStringLiteral("操作员"), 70));
    cols.push_back(GridColumn(QStringLiteral("k_note"), QStringLiteral("备注"), 180));
    cxGrid1View->refreshColumns(cols);
}

void AccountDocList::activationLayout()
{
    ModalDialog::activationLayout();
    // Each showing formats the amounts by the settings of the moment.
    layOutGrid();
}

// Resets the filter before the first search, so a party left in the session slot by an earlier
// showing does not narrow the new list.
void AccountDocList::FormActivate()
{
    setParty({});
    picker->hide();
    bar->setMonthToDate();
    tParty->clear();
    // Kinds with keepKeyOnActivate search at once with the key text left from the previous
    // showing.
    if (!logic_.kind().keepKeyOnActivate)
        tKey->clear();
    picker->reload();
    btnSearch1Click();
    // One right governs both the button and the menu item. Their click handlers test isEnabled()
    // again, and preparePopup() leaves the item's enabled state alone, so what is set here holds
    // while the window is shown.
    const bool approve = hasRight(session_, RightModule::wlzk, logic_.kind().rightApprove);
    btn_Check->setEnabled(approve);
    btnRCheck->setEnabled(approve);
}

AccountDocs::Filter AccountDocList::filter() const
{
    // The values are matched by position, and the last three are all strings: party name, party
    // code, key. A swapped pair would still compile.
    return { bar->from(), bar->to(), tParty->text(), party(), tKey->text() };
}

void AccountDocList::btnSearch1Click()
{
    const SqlQuery q = logic_.listQuery(filter());
    cxGrid1View->setQuery(q.sql, q.params);
}

// An empty result means that no row is current; the callers take it as the sign to do nothing.
QString AccountDocList::current() const
{
    return hasRow(cxGrid1View) ? cxGrid1View->currentText(QStringLiteral("gl_djh")) : QString();
}

ShownRow AccountDocList::currentShown() const
{
    return hasRow(cxGrid1View) ? cxGrid1View->shown(QStringLiteral("qmv_ysyfk_dj"), AccountDocs::shownColumns())
                               : ShownRow {};
}

// Finds the document again by number, not by row position, since the new query may have moved it.
// The query must run before locate().
void AccountDocList::reread(const QString& number)
{
    btnSearch1Click();
    cxGrid1View->locate(QStringLiteral("gl_djh"), number);
}

void AccountDocList::btn_AddClick()
{
    if (party().isEmpty()) {
        prompt_->info(logic_.kind().choosePartyText);
        return;
    }
    // Must be set before the editor is constructed: its constructor reads the mode to decide
    // whether the key it receives is a party code or a document number.
    session_.dlg.openMode = QStringLiteral("add");
    bool print = false;
    {
        // The block ends the editor's life before the list is searched and a preview opens, so the
        // print check box has to be read inside it.
        AccountDocEditor editor(session_, logic_, party(), this, prompt_);
        editor.exec();
        print = editor.chkDy->isChecked();
    }
    // Copied before the slot is cleared. A successful save has replaced "add" with the new
    // document number; a cancelled editor leaves "add" standing, and then nothing is searched or
    // printed.
    const QString saved = session_.dlg.openMode;
    session_.dlg.openMode.clear();
    if (saved != QLatin1String("add")) {
        logic_.afterSave(saved, filter());
        btnSearch1Click();
        if (print)
            prinDj(saved);
    }
}

void AccountDocList::btn_ModiClick()
{
    const QString number = current();
    if (number.isEmpty())
        return;
    const ShownRow listed = currentShown();
    if (!logic_.canModify(listed)) {
        // Approved or deleted by another copy meanwhile: the list shows it as it is now.
        reread(number);
        return;
    }
    session_.dlg.openMode = QStringLiteral("modi");
    bool print = false;
    {
        // The row id goes along with the number, so the editor reads the very row listed, even if
        // the number now belongs to another document.
        AccountDocEditor editor(session_, logic_, number, this, prompt_, listed.key.toLongLong());
        editor.exec();
        print = editor.chkDy->isChecked();
    }
    session_.dlg.openMode.clear();
    reread(number);
    if (print)
        prinDj(number);
}

void AccountDocList::btn_DeleClick()
{
    const QString number = current();
    // Deleted, or refused because another copy approved, changed or deleted
    // it meanwhile: the list shows it as it is now.
    if (!number.isEmpty()) {
        logic_.remove(currentShown());
        btnSearch1Click();
    }
}

void AccountDocList::btn_CheckClick()
{
    if (!btn_Check->isEnabled() || !hasRow(cxGrid1View))
        return;
    std::vector<ShownRow> listed;
    // Takes the rows of the whole grid, not just the current one, and does not test k_check here;
    // each goes to the logic object as it was listed.
    for (int i = 0; i < cxGrid1View->rowCount(); ++i)
        listed.push_back(
            cxGrid1View->shown(QStringLiteral("qmv_ysyfk_dj"), AccountDocs::shownColumns(), QStringLiteral("id"), i));
    logic_.approveAll(listed);
    btnSearch1Click();
}

void AccountDocList::btnRCheckClick()
{
    const QString number = current();
    if (number.isEmpty() || !btnRCheck->isEnabled())
        return;
    // The item does what it reads, and it reads the document as the list
    // shows it: after another copy approved it, 审核 says so and takes
    // nothing back; 取消审核 never approves.
    const ShownRow listed = currentShown();
    if (isTrueValue(listed.value(QStringLiteral("k_check"))))
        logic_.unapprove(listed);
    else
        logic_.approve(listed);
    reread(number);
}

void AccountDocList::preparePopup()
{
    // The same k_check test decides the action in btnRCheckClick(), so the label and what the item
    // does agree. Keep the two in step.
    const bool approved = isTrueValue(currentShown().value(QStringLiteral("k_check")));
    btnRCheck->setText(approved ? QStringLiteral("取消审核(&Z)") : QStringLiteral("审核(&Z)"));
    btnRModi->setEnabled(!approved);
    btnRDele->setEnabled(!approved);
}

void AccountDocList::btn_ChaKanClick()
{
    const QString number = current();
    if (!number.isEmpty())
        prinDj(number);
}

void AccountDocList::prinDj(const QString& number)
{
    AccountDocs::Print p = logic_.documentPrint(number);
    if (p.rows.empty())
        return;
    // The rows are moved out here, so p.rows must not be used afterwards; the test for emptiness
    // has to stay before this call.
    previewListReport(
        session_, *prompt_, this, logic_.kind().docTemplate, std::move(p.rows), p.variables, QStringLiteral("ysyfkd"));
}

void AccountDocList::btn_PrinClick()
{
    previewPeriodList(session_, *prompt_, this, logic_.kind().listTemplate, *cxGrid1View, bar->from(), bar->to(),
        logic_.kind().listDataSet);
}

void AccountDocList::btnKhOKClick()
{
    picker->choose();
}

void AccountDocList::saveKey()
{
    if (picker->isVisible())
        btnKhOKClick();
}

void AccountDocList::escapeKey()
{
    // Escape works in two stages: the first press closes an open picker, and the next one closes
    // the window.
    if (picker->isVisible())
        picker->hide();
    else
        reject();
}

// Returning true marks the key as handled. With the picker open, F2 therefore returns true without
// searching, while Escape and F5 return false and are left to escapeKey() and saveKey(). With it
// closed, F2 alone is taken, to search.
bool AccountDocList::extraKey(QKeyEvent* e)
{
    if (picker->isVisible())
        return e->key() != Qt::Key_Escape && e->key() != Qt::Key_F5; // no other key acts
    if (e->key() != Qt::Key_F2)
        return false;
    btnSearch1Click();
    return true;
}

} // namespace kav
