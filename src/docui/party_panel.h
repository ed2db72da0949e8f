#pragma once

#include "core/lookups.h"
#include "posting/kinds/doc_kind.h"

#include <QFrame>
#include <QPointer>

#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace kav {

class DataGrid;
class Prompt;
class Session;

// The party list that floats below a document window's supplier or customer
// box: a search key ("查找供货商(F2)：" / "查找客户(F2)："), the enabled parties
// of the operator's warehouses, and the buttons to add, change, take and
// close (and, where the window offers it, to delete). The window opens the party dialogs itself (addRequested,
// modifyRequested) and takes the chosen party (chosen).
class PartyPanel : public QFrame {
    Q_OBJECT
public:
    struct Options {
        PartyKind kind = PartyKind::Supplier;
        QString addCaption = {}; // "添加(F8)"; empty: the add button stays hidden
        bool sort = false; // the "编号顺序 / 编号倒序" combo
        bool withDelete = false; // a "删除" button (deleteRequested)
        SqlQuery list = {}; // the parties listed; empty: the enabled parties of the operator's warehouses
        // A check box with this caption ("查询全部客户") whose tick asks for
        // every party (allChosen); empty: none.
        QString allCaption = {};
        // The search key above the list; without it the box the list belongs to filters it.
        bool searchKey = true;
        // The columns a typed text is looked for in; empty: name, short code,
        // code, telephone, address (and a customer's contact person).
        QStringList searchFields = {};
        // The party type columns (and a customer's area) beside the address;
        // without them only code, name, contact, telephone and address.
        bool typeColumns = true;
        QString codeCaption = QStringLiteral("编号");
        // The code as the list's first column.
        bool codeColumn = true;
        // The search label and the captions of 修改, 确定 and 退出; empty: the
        // document windows' ("查找客户(F2)：", "修改(F9)", "确定(F5)", "退出(Esc)").
        QString keyCaption = {};
        QString modifyCaption = {};
        QString okCaption = {};
        QString exitCaption = {};
        // A button with this caption beside the search key that runs the
        // search; empty: none (typing searches).
        QString searchCaption = {};
        // Enter on a row chooses it, as 确定(F5) and a double click do
        // (false: Enter does nothing there).
        bool enterChooses = true;
        // The search key swallows the characters that upset a search; false:
        // it takes every character (it only filters the list on screen).
        bool keyRefusesSearchChars = true;
    };
    PartyPanel(Session& session, const Options& options, QWidget* parent);

    QLineEdit* tkey = nullptr;
    QComboBox* comSx = nullptr; // only with Options::sort
    DataGrid* grid = nullptr;
    QPushButton* btnSearch = nullptr; // only with Options::searchCaption
    QPushButton* btnAdd = nullptr;
    QPushButton* btnModi = nullptr;
    QPushButton* btnDel = nullptr; // only with Options::withDelete
    QPushButton* btnOK = nullptr;
    QPushButton* btnExit = nullptr;
    QCheckBox* chkAll = nullptr; // only with Options::allCaption

    // Reloads the list (newest first when the combo says so).
    void reload();
    // Reloads it after the party `code` was modified, staying on that party.
    void reloadOn(const QString& code);
    // Filters by `filter` and shows the panel below `anchor` (nullptr: where
    // it was), kept inside its parent; a press anywhere else in the window
    // than on the panel or its anchor closes it again.
    void showBelow(QWidget* anchor, const QString& filter);
    // "确定": the current row is chosen and the panel closes; false without rows.
    bool choose();
    // "修改": asks the window to change the current party.
    void modify();

    // Opens a party dialog registered as `formName` (an add dialog, or a
    // change dialog that reads the code `code` from the slot seleSn, which is
    // given back afterwards), naming `caller` in the slot callerForm while it
    // is open; false when no such dialog is registered, or when the dialog
    // tells by its property "partiesChanged" that the list needs no reload.
    static bool openDialog(Session& session, const QString& formName, const QString& code, QWidget* parent,
        Prompt* prompt, const QString& caller = {});

signals:
    void chosen(const QString& code, const QString& name);
    void addRequested();
    void modifyRequested(const QString& code);
    void deleteRequested(const QString& code);
    void allChosen();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    void keepInsideParent();

    Session& session_;
    Options options_;
    QPointer<QWidget> anchor_;
};

// Runs `show` after every key released in a party box but Esc and F5, and
// after every text typed into it (an input method's text comes without a key).
// Enter counts at its press: the window moves the focus on with it, so its
// release lands in the next box. Esc and F5 close the list and take its row:
// a release that opened the list again would undo them.
void showListOnKeys(QLineEdit* box, std::function<void()> show);

// Runs `show` after every key released in a party box but the keys in
// `except` (whatever the key: an arrow or Shift as much as a letter), and
// after every text typed into it (an input method's text comes without a
// key). A key whose press moved the focus on is released in the next box.
void showListOnKeyRelease(QLineEdit* box, std::function<void()> show, const QList<int>& except = {});

} // namespace kav
