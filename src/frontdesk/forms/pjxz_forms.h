#pragma once

#include "frontdesk/pjxz.h"
#include "widgets/modal_dialog.h"

class QLineEdit;

namespace kav {

class CategoryTree;
class DataGrid;

// "配件选择": a goods item for one slot of a configuration, by category or
// by search; F5 or a double-click chooses it into the slot's line.
class TF_Pjxz : public ModalDialog {
    Q_OBJECT
public:
    TF_Pjxz(Session& session, qint64 line, QWidget* parent, Prompt* prompt = nullptr);

    void btnOkClick();
    void search();

    CategoryTree* tree = nullptr;
    QLineEdit* tkey = nullptr;
    DataGrid* cxGridView = nullptr;

protected:
    void FormActivate() override;
    void saveKey() override { btnOkClick(); }

private:
    PartPicker logic_;
    qint64 line_;
};

// "添加新配件": empty slots by goods category added to, or removed from, a
// sheet or template at once.
class TF_Mbgl_Addpj : public ModalDialog {
    Q_OBJECT
public:
    TF_Mbgl_Addpj(Session& session, const QString& number, QWidget* parent, Prompt* prompt = nullptr);

    void btnRightClick();
    void btnLeftClick();

    CategoryTree* tree = nullptr;
    DataGrid* grid = nullptr;

protected:
    void FormActivate() override;
    void saveKey() override { accept(); }

private:
    void reload();

    SlotEditor logic_;
    QString clicked_; // the category last clicked since opening
};

} // namespace kav
