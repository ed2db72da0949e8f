#pragma once

#include "core/db/shown_row.h"
#include "masterdata/partners/forms/partner_form.h"
#include "widgets/grid_column.h"

#include <vector>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kav {

class DataGrid;

// A list of named entries with a default flag, kept in an edit panel under
// the grid: "添加", "修改", "删除", "退出", and the panel's name box,
// "默认选择", "确定" and "退出". The areas and the supplier types are such
// lists; each supplies its statement, columns and rules.
class PartnerDictionaryDialog : public PartnerForm {
    Q_OBJECT
public:
    struct Setup {
        QString caption;
        QString page; // caption of the one page
        QString sql;
        std::vector<GridColumn> columns;
        QString nameCaption;
        int nameLength = 32;
        QString searchCaption; // empty: no search box
        QStringList nameColumns; // where a name is stored ("table.column")
        QStringList searchColumns; // what the search box's text is looked for in
    };

    PartnerDictionaryDialog(Session& session, QWidget* parent, Prompt* prompt, const Setup& setup);

    DataGrid* grid;
    QLineEdit* tsearch = nullptr;
    QPushButton* btnAdd;
    QPushButton* btnModi;
    QPushButton* btnDele;
    QPushButton* btnExit;
    QFrame* editPanel;
    QLineEdit* tname;
    QCheckBox* chkDefault;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    void btnAddClick();
    void btnModiClick();
    void btnDeleClick();
    void btnOKClick();
    void btnCancelClick();
    // The name of the current row ("" when the list is empty).
    QString currentName() const;

protected:
    void FormActivate() override;
    // The rules of the list: save (a null entry adds) and delete, on the
    // entry as the list read it; true when done.
    virtual bool saveEntry(const ShownRow& entry, const QString& name, bool isDefault) = 0;
    virtual bool deleteEntry(const ShownRow& entry) = 0;
    virtual QString tableName() const = 0;
    // The name and default columns of a row.
    virtual QString nameField() const = 0;
    virtual QString defaultField() const = 0;
    virtual void searchChanged(const QString&) { }

private:
    void showPanel(bool on);

    // The current row as the list read it.
    ShownRow currentEntry() const;

    QString sql_;
    QString mode_; // "Add" / "Modi" while the panel shows
    ShownRow editing_; // the row the panel shows while modifying
};

} // namespace kav
