#pragma once

#include "core/lookups.h"
#include "widgets/modal_dialog.h"

#include <QDate>
#include <QLineEdit>

#include <initializer_list>

class QDateEdit;
class QHBoxLayout;
class QLabel;
class QMenu;

namespace kav {

class DataGrid;

// What the front desk's template list and its list of stored sheets share:
// the date range with its presets and the key box (F2 or the search button
// searches; Enter moves on, whatever the box's hint says), the list with its right-click menu, and the chosen
// entry's lines below it in a panel whose height follows the window's.
class SheetListWindow : public ModalDialog {
    Q_OBJECT
public:
    QDateEdit* tdate11 = dateBox(this);
    QDateEdit* tdate12 = dateBox(this);
    QLineEdit* tMbName1 = new QLineEdit(this);
    DataGrid* cxGrid11View = nullptr;
    DataGrid* cxGrid12View = nullptr;
    QLabel* khmsg = nullptr;
    QMenu* popup = nullptr; // shown over the list while it has rows

protected:
    struct Texts {
        QString objectName;
        QString title;
        QString keyCaption; // before the key box
        QString linesCaption; // above the lines
    };
    SheetListWindow(Session& session, QWidget* parent, Prompt* prompt, const Texts& texts);

    // The tool bar of `tools` above the filter, the list and the lines; at the
    // end of the window's constructor.
    void layOut(std::initializer_list<QPushButton*> tools);

    // The list of the range and key, its current row kept, then its lines.
    void search();
    // The list again on the statement of the last search, whatever the
    // dates and the key box hold now; its first row current, then its lines.
    void reopen();
    virtual SqlQuery listQuery(const QDate& from, const QDate& to, const QString& key) const = 0;
    virtual void showLines() = 0;
    // Sets the menu's entries for the current row before it shows.
    virtual void prepareMenu() { }

    // From the first of the month to today, no key; then the search.
    void FormActivate() override;
    bool extraKey(QKeyEvent* e) override;

private:
    static QDateEdit* dateBox(QWidget* parent);

    QHBoxLayout* filter_ = nullptr;
    QLabel* linesCaption_ = nullptr;
    SqlQuery last_;
};

} // namespace kav
