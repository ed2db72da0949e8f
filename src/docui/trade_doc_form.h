#pragma once

#include "docui/docframe.h"
#include "posting/documents/order_import.h"
#include "posting/documents/whole_return.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QFrame;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace kav {

class DocPickerDialog;
class OrderQueryTab;
class PartyPanel;
struct OrderTables;

// The document windows with a party (supplier, customer, department) and an
// amount due and paid, on the document frame: the party box with its
// floating party list, the amounts due and paid, the settlement (when the
// kind has one) and the payment account shown while the paid amount is
// entered, the shared goods picker, the saved document's print and the date
// change. A kind's window supplies the amount due, its own controls around
// these and its columns.
//
//     class TF_Xsd : public TradeDocForm {
//         TF_Xsd(Session& s, QWidget* parent, Prompt* prompt)
//             : TradeDocForm(s, salesBillKind(), captions(), options(), parent, prompt)
//         { buildFrame(); buildPartyPanel(); setupGrids(); }
//         double payableAmount() const override { return xsd::payable(session_, djh()); }
//         ...
//     };
class TradeDocForm : public DocFrameForm {
    Q_OBJECT
public:
    struct Options {
        QString partyLabel; // "供货商：", "客户名称："
        QString dateLabel; // "收货日期："
        QString warehouseLabel = QStringLiteral("收货仓库：");
        QString payableLabel = QStringLiteral("应付金额：");
        QString paidLabel = QStringLiteral("实付金额：");
        QString accountLabel = QStringLiteral("同时选择付款账户：");
        // The settlement combo's list (setJsfsList kind "cg"); empty: no combo,
        // and `settlementText` stands in its place.
        QString settlementKind;
        QString settlementText;
        // The party list: its add button ("添加(F8)", none when empty), its
        // order combo, and the right (qtcz position) to add and change parties;
        // 0: no right governs them.
        QString partyAdd;
        bool partySort = false;
        int partyRight = 2;
        // The list's search key swallows the characters that upset a search.
        bool partyKeyRefusesSearchChars = true;
        // The party dialogs by their registered names; the change dialog reads
        // the code from the slot seleSn.
        QString partyAddForm, partyModiForm;
        // The add dialog is told the kind's context as its caller (the
        // department window refreshes its callers' lists by it).
        bool partyAddNamesCaller = false;
        // A party added from the list becomes the document's party (the
        // customer dialog tells so by leaving "xs9" in callerMode).
        bool takeAddedParty = false;
        // The amounts show to those who may see these prices.
        enum class Prices { Purchase, Sales } prices = Prices::Purchase;
        // The account panel shows for the amount due as well as the paid one,
        // and entering the date hides it like entering the other header fields.
        bool accountOnPayable = false;
        bool dateHidesAccount = false;
        // The button beside the party box closes the account panel too.
        bool partyButtonHidesAccount = false;
        QString picker = QString(); // the goods picker ("TF_Cgjh_Add")
        QString pickerCaption = QString(); // its caption ("增加商品(采购进货)")
        // The picker is made afresh for each use, the one of the use before
        // freed (false: made once and kept).
        bool pickerPerUse = false;
        QString dateChangeForm = QStringLiteral("TF_ModiDateJh");
        // The pending and query tabs' party boxes have a party list of their
        // own (a button beside each box; typing in the pending box opens it
        // too) with "查询全部客户".
        bool partyListOnTabs = false;
        // How that list behaves where windows differ: ticking "查询全部…"
        // searches the pending list again (false: it only drops the pending
        // grid's own filter); typing in the pending box unticks it; a party
        // chosen for the query tab runs the search of the view shown (false:
        // the document view is chosen and searched); entering the pending tab
        // hides the list; the columns typed text is found in (empty: the
        // list's own); the list shows code, name, contact, telephone and
        // address only.
        bool partyListAllSearches = false;
        bool partyListTypingUnticks = false;
        bool partyListQueryKeepsView = false;
        bool partyListHiddenOnPendingEntry = false;
        // The query tab's search closes the list.
        bool partyListHiddenOnQuerySearch = false;
        // Every change of tab and every new draft close the list.
        bool partyListHiddenOnTabChange = false;
        // The remark button shows only while the note has the focus; the
        // handler button shows with the settlement combo's focus too.
        bool remarkButtonOnNoteFocus = false;
        // The remark button is hidden until the note first takes the focus
        // and then stays.
        bool remarkButtonOnceNoteEntered = false;
        bool handlerButtonWithSettlement = false;
        QStringList partyListSearch = {};
        // Enter on a row of the party lists chooses it (false: only 确定(F5)
        // and a double click do).
        bool partyEnterChooses = true;
        bool partyListPlain = false;
        // The picker of a pending document makes that document's party the
        // current one while it is open.
        bool pendingPickerTakesParty = false;
        // An order window (purchase order, sales order): the query tab lists
        // the approved orders of these tables by warehouse and void flag, with
        // the void item in its menu; no remark presets on the entry tab.
        const OrderTables* order = nullptr;
        // The amounts due and paid show in the set's amount format
        // (setJeEditFormat) while they have no focus.
        bool amountBoxesFormatted = false;
        // The note box takes every character, cleaned when it is saved
        // (false: it swallows the characters that upset a search, as the
        // purchase windows' does).
        bool noteTakesEveryChar = false;
        // The pending list's search box takes every character, cleaned when
        // the search runs (false: it swallows them).
        bool pendingSearchTakesEveryChar = false;
        // The text boxes of the window's tabs (the entry tab's party, note,
        // source and invoice numbers, the pending and query tabs' party and
        // key boxes) take every character, cleaned when saved or searched
        // (false: they swallow the characters that upset a search).
        bool textTakesEveryChar = false;
    };

    TradeDocForm(Session& session, const DocKind& kind, const Captions& captions, const Options& options,
        QWidget* parent = nullptr, Prompt* prompt = nullptr);
    ~TradeDocForm() override;

    // Header and amounts.
    QLineEdit* tparty = nullptr;
    QToolButton* btnSeleParty = nullptr;
    QLineEdit* tyfje = nullptr;
    QLineEdit* tsfje = nullptr;
    QComboBox* comJsfs = nullptr; // only with Options::settlementKind
    QComboBox* comYhzh = nullptr;
    QFrame* accountPanel = nullptr;
    PartyPanel* partyPanel = nullptr;
    // With Options::partyListOnTabs: the party list of the pending and query
    // tabs and the buttons that open it.
    PartyPanel* partyList = nullptr;
    QToolButton* btnPartyList2 = nullptr;
    QToolButton* btnPartyList3 = nullptr;
    // The query filters of an order window.
    QComboBox* comCk3 = nullptr; // "收货仓库："
    QCheckBox* chkZf = nullptr; // "显示作废单据"

    // A box for amounts that holds any amount an amount column holds.
    static QLineEdit* amountBox(QWidget* parent);
    // The header column of `kind`'s invoice number ("qmv_jhd.j_fpno").
    static QStringList invoiceNumberColumn(const DocKind& kind);
    // The captions of a return's window ("采购退货"), its party label and notes.
    static Captions returnCaptions(const QString& title, const QString& partyLabel, const QStringList& pendingNotes);

    // The party of the draft (code and name).
    QString partyCode() const override;
    void setParty(const QString& code, const QString& name);

    void updateBottomJe() override;
    // The amount paid or received as the save takes it: the exact amount due
    // while the box shows it as it followed the lines (the box shows it at
    // the total decimals), else what the operator typed.
    double paidAmount() const;
    // The lines of an order were taken into the draft under `number`: its
    // header takes the order's remark, party, settlement, warehouse, handler
    // and account; a whole order (`whole`) also its number as the source number.
    virtual void takeOrderHeader(const QString& number, const OrderImport::OrderHeader& order, bool whole);
    void showPartyPanel(const QString& filter);
    // The party list over another tab for a name filter there (a query
    // tab's department box): the chosen party's name goes into `target` and
    // the draft's party stays; the list offers no add button there.
    void showPartyPanelFor(QWidget* tab, QWidget* anchor, QLineEdit* target);
    void chooseParty();
    // The pending or query tab's party list below `box` (tGhsName, tKhName1),
    // filtered by `filter`; opened by its button (`fresh`: "查询全部客户"
    // unticked) or by typing in the pending box.
    void showPartyList(QLineEdit* box, const QString& filter, bool fresh);
    void addPartyClick();
    // Opens the party add dialog (told the kind's context as its caller where
    // the options say so); true when the list needs reading again.
    bool openPartyAddDialog();
    void modifyPartyClick();
    // "单据作废(&Z)" / "取消作废(&Z)" of the focused approved order (order windows).
    void voidClick();

protected:
    // After buildFrame(): the party panel over the entry tab, the text boxes
    // that refuse the search characters, and an order window's query tab.
    void buildPartyPanel();
    // The amount due of the draft and whether the paid amount follows it.
    virtual double payableAmount() const = 0;
    virtual bool paidFollowsPayable() const = 0;
    // After a party was chosen in the list (salesmen of the customer...).
    virtual void partyChosen() { }
    // Rows of the bottom grid below the handler and the note (an invoice...).
    virtual void buildBottomExtras(QGridLayout*) { }
    // The shared picker as the kind shows it (boxes hidden...), once.
    virtual void configurePicker(DocPickerDialog*) { }
    // Opens the query window `queryForm` in its whole-return mode (the kind's
    // context) for the operator to pick an approved source document; its
    // number, or "" when none was picked or the window is not there (told).
    // `alreadyOpen` is said instead when that query window is open already
    // (shown by the main window beside this one).
    QString chooseReturnSource(const QString& queryForm, const QString& alreadyOpen);
    // The source's warehouse, handler and note as the return's header; a
    // warehouse or handler no longer offered leaves that choice as it was.
    void takeReturnSourceHeader(const WholeReturnHeader& source);
    // An amount column of the lists, shown to those who see the kind's prices.
    GridColumn moneyColumn(const char* field, const char* caption) const;
    bool pricesVisible() const;
    // Shows `box` in the set's amount edit format (setJeEditFormat) while it
    // has no focus; the operator types at most `typed` characters (-1: the
    // format's own maximum length) and the amount decimals. Called at each
    // showing, so the box follows the decimals and the symbol of the moment.
    void showAmountFormat(QLineEdit* box, int typed = -1) const;
    // The same for an amount box whose kind gives it no length of its own
    // (freight, packing fee, a sales invoice amount): the operator types the
    // amount decimals and as many characters as its column holds at them.
    void showPlainAmountFormat(QLineEdit* box) const;

    void buildEntryHeader(QGridLayout* grid) override;
    QList<QWidget*> handlerButtonBoxes() const override;
    void buildEntryBottom(QGridLayout* grid) override;
    void fillKindLists() override;
    void pendingTabEntered() override;
    void querySearchStarts() override;
    void resetEntryHeader() override;
    DocHeaderInput headerInput() const override;
    void applyKindRights() override;
    DocPickerDialog* picker() override;
    void openDateChange(const QString& number) override;
    QueryFilter queryFilter() const override;
    void docViewMenu(QMenu& menu) override;
    bool extraKey(QKeyEvent* e) override;
    void escapeKey() override;
    bool eventFilter(QObject* o, QEvent* e) override;
    DocPickerDialog* pickerFor(const DocKind& kind) override;
    void pendingPickerClosed() override;

    Options options_;

private:
    QString& partySlot() const;
    // Puts the floating account bar above the paid amount (see the source).
    void placeAccountPanel();

    DocPickerDialog* sharedPicker_ = nullptr;
    double paidFollowed_ = 0; // the amount due the paid box took last
    QString paidFollowedText_; // ... and the text it showed for it
    void buildPartyList();
    // A party taken from the tabs' list: into the box, then that tab's search.
    void partyListed(const QString& name);

    QLineEdit* panelTarget_ = nullptr; // set while the party list fills a filter box
    QLineEdit* listTarget_ = nullptr; // the box the tabs' party list fills
    bool panelAdd_ = false; // the list's add button on the entry tab
    mutable QString otherParty_; // the party of kinds without a session slot
    QString draftParty_; // the draft's party while a pending document's picker holds the slot
    std::unique_ptr<OrderQueryTab> orderTab_; // order windows only
};

} // namespace kav
