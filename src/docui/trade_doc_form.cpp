#include "docui/trade_doc_form.h"

#include "core/combo_lists.h"
#include "core/db/db.h"
#include "core/lookups.h"
#include "core/number_format.h"
#include "core/prompt.h"
#include "core/rights.h"
#include "core/session.h"
#include "docui/docframe_picker.h"
#include "docui/document_print.h"
#include "docui/modi_date_jh.h"
#include "docui/order_query_tab.h"
#include "docui/party_panel.h"
#include "posting/kinds/posting_kind.h"
#include "widgets/column_length.h"
#include "widgets/combo_fill.h"
#include "widgets/data_grid.h"
#include "widgets/form_registry.h"
#include "widgets/number_box.h"
#include "widgets/search_length.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleValidator>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

#include <algorithm>
#include <memory>

namespace kav {

QLineEdit* TradeDocForm::amountBox(QWidget* parent)
{
    return newNumberBox(kNumberBoxDecimals, parent);
}

QStringList TradeDocForm::invoiceNumberColumn(const DocKind& kind)
{
    const PostingKind* k = findPostingKind(kind.code);
    return k ? definedColumn(k->headerTable, k->prefix + QStringLiteral("fpno")) : QStringList();
}

TradeDocForm::TradeDocForm(Session& session, const DocKind& kind, const Captions& captions, const Options& options,
    QWidget* parent, Prompt* prompt)
    : DocFrameForm(session, kind, captions, parent, prompt)
    , options_(options)
{ }

TradeDocForm::~TradeDocForm()
{
    // The focus watch reads the boxes, which go before the form does.
    QObject::disconnect(qApp, nullptr, this, nullptr);
}

QString& TradeDocForm::partySlot() const
{
    // The party dialogs of the program read the chosen party from the session.
    switch (kind_->party) {
    case PartyKind::Supplier:
        return session_.dlg.curGhsSn;
    case PartyKind::Customer:
        return session_.dlg.curKhSn;
    default:
        return otherParty_;
    }
}

QString TradeDocForm::partyCode() const
{
    return partySlot();
}

void TradeDocForm::setParty(const QString& code, const QString& name)
{
    partySlot() = code;
    tparty->setText(name);
}

DocPickerDialog* TradeDocForm::pickerFor(const DocKind& kind)
{
    if (options_.pendingPickerTakesParty) {
        draftParty_ = partySlot();
        partySlot() = pendingParty();
    }
    return DocFrameForm::pickerFor(kind);
}

void TradeDocForm::pendingPickerClosed()
{
    // The party slot is also the party the entry tab's draft is saved under,
    // while its box goes on showing the draft's own: left holding the pending
    // document's party, the next save would put the draft, its amounts and
    // its stock on a party the operator never chose. The draft's party comes
    // back once the picker has closed.
    if (options_.pendingPickerTakesParty)
        partySlot() = draftParty_;
}

bool TradeDocForm::pricesVisible() const
{
    return options_.prices == Options::Prices::Sales ? session_.settings.canSeeXsj : session_.settings.canSeeCbj;
}

// ---------------------------------------------------------------- building

void TradeDocForm::buildPartyPanel()
{
    // The party list floats over the entry tab.
    PartyPanel::Options panel;
    panel.kind = kind_->party;
    panel.addCaption = options_.partyAdd;
    panel.sort = options_.partySort;
    panel.enterChooses = options_.partyEnterChooses;
    panel.keyRefusesSearchChars = options_.partyKeyRefusesSearchChars;
    partyPanel = new PartyPanel(session_, panel, cxTab1);
    connect(partyPanel, &PartyPanel::chosen, this, [this](const QString& code, const QString& name) {
        if (panelTarget_) {
            panelTarget_->setText(name);
            return;
        }
        setParty(code, name);
        partyChosen();
    });
    connect(partyPanel, &PartyPanel::addRequested, this, &TradeDocForm::addPartyClick);
    connect(partyPanel, &PartyPanel::modifyRequested, this, [this](const QString&) { modifyPartyClick(); });
    // The text boxes swallow the characters that upset a search (the purchase
    // windows and the sales return); the sales bill's and order's take them.
    for (QLineEdit* e : { tparty, tnote, tsn2, tchkKey, tGhsName, tKey3, tKhName1 })
        if (!options_.textTakesEveryChar)
            refuseSearchChars(e);
        else
            e->setValidator(nullptr);
    if (options_.noteTakesEveryChar)
        tnote->setValidator(nullptr);
    if (options_.pendingSearchTakesEveryChar)
        tchkKey->setValidator(nullptr);
    tparty->installEventFilter(this);
    if (options_.order) {
        orderTab_ = std::make_unique<OrderQueryTab>(*this, *options_.order);
        comCk3 = orderTab_->comCk3;
        chkZf = orderTab_->chkZf;
    }
    if (options_.partyListOnTabs)
        buildPartyList();
    if (options_.remarkButtonOnNoteFocus) {
        btnDjbz->hide();
        connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { btnDjbz->setVisible(now && now == tnote); });
    } else if (options_.remarkButtonOnceNoteEntered) {
        btnDjbz->hide();
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
            if (now && now == tnote)
                btnDjbz->show();
        });
    }
}

QList<QWidget*> TradeDocForm::handlerButtonBoxes() const
{
    if (comJsfs && options_.handlerButtonWithSettlement)
        return { comUser, comJsfs };
    return DocFrameForm::handlerButtonBoxes();
}

void TradeDocForm::buildPartyList()
{
    const PartyTable p = partyTable(kind_->party);
    PartyPanel::Options o;
    o.kind = kind_->party;
    o.allCaption = QStringLiteral("查询") + p.allText;
    o.searchKey = false;
    o.searchFields = options_.partyListSearch;
    o.typeColumns = !options_.partyListPlain;
    o.enterChooses = options_.partyEnterChooses;
    partyList = new PartyPanel(session_, o, cxTab2);
    partyList->setObjectName(QStringLiteral("RzPanel_Kh2"));
    partyList->btnModi->hide();
    auto listButton = [this](QWidget* tab, QHBoxLayout* row, QLineEdit* box) {
        auto* b = new QToolButton(tab);
        b->setText(QStringLiteral("…"));
        row->insertWidget(row->indexOf(box) + 1, b);
        b->setVisible(!box->isHidden());
        connect(b, &QToolButton::clicked, this, [this, box] { showPartyList(box, QString(), true); });
        return b;
    };
    btnPartyList2 = listButton(cxTab2, pendingFilterRow, tGhsName);
    btnPartyList3 = listButton(cxTab3, queryFilterRow, tKhName1);
    connect(tGhsName, &QLineEdit::textEdited, this,
        [this](const QString& t) { showPartyList(tGhsName, t, options_.partyListTypingUnticks); });
    connect(partyList, &PartyPanel::chosen, this, [this](const QString&, const QString& name) { partyListed(name); });
    connect(partyList, &PartyPanel::allChosen, this, [this, p] {
        tGhsName->setText(p.allText);
        partyList->hide();
        if (options_.partyListAllSearches) {
            btnSearch2Click();
            return;
        }
        // Every listed document passes: the list's own filter goes, the list is not searched again.
        cxGrid2View->clearFilter();
    });
    if (options_.partyListHiddenOnTabChange)
        connect(cxPage, &QTabWidget::currentChanged, partyList, &QWidget::hide);
}

void TradeDocForm::showPartyList(QLineEdit* box, const QString& filter, bool fresh)
{
    if (!partyList)
        return;
    listTarget_ = box;
    QWidget* tab = box == tGhsName ? cxTab2 : cxTab3;
    if (partyList->parentWidget() != tab)
        partyList->setParent(tab);
    if (fresh)
        partyList->chkAll->setChecked(false);
    // "全部客户" and "当前客户" name no party.
    const PartyTable p = partyTable(kind_->party);
    const QString t = filter.trimmed();
    partyList->showBelow(box, t == p.allText || t == p.currentText ? QString() : t);
}

void TradeDocForm::partyListed(const QString& name)
{
    if (!listTarget_)
        return;
    listTarget_->setText(name);
    if (listTarget_ == tGhsName)
        btnSearch2Click();
    else if (options_.partyListQueryKeepsView)
        btnSearch1Click();
    else
        rDjb->click(); // the document view, searched
}

void TradeDocForm::pendingTabEntered()
{
    if (partyList && options_.partyListHiddenOnPendingEntry)
        partyList->hide();
}

void TradeDocForm::querySearchStarts()
{
    if (partyList && options_.partyListHiddenOnQuerySearch)
        partyList->hide();
}

void TradeDocForm::buildEntryHeader(QGridLayout* g)
{
    auto* partyBox = new QHBoxLayout;
    // The party's name finds it in the list; its code is what is stored.
    tparty = new QLineEdit(cxTab1);
    holdSearch(tparty, 32);
    tparty->setToolTip(QStringLiteral("输入编号,名称,拼音简码,联系电话,联系地址进行查询"));
    btnSeleParty = new QToolButton(cxTab1);
    btnSeleParty->setText(QStringLiteral("…"));
    partyBox->addWidget(tparty, 1);
    partyBox->addWidget(btnSeleParty);
    g->addWidget(new QLabel(options_.partyLabel, cxTab1), 0, 0);
    g->addLayout(partyBox, 0, 1);
    g->addWidget(new QLabel(options_.warehouseLabel, cxTab1), 0, 2);
    g->addWidget(comCk, 0, 3);
    g->addWidget(new QLabel(options_.dateLabel, cxTab1), 0, 4);
    g->addWidget(dateCg, 0, 5);
    g->setColumnStretch(1, 3);
    g->setColumnStretch(3, 2);
    connect(btnSeleParty, &QToolButton::clicked, this, [this] {
        if (options_.partyButtonHidesAccount)
            accountPanel->hide();
        showPartyPanel(QString());
    });
    // A read-only party box (a department's) opens its list by the button only.
    showListOnKeys(tparty, [this] {
        if (!tparty->isReadOnly())
            showPartyPanel(tparty->text());
    });
}

void TradeDocForm::buildEntryBottom(QGridLayout* g)
{
    tyfje = amountBox(cxTab1);
    tyfje->setReadOnly(true);
    tyfje->setStyleSheet(QStringLiteral("color:#c00000;font-weight:bold"));
    tsfje = amountBox(cxTab1);
    // The rows close together: the barcode panel stands 150 pixels above the
    // bottom of the tab, and the lines grid's footer with 记录数 ends above it.
    g->setVerticalSpacing(3);
    // The captions hide with their boxes (the sale-price right hides both).
    auto* payable = new QLabel(options_.payableLabel, cxTab1);
    payable->setBuddy(tyfje);
    auto* paid = new QLabel(options_.paidLabel, cxTab1);
    paid->setBuddy(tsfje);
    g->addWidget(payable, 0, 0);
    g->addWidget(tyfje, 0, 1);
    g->addWidget(paid, 0, 2);
    g->addWidget(tsfje, 0, 3);
    if (!options_.settlementKind.isEmpty()) {
        comJsfs = new QComboBox(cxTab1);
        comJsfs->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        g->addWidget(comJsfs, 0, 4);
    } else if (!options_.settlementText.isEmpty()) {
        g->addWidget(new QLabel(options_.settlementText, cxTab1), 0, 4);
    }
    addHandlerBox(g, 0, 5);
    g->addWidget(new QLabel(QStringLiteral("备         注："), cxTab1), 1, 0);
    auto* note = new QHBoxLayout;
    note->addWidget(tnote, 1);
    note->addWidget(btnDjbz);
    g->addLayout(note, 1, 1, 1, 4);
    buildBottomExtras(g);

    // The account panel floats above the paid amount while one of the
    // amounts is entered. It is no row of the layout: a row taking its room
    // from the lines grid moved the grid's footer under the barcode panel,
    // which stands at its own place, over 记录数 and the totals.
    accountPanel = new QFrame(cxTab1);
    accountPanel->setObjectName(QStringLiteral("RzPanel_Yhzh"));
    accountPanel->setFrameShape(QFrame::StyledPanel);
    accountPanel->setAutoFillBackground(true);
    auto* al = new QHBoxLayout(accountPanel);
    al->setContentsMargins(4, 2, 4, 2);
    al->addWidget(new QLabel(options_.accountLabel, accountPanel));
    comYhzh = new QComboBox(accountPanel);
    al->addWidget(comYhzh);
    auto* x = new QToolButton(accountPanel);
    x->setText(QStringLiteral("X"));
    al->addWidget(x);
    accountPanel->hide();
    connect(x, &QToolButton::clicked, accountPanel, &QWidget::hide);
    // It follows the grid and the amounts as the window changes size, and
    // the barcode panel as it is shown, hidden or dragged.
    for (QWidget* w : { static_cast<QWidget*>(gridLines), static_cast<QWidget*>(tsfje),
             static_cast<QWidget*>(RzPanel_Tm), static_cast<QWidget*>(accountPanel) })
        w->installEventFilter(this);
    // The lines grid takes the focus in its table, not in its frame.
    for (QWidget* w : { static_cast<QWidget*>(tyfje), static_cast<QWidget*>(tsfje), static_cast<QWidget*>(comCk),
             static_cast<QWidget*>(comUser), static_cast<QWidget*>(tnote), static_cast<QWidget*>(gridLines->view()),
             static_cast<QWidget*>(dateCg) })
        w->installEventFilter(this);
    if (comJsfs)
        comJsfs->installEventFilter(this);
}

// -------------------------------------------------------------- activation

void TradeDocForm::fillKindLists()
{
    if (comJsfs)
        fillCombo(comJsfs, setJsfsList(options_.settlementKind), 0);
    fillCombo(comYhzh,
        setComList(session_, QStringLiteral("qmv_yhzh"), QStringLiteral("yh_name"), QStringLiteral("yh_sn"),
            QStringLiteral("id")),
        0);
    partyPanel->reload();
    partyPanel->hide();
    if (partyList) {
        partyList->reload();
        partyList->hide();
    }
    if (orderTab_)
        orderTab_->reset();
    if (options_.amountBoxesFormatted) {
        showAmountFormat(tyfje);
        showAmountFormat(tsfje);
    }
}

void TradeDocForm::showAmountFormat(QLineEdit* box, int typed) const
{
    showEditFormat(box, setJeEditFormat(session_.settings.numberFormat()), typed);
}

void TradeDocForm::showPlainAmountFormat(QLineEdit* box) const
{
    // Stored amounts keep the amount decimals: made with the column's 8,
    // 3.333 typed into the freight at two decimals was stored so.
    showAmountFormat(box, numberBoxLength(session_.settings.amountDecimals));
}

void TradeDocForm::resetEntryHeader()
{
    partyPanel->hide();
    if (partyList && options_.partyListHiddenOnTabChange)
        partyList->hide();
    switch (kind_->party) {
    case PartyKind::Supplier:
        setParty(getDefaultGhsSn(session_), getDefaultGhsName(session_));
        break;
    case PartyKind::Customer:
        setParty(getDefaultKhSn(session_), getDefaultKhName(session_));
        break;
    default:
        setParty(QString(), QString());
        break;
    }
    tyfje->setText(QStringLiteral("0"));
    tsfje->setText(QStringLiteral("0"));
    paidFollowedText_.clear();
    if (comJsfs)
        comJsfs->setCurrentIndex(qBound(0, session_.settings.cs_activatets(), 1));
    comYhzh->setCurrentIndex(comYhzh->count() > 0 ? 0 : -1);
}

DocHeaderInput TradeDocForm::headerInput() const
{
    DocHeaderInput in = DocFrameForm::headerInput();
    in.party = partyCode();
    in.partyName = tparty->text();
    in.payableSeen = numberOf(numberBoxText(tyfje));
    return in;
}

void TradeDocForm::applyKindRights()
{
    const bool editable = options_.partyRight == 0 || hasRight(session_, QStringLiteral("qtcz"), options_.partyRight);
    panelAdd_ = editable && !options_.partyAdd.isEmpty();
    partyPanel->btnAdd->setVisible(panelAdd_ && !panelTarget_);
    partyPanel->btnModi->setVisible(editable);
    const bool prices = pricesVisible();
    tyfje->setVisible(prices);
    tsfje->setVisible(prices);
    // Each showing starts as a window made fresh: the account bar shows again
    // only when the paid amount takes the focus. Left open from an earlier
    // showing it would stay over a paid amount this operator may not see.
    accountPanel->hide();
    if (orderTab_)
        btnDjbz->hide();
}

QueryFilter TradeDocForm::queryFilter() const
{
    QueryFilter f = DocFrameForm::queryFilter();
    if (orderTab_)
        orderTab_->adjust(f);
    return f;
}

void TradeDocForm::docViewMenu(QMenu& m)
{
    if (orderTab_)
        orderTab_->addVoidItem(m, *prompt_);
}

void TradeDocForm::voidClick()
{
    if (orderTab_)
        orderTab_->toggleVoid(*prompt_);
}

void TradeDocForm::updateBottomJe()
{
    const double due = payableAmount();
    const int t = session_.settings.totalDecimals();
    tyfje->setText(QString::number(due, 'f', t));
    if (paidFollowsPayable()) {
        tsfje->setText(QString::number(due, 'f', t));
        paidFollowed_ = due;
        paidFollowedText_ = numberBoxText(tsfje);
    }
    DocFrameForm::updateBottomJe();
}

double TradeDocForm::paidAmount() const
{
    // The box may show its amount formatted: what counts is the text behind.
    const QString paid = numberBoxText(tsfje);
    if (!paidFollowedText_.isEmpty() && paid == paidFollowedText_)
        return paidFollowed_;
    return numberOf(paid);
}

// ------------------------------------------------------------- party panel

void TradeDocForm::takeOrderHeader(const QString& number, const OrderImport::OrderHeader& order, bool whole)
{
    jsn->setText(number);
    tnote->setText(order.note);
    setParty(order.partyCode, order.partyName);
    partyChosen();
    if (comJsfs)
        comJsfs->setCurrentIndex(qBound(0, order.jsfs, comJsfs->count() - 1));
    comCk->setCurrentIndex(comCk->findText(order.warehouseName));
    // A handler who no longer handles this kind leaves the choice as it was.
    const int handler = comUser->findText(order.handlerName);
    if (handler >= 0)
        comUser->setCurrentIndex(handler);
    comYhzh->setCurrentIndex(comYhzh->findText(order.account));
    if (whole)
        tsn2->setText(order.orderNo);
    openGridViewData(djh());
    updateBottomJe();
    if (captions_.orderImportShowsButtons || (whole && captions_.wholeOrderImportShowsButtons))
        showDraftButtons();
}

// ------------------------------------------------------------------ returns

DocFrameForm::Captions TradeDocForm::returnCaptions(
    const QString& title, const QString& partyLabel, const QStringList& pendingNotes)
{
    Captions c = Captions::tabs(title, title, QStringLiteral("待审核退货单"), QStringLiteral("退货查询"));
    c.partyLabel = partyLabel;
    c.pendingNotes = pendingNotes;
    c.entryMenu = { QStringLiteral("增加商品(&W)"), QStringLiteral("修改商品(&X)"), QStringLiteral("删除商品(&Y)"),
        QStringLiteral("打印单据(&Z)"), QStringLiteral("打印单据(&Y)"), QStringLiteral("预览单据(&Z)") };
    c.approveItem = QStringLiteral("审核单据(&W)");
    c.dateButton = QStringLiteral("更改");
    return c;
}

QString TradeDocForm::chooseReturnSource(const QString& queryForm, const QString& alreadyOpen)
{
    for (const QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == queryForm && w->isVisible()) {
            prompt_->warn(alreadyOpen);
            return QString();
        }
    // The query window leaves the chosen number in the slot.
    session_.dlg.zdthRequested.clear();
    session_.dlg.openMode = kind().context;
    const bool shown = openShared(queryForm);
    session_.dlg.openMode.clear();
    if (!shown) {
        prompt_->info(QStringLiteral("此功能尚未提供"));
        return QString();
    }
    const QString source = session_.dlg.zdthRequested;
    session_.dlg.zdthRequested.clear();
    return source;
}

void TradeDocForm::takeReturnSourceHeader(const WholeReturnHeader& source)
{
    const int ck = comCk->findText(source.warehouseName);
    if (ck >= 0)
        comCk->setCurrentIndex(ck);
    const int u = comUser->findText(source.handlerName);
    if (u >= 0)
        comUser->setCurrentIndex(u);
    tnote->setText(source.note);
}

void TradeDocForm::showPartyPanel(const QString& filter)
{
    // The list may have floated over another tab last.
    if (panelTarget_) {
        panelTarget_ = nullptr;
        partyPanel->setParent(cxTab1);
        partyPanel->btnAdd->setVisible(panelAdd_);
    }
    partyPanel->showBelow(tparty, filter);
}

void TradeDocForm::showPartyPanelFor(QWidget* tab, QWidget* anchor, QLineEdit* target)
{
    panelTarget_ = target;
    if (partyPanel->parentWidget() != tab)
        partyPanel->setParent(tab);
    partyPanel->btnAdd->hide();
    partyPanel->showBelow(anchor, QString());
    // Kept inside the tab when the box sits near its right edge.
    const int overflow = partyPanel->geometry().right() - tab->width() + 1;
    if (overflow > 0)
        partyPanel->move(qMax(0, partyPanel->x() - overflow), partyPanel->y());
    partyPanel->tkey->clear();
    partyPanel->tkey->setFocus();
}

void TradeDocForm::chooseParty()
{
    partyPanel->choose();
}

void TradeDocForm::addPartyClick()
{
    if (!partyPanel->btnAdd->isVisible())
        return;
    if (options_.takeAddedParty)
        session_.dlg.callerMode = QStringLiteral("xs");
    if (openPartyAddDialog()) {
        // The new party shows first in a list with an order combo.
        if (partyPanel->comSx)
            partyPanel->comSx->setCurrentIndex(1);
        partyPanel->reload();
        if (options_.takeAddedParty && session_.dlg.callerMode == QLatin1String("xs9")) {
            // A customer was saved: the newest one is the document's party
            // now, not the list's current row. A list reopened in ascending
            // order stands on its first customer, and taking that row would
            // give the document a customer the operator never chose.
            const PartyTable p = partyTable(kind_->party);
            const Rows added = session_.db().rows(
                QStringLiteral("select %1,%2 from %3 order by id desc limit 1").arg(p.code, p.name, p.table));
            if (!added.empty()) {
                setParty(added.text(0, p.code), added.text(0, p.name));
                partyChosen();
                partyPanel->hide();
            }
        }
    }
    if (options_.takeAddedParty)
        session_.dlg.callerMode.clear();
}

bool TradeDocForm::openPartyAddDialog()
{
    return PartyPanel::openDialog(session_, options_.partyAddForm, QString(), this, prompt_,
        options_.partyAddNamesCaller ? kind_->context : QString());
}

void TradeDocForm::modifyPartyClick()
{
    if (!partyPanel->isVisible() || !partyPanel->btnModi->isVisible() || partyPanel->grid->rowCount() == 0)
        return;
    const QString code = partyPanel->grid->currentText(partyTable(kind_->party).code);
    if (PartyPanel::openDialog(session_, options_.partyModiForm, code, this, prompt_))
        partyPanel->reloadOn(code);
}

// ------------------------------------------------------- dialogs and print

DocPickerDialog* TradeDocForm::picker()
{
    if (sharedPicker_ && options_.pickerPerUse) {
        delete sharedPicker_;
        sharedPicker_ = nullptr;
    }
    if (!sharedPicker_) {
        sharedPicker_ = new DocPickerDialog(session_, kind(), options_.pickerCaption, this, prompt_);
        sharedPicker_->setObjectName(options_.picker);
        sharedPicker_->openEditor = [this](const LineEditorTarget& t) { return openLineEditor(t); };
        configurePicker(sharedPicker_);
    }
    return sharedPicker_;
}

void TradeDocForm::openDateChange(const QString& number)
{
    session_.dlg.dateChgMode = date_change_opener::pending;
    session_.dlg.dateChgDjh = number;
    std::unique_ptr<QDialog> d(FormRegistry::instance().create(options_.dateChangeForm, session_, this));
    if (!d)
        prompt_->info(QStringLiteral("此功能尚未提供"));
    // A saved change leaves the number the document has now in dateChgDjh;
    // 退出, or a change refused, leaves it empty.
    if (!d || d->exec() != QDialog::Accepted)
        session_.dlg.dateChgDjh.clear();
    session_.dlg.dateChgMode.clear();
}

// ------------------------------------------------------------------- keys

bool TradeDocForm::extraKey(QKeyEvent* e)
{
    // The party list of the pending and query tabs has two keys, F5 and Esc:
    // while it shows, the window's other keys (the picker, the searches, new
    // goods) do nothing.
    if (partyList && partyList->isVisible()) {
        if (e->key() == Qt::Key_F5)
            partyList->choose();
        return e->key() == Qt::Key_F5 || e->key() == Qt::Key_F2 || e->key() == Qt::Key_F7 || e->key() == Qt::Key_F8
            || e->key() == Qt::Key_F9;
    }
    if (!partyPanel->isVisible())
        return DocFrameForm::extraKey(e);
    switch (e->key()) {
    case Qt::Key_F8:
        addPartyClick();
        return true;
    case Qt::Key_F9:
        modifyPartyClick();
        return true;
    case Qt::Key_F5:
        chooseParty();
        return true;
    case Qt::Key_F2:
        partyPanel->tkey->setFocus();
        return true;
    default:
        return false;
    }
}

void TradeDocForm::escapeKey()
{
    // Esc closes the party list first, then the window.
    if (partyPanel->isVisible())
        partyPanel->hide();
    else if (partyList && partyList->isVisible())
        partyList->hide();
    else
        reject();
}

void TradeDocForm::placeAccountPanel()
{
    if (!accountPanel || !accountPanel->isVisible())
        return;
    accountPanel->adjustSize();
    const QSize size = accountPanel->size();
    // Above the paid amount, over the lowest lines of the grid: the grid's
    // footer (记录数 and the sums) and its scroll bar stay in sight.
    const QRect paid(tsfje->mapTo(cxTab1, QPoint(0, 0)), tsfje->size());
    QWidget* cells = gridLines->view()->viewport();
    const int cellsBottom = cells->mapTo(cxTab1, QPoint(0, cells->height())).y();
    int y = std::min(paid.top(), cellsBottom) - size.height() - 2;
    int x = std::clamp(paid.left(), 0, std::max(0, cxTab1->width() - size.width()));
    QRect bar(QPoint(x, y), size);
    // Beside the barcode panel where it would cover it, else above it.
    if (RzPanel_Tm && RzPanel_Tm->isVisible()) {
        const QRect tm = RzPanel_Tm->geometry().adjusted(-2, -2, 2, 2);
        if (bar.intersects(tm)) {
            if (tm.right() + 1 + size.width() <= cxTab1->width() && tm.right() + 1 <= paid.right())
                bar.moveLeft(tm.right() + 1);
            else
                bar.moveBottom(tm.top() - 1);
        }
    }
    accountPanel->move(bar.topLeft());
    accountPanel->raise();
}

bool TradeDocForm::eventFilter(QObject* o, QEvent* e)
{
    if (o == gridLines || o == tsfje || o == RzPanel_Tm || o == accountPanel) {
        const QEvent::Type t = e->type();
        if (t == QEvent::Resize || t == QEvent::Move || t == QEvent::Show || t == QEvent::Hide)
            if (o != accountPanel || t == QEvent::Show)
                placeAccountPanel();
        if (o != tsfje)
            return DocFrameForm::eventFilter(o, e);
    }
    if (e->type() == QEvent::KeyPress && o == tparty && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Down
        && partyPanel->isVisible()) {
        partyPanel->grid->view()->setFocus();
        return true;
    }
    if (e->type() == QEvent::FocusIn) {
        if (o == tsfje || (o == tyfje && options_.accountOnPayable)) {
            // Only "0" and "False" switch the accounts off: an empty setting counts as on.
            const QString accounts = session_.settings.text(QStringLiteral("cs_xjyh"));
            accountPanel->setVisible(accounts != QLatin1String("0") && accounts != QLatin1String("False"));
        } else if (o == comCk || o == comUser || o == comJsfs || o == tnote || o == tparty || o == gridLines->view()
            || (o == dateCg && options_.dateHidesAccount))
            accountPanel->hide();
    }
    return DocFrameForm::eventFilter(o, e);
}

// ------------------------------------------------------------------ grids

GridColumn TradeDocForm::moneyColumn(const char* field, const char* caption) const
{
    GridColumn c(QString::fromUtf8(field), QString::fromUtf8(caption), 85);
    c.formatted(amountFormat()).allow(pricesVisible()).sum().footerFormat = amountSumFormat();
    return c;
}

} // namespace kav
