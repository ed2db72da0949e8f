#pragma once

#include "core/db/shown_row.h"
#include "frontdesk/wxgl_lines.h"
#include "widgets/modal_dialog.h"

class QGroupBox;
class QTabWidget;

namespace kav {

class CategoryTree;
class DataGrid;

// "选择维修配件": goods of the order's warehouse are collected with their
// price, discount and quantity, then copied into the order's lines.
class TF_Wxgl_Add : public ModalDialog {
    Q_OBJECT
public:
    // The parts go to the order as the workbench showed it.
    TF_Wxgl_Add(Session& session, QWidget* parent, Prompt* prompt, const ShownRow& order);

    QLineEdit* tkey = nullptr;
    QPushButton* btnSele = nullptr;
    QTabWidget* tabs = nullptr;
    DataGrid* cxGridView = nullptr;
    CategoryTree* DBTreeView = nullptr;
    DataGrid* cxGridGoods2View = nullptr;
    DataGrid* cxGrid1View = nullptr;
    QPushButton* btnModi = nullptr;
    QPushButton* btnDel = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
    QGroupBox* groupSelected = nullptr; // 所选商品: the collected lines

    void btnSeleClick();
    void btnModiClick();
    void btnDelClick();
    void btnOKClick();
    void searchGoods();

protected:
    void FormActivate() override;
    void saveKey() override { btnOKClick(); }
    bool extraKey(QKeyEvent* e) override;
    void done(int r) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    DataGrid* goodsGrid() const;
    void loadGoods();
    void reloadStaging();
    // The collected lines are 474 pixels wide up to a window width of 1300,
    // else half the window width less 100.
    void fitSelected();

    RepairLines logic_;
    ShownRow order_;
    QString number_, warehouse_;
    bool confirmed_ = false;
};

} // namespace kav
