/*
 * Builds the condition window of a document query and the party list it can open. FormActivate
 * resets the conditions, the operator fills them in, and conditions() turns the widgets into plain
 * strings. The category takes a second path: chooseClass keeps its code in category_ and also
 * writes it to the session's seleSn. The picker runs modally from btnPartyClick and gives back a
 * name through chosen(), which goes into the party box as if typed.
 */
#include "docui/docframe_search.h"

#include "docui/docframe_parts.h"

#include "core/combo_lists.h"
#include "core/lookups.h"
#include "core/rights.h"
#include "core/session.h"
#include "docui/party_panel.h"
#include "widgets/category_tree.h"
#include "widgets/combo_fill.h"
#include "widgets/data_grid.h"
#include "widgets/search_length.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace kav {

namespace {

// Serves both the date boxes and the strings conditions() returns, so the operator sees what the
// query gets. Year first with padded fields makes the strings sort in date order.
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
const QString kAllOperators = QStringLiteral("所有操作员");

// Only Customer gets its own caption; the other kinds, None included, show the supplier one.
QString partyCaption(PartyKind k)
{
    return k == PartyKind::Customer ? QStringLiteral("客户名称：") : QStringLiteral("供  货  商：");
}

} // namespace

// Keeps a copy of config, so the caller's object need not outlive the dialog. The combos and the
// tree stay empty here, because FormActivate loads them.
DocSearchDialog::DocSearchDialog(Session& session, const Config& config, QWidget* parent, Prompt* prompt)
    : ModalDialog(session, parent, prompt)
    , config_(config)
{
    setObjectName(config.name);
    const PartyKind party = config.party;
    setWindowTitle(QStringLiteral("高级查询"));
    // The keys are F5 (查询) and Esc: Enter moves nowhere.
    setEnterMovesFocus(false);
    auto* g = new QGridLayout;
    tParty = new QLineEdit(this);
    refuseSearchChars(tParty);
    // The length limit comes from the columns the party text is searched in; without a party kind
    // there are none to measure.
    if (party != PartyKind::None)
        holdSearch(tParty, docframe::partySearchColumns(party));
    btnParty = new QToolButton(this);
    btnParty->setText(QStringLiteral("…"));
    auto* partyRow = new QHBoxLayout;
    partyRow->addWidget(tParty, 1);
    partyRow->addWidget(btnParty);
    g->addWidget(new QLabel(partyCaption(party), this), 0, 0);
    g->addLayout(partyRow, 0, 1, 1, 3);
    tdate1 = new QDateEdit(this);
    tdate2 = new QDateEdit(this);
    for (QDateEdit* d : { tdate1, tdate2 }) {
        d->setDisplayFormat(kDateFormat);
        d->setCalendarPopup(true);
    }
    g->addWidget(new QLabel(QStringLiteral("开单日期："), this), 1, 0);
    g->addWidget(tdate1, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("至："), this), 1, 2);
    g->addWidget(tdate2, 1, 3);
    comCk = new QComboBox(this);
    g->addWidget(new QLabel(QStringLiteral("仓库名称："), this), 2, 0);
    g->addWidget(comCk, 2, 1, 1, 3);
    comAdmin = new QComboBox(this);
    g->addWidget(new QLabel(QStringLiteral("操  作  员："), this), 3, 0);
    g->addWidget(comAdmin, 3, 1, 1, 3);
    tClass = new QLineEdit(this);
    tClass->setReadOnly(true);
    refuseSearchChars(tClass);
    g->addWidget(new QLabel(QStringLiteral("商品类别："), this), 4, 0);
    g->addWidget(tClass, 4, 1, 1, 3);

    classPanel = new QFrame(this);
    classPanel->setFrameShape(QFrame::StyledPanel);
    auto* cl = new QVBoxLayout(classPanel);
    treeClass = new CategoryTree(classPanel);
    cl->addWidget(treeClass, 1);
    auto* cb = new QHBoxLayout;
    auto* classOK = new QPushButton(QStringLiteral("确定"), classPanel);
    auto* classExit = new QPushButton(QStringLiteral("退出"), classPanel);
    cb->addStretch();
    cb->addWidget(classOK);
    cb->addWidget(classExit);
    cl->addLayout(cb);
    // The tree takes no room until showClasses opens it. Its exit button only hides it again and
    // leaves a category chosen earlier in force.
    classPanel->hide();

    btnOK = new QPushButton(QStringLiteral("查询(F5)"), this);
    btnExit = new QPushButton(QStringLiteral("退出(Esc)"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnExit);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(g);
    lay->addWidget(classPanel, 1);
    lay->addLayout(buttons);

    connect(btnOK, &QPushButton::clicked, this, &DocSearchDialog::btnOKClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnParty, &QToolButton::clicked, this, &DocSearchDialog::btnPartyClick);
    connect(classOK, &QPushButton::clicked, this, &DocSearchDialog::chooseClass);
    connect(classExit, &QPushButton::clicked, classPanel, &QWidget::hide);
    connect(treeClass, &QTreeWidget::itemDoubleClicked, this, &DocSearchDialog::chooseClass);
    // A line edit has no clicked signal, so the mouse press is caught in eventFilter.
    tClass->installEventFilter(this);
    // The default picker; a derived window replaces it through usePicker. The lambda runs at each
    // click on the party button and reads config_ from this dialog, so it must not be called after
    // the dialog is gone.
    createPicker = [this] { return new DocSearchPartyPicker(session_, config_, this, prompt_); };
    resize(460, 260);
    activatedOnEveryReturn();
}

DocSearchDialog::~DocSearchDialog() = default;

// Runs when the window is shown and again each time it comes back from
// another program or from a window it did not open modally: the conditions
// start afresh, as those of the query window behind it do.
void DocSearchDialog::FormActivate()
{
    const QDate today = QDate::currentDate();
    // The range starts on the first day of the previous month: on 2024-01-15 it runs from
    // 2023-12-01 to 2024-01-15. addMonths carries the year over.
    tdate1->setDate(QDate(today.year(), today.month(), 1).addMonths(-1));
    tdate2->setDate(today);
    // Operators bound to warehouses choose among theirs, never "all".
    const bool bound = session_.settings.warehouseBinding() && !session_.isAdminRole();
    // A bound operator gets the warehouses whose ck_asn contains the operator's a_sn, which is
    // passed as a parameter and not pasted into the SQL. The list has no "all" caption in that
    // case. Administrators are never bound, whatever the setting says.
    fillCombo(comCk,
        bound ? setComListWhere(session_, QStringLiteral("qmv_ckxx"), QStringLiteral("ck_name"),
            QStringLiteral("ck_sn"), QStringLiteral("id"), QStringLiteral("where ck_asn like ?"), {},
            { QStringLiteral("%") + session_.login.a_sn + QStringLiteral("%") })
              : setComList(session_, QStringLiteral("qmv_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"),
                  QStringLiteral("id"), QStringLiteral("所有仓库")),
        0);
    // The warehouse binding does not narrow this list: it offers all operators to everyone.
    fillCombo(comAdmin,
        setComList(session_, QStringLiteral("qmv_admin"), QStringLiteral("a_name"), QStringLiteral("a_sn"),
            QStringLiteral("id"), kAllOperators),
        0);
    treeClass->load(session_.db().rows(QStringLiteral("select * from qmv_goodsclass order by gc_key")));
    treeClass->selectFirst();
    tClass->clear();
    tParty->clear();
    // Must be emptied together with tClass, or the query would filter by a category the box no
    // longer shows.
    category_.clear();
    tParty->setFocus();
    if (config_.clearsCallerMode)
        session_.dlg.callerMode.clear();
}

DocSearchConditions DocSearchDialog::conditions() const
{
    // The values follow the member order of DocSearchConditions. The warehouse goes out as its
    // code, but the operator as the displayed text, so the "all" entry arrives as its caption and
    // the reader has to compare with that.
    return { tParty->text().trimmed(), tdate1->date().toString(kDateFormat), tdate2->date().toString(kDateFormat),
        currentComSn(comCk), comAdmin->currentText(), category_ };
}

void DocSearchDialog::btnOKClick()
{
    session_.dlg.callerMode = QStringLiteral("1");
    // Written again although chooseClass already did so: the party's change dialog takes its code
    // through the same seleSn, and a visit there after the category was picked would leave a party
    // code behind.
    session_.dlg.seleSn = category_;
    accept();
}

void DocSearchDialog::btnPartyClick()
{
    // The picker has this dialog as parent, yet is deleted at the end of the click, so pickers do
    // not pile up while the dialog lives. chosen() has to be read before that.
    std::unique_ptr<DocSearchPartyPicker> p(createPicker());
    p->move(mapToGlobal(QPoint(-80, 45)));
    p->exec();
    // Leaving the picker without a choice gives an empty name, and the text already typed in the
    // box stays.
    if (!p->chosen().isEmpty())
        tParty->setText(p->chosen());
}

void DocSearchDialog::showClasses()
{
    classPanel->show();
    treeClass->setFocus();
}

void DocSearchDialog::chooseClass()
{
    // An entry without a key is no category to search by; the panel stays open for another choice.
    if (!treeClass->currentItem() || treeClass->currentKey().isEmpty())
        return;
    // The box shows the name while category_ holds the code. The query uses the code, so the two
    // are set together.
    tClass->setText(treeClass->currentValue(QStringLiteral("gc_name")).toString());
    category_ = treeClass->currentValue(QStringLiteral("gc_sn")).toString();
    session_.dlg.seleSn = category_;
    classPanel->hide();
}

bool DocSearchDialog::eventFilter(QObject* o, QEvent* e)
{
    // The press is not swallowed: it goes on to the base class, and the box still handles it as
    // usual.
    if (o == tClass && e->type() == QEvent::MouseButtonPress)
        showClasses();
    return ModalDialog::eventFilter(o, e);
}

// ------------------------------------------------------------- party picker

DocSearchPartyPicker::DocSearchPartyPicker(
    Session& session, const DocSearchDialog::Config& config, QWidget* parent, Prompt* prompt)
    : ModalDialog(session, parent, prompt)
    , config_(config)
{
    setObjectName(config.pickerName);
    setWindowTitle(config.party == PartyKind::Customer ? QStringLiteral("选择客户") : QStringLiteral("选择供货商"));
    PartyPanel::Options options;
    options.kind = config.party;
    // Code, name, contact, telephone and address; type and area stay hidden.
    options.typeColumns = false;
    if (config.party == PartyKind::Customer)
        options.codeCaption = QStringLiteral("客户编号");
    panel = new PartyPanel(session_, options, this);
    // These are second names for widgets the panel holds, not widgets of this class. They are
    // valid only as long as the panel is.
    tkey = panel->tkey;
    grid = panel->grid;
    btnOK = panel->btnOK;
    btnModi = panel->btnModi;
    btnExit = panel->btnExit;
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(panel);
    panel->show();
    connect(tkey, &QLineEdit::textChanged, this, &DocSearchPartyPicker::filter);
    // The name is stored before accept() ends exec(), so the opener finds it on return. The
    // party's code is dropped, because the search box takes text.
    connect(panel, &PartyPanel::chosen, this, [this](const QString&, const QString& name) {
        chosen_ = name;
        accept();
    });
    // The list is read again only when the change dialog reports success and the configuration
    // wants it; the code is passed along so that the reload can return to the changed party.
    connect(panel, &PartyPanel::modifyRequested, this, [this](const QString& code) {
        if (PartyPanel::openDialog(session_, config_.partyModiForm, code, this, prompt_)
            && config_.reloadsAfterChange)
            panel->reloadOn(code);
    });
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    resize(780, 420);
}

DocSearchPartyPicker::~DocSearchPartyPicker() = default;

void DocSearchPartyPicker::FormActivate()
{
    // Without this, closing the picker after an earlier choice would hand back the old name.
    chosen_.clear();
    // Changing the party from here takes no right.
    panel->btnModi->setVisible(!config_.partyModiForm.isEmpty());
    panel->reload();
    // Called by hand because textChanged fires only when the text changes, and the key box may
    // still hold a filter from before the reload.
    filter(tkey->text());
    tkey->setFocus();
}

void DocSearchPartyPicker::filter(const QString& text)
{
    panel->showBelow(nullptr, text);
}

void DocSearchPartyPicker::btnOKClick()
{
    // Does not close the dialog itself: that happens in the handler of the panel's chosen signal,
    // where the name is known.
    panel->choose();
}

void DocSearchPartyPicker::btnModiClick()
{
    panel->modify();
}

bool DocSearchPartyPicker::extraKey(QKeyEvent* e)
{
    // True marks the key as used up here; other keys are left to the base dialog.
    switch (e->key()) {
    case Qt::Key_F9:
        btnModiClick();
        return true;
    case Qt::Key_F2:
        tkey->setFocus();
        return true;
    default:
        return false;
    }
}

} // namespace kav
