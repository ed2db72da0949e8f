#pragma once

#include "docui/docframe.h"
#include "posting/order_import.h"

class QComboBox;
class QFrame;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace kav {

class DocPickerDialog;
class PartyPanel;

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
        // order combo, and the right (qtcz position) to add and change parties.
        QString partyAdd;
        bool partySort = false;
        int partyRight = 2;
        // The party dialogs by their registered names; the change dialog reads
        // the code from the slot seleSn.
        QString partyAddForm, partyModiForm;
        // A party added from the list becomes the document's party (the
        // customer dialog tells so by leaving "xs9" in callerMode).
        bool takeAddedParty = false;
        // The amounts show to those who may see these prices.
        enum class Prices { Purchase, Sales } prices = Prices::Purchase;
        // The account panel shows for the amount due as well as the paid one,
        // and entering the date hides it like entering the other header fields.
        bool accountOnPayable = false;
        bool dateHidesAccount = false;
        QString picker = QString(); // the goods picker ("TF_Cgjh_Add")
        QString pickerCaption = QString(); // its caption ("增加商品(采购进货)")
        QString dateChangeForm = QStringLiteral("TF_ModiDateJh");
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

    // A box for amounts that holds any amount an amount column holds.
    static QLineEdit* amountBox(QWidget* parent);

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
    void addPartyClick();
    void modifyPartyClick();

protected:
    // After buildFrame(): the party panel over the entry tab and the text
    // boxes that refuse the search characters.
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
    // An amount column of the lists, shown to those who see the kind's prices.
    GridColumn moneyColumn(const char* field, const char* caption) const;
    bool pricesVisible() const;

    void buildEntryHeader(QGridLayout* grid) override;
    void buildEntryBottom(QGridLayout* grid) override;
    void fillKindLists() override;
    void resetEntryHeader() override;
    DocHeaderInput headerInput() const override;
    void applyKindRights() override;
    DocPickerDialog* picker() override;
    void openDateChange(const QString& number) override;
    bool extraKey(QKeyEvent* e) override;
    void escapeKey() override;
    bool eventFilter(QObject* o, QEvent* e) override;

    Options options_;

private:
    QString& partySlot() const;

    DocPickerDialog* sharedPicker_ = nullptr;
    double paidFollowed_ = 0; // the amount due the paid box took last
    QString paidFollowedText_; // ... and the text it showed for it
    QLineEdit* panelTarget_ = nullptr; // set while the party list fills a filter box
    bool panelAdd_ = false; // the list's add button on the entry tab
    mutable QString otherParty_; // the party of kinds without a session slot
};

} // namespace kav
