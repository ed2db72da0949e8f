#pragma once

#include "posting/kinds/doc_kind.h"
#include "widgets/modal_dialog.h"

#include <functional>

class QComboBox;
class QDateEdit;
class QFrame;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace kav {

class CategoryTree;
class DataGrid;
class DocSearchPartyPicker;
class PartyPanel;

// What the advanced search of a document query hands back.
struct DocSearchConditions {
    QString party; // the party box, trimmed
    QString from, to; // yyyy-MM-dd
    QString warehouse; // ck_sn, "-1" for every warehouse
    QString operatorName; // "所有操作员" for every operator
    QString category; // gc_sn, "" for every category (also left in seleSn)
};

// "高级查询" of a query window: party text, date range, warehouse, operator and
// goods category. It searches nothing itself: "查询(F5)" sets callerMode "1"
// and closes, and the opener reads conditions() (the category also from
// seleSn). One dialog for suppliers and customers; each query window
// registers it under its own name with its configuration.
class DocSearchDialog : public ModalDialog {
    Q_OBJECT
public:
    struct Config {
        // The registered names of the dialog and of its party picker.
        QString name, pickerName;
        PartyKind party = PartyKind::Supplier;
        // The activation clears callerMode (else the opener does).
        bool clearsCallerMode = false;
        // The party's change dialog by its registered name (it reads the
        // code from seleSn); empty: no change.
        QString partyModiForm;
        // The party list is read again after the change dialog (false: it
        // stays as it was).
        bool reloadsAfterChange = true;
    };
    DocSearchDialog(Session& session, const Config& config, QWidget* parent = nullptr, Prompt* prompt = nullptr);
    ~DocSearchDialog() override;

    QLineEdit* tParty = nullptr; // typed, or picked with btnParty
    QToolButton* btnParty = nullptr;
    QDateEdit *tdate1 = nullptr, *tdate2 = nullptr; // "开单日期" from, to
    QComboBox *comCk = nullptr, *comAdmin = nullptr; // warehouse, operator
    QLineEdit* tClass = nullptr; // the category's name, read-only
    // The category tree, shown below on a click in tClass.
    QFrame* classPanel = nullptr;
    CategoryTree* treeClass = nullptr;
    QPushButton *btnOK = nullptr, *btnExit = nullptr;

    void FormActivate() override;
    DocSearchConditions conditions() const;
    void btnOKClick();
    // The party picker beside the party box.
    void btnPartyClick();
    void showClasses();
    void chooseClass();
    // The party picker, created for one use.
    std::function<DocSearchPartyPicker*()> createPicker;

protected:
    // A window's own picker class (made with its session, parent and prompt).
    template <class Picker> void usePicker()
    {
        createPicker = [this] { return new Picker(session_, this, prompt_); };
    }
    void saveKey() override { btnOKClick(); }
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    Config config_;
    QString category_;
};

// The party list of the advanced search: "查找…(F2)：" filters, "确定(F5)"
// hands the name to the search dialog that opened it, "修改(F9)" edits the party.
class DocSearchPartyPicker : public ModalDialog {
    Q_OBJECT
public:
    DocSearchPartyPicker(
        Session& session, const DocSearchDialog::Config& config, QWidget* parent = nullptr, Prompt* prompt = nullptr);
    ~DocSearchPartyPicker() override;

    PartyPanel* panel = nullptr;
    // The panel's controls under the window's names.
    QLineEdit* tkey = nullptr;
    DataGrid* grid = nullptr;
    QPushButton *btnOK = nullptr, *btnModi = nullptr, *btnExit = nullptr;

    void FormActivate() override;
    void filter(const QString& text);
    void btnOKClick();
    void btnModiClick();
    // The chosen name, "" when none was chosen.
    QString chosen() const { return chosen_; }

protected:
    void saveKey() override { btnOKClick(); }
    bool extraKey(QKeyEvent* e) override;

private:
    DocSearchDialog::Config config_;
    QString chosen_;
};

} // namespace kav
