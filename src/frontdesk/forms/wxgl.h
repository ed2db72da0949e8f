/*
 * Declares the repair workbench dialog and the state its two tabs share. The widgets and click
 * handlers are public, while the steps that build pages, gather filters and refresh lists are
 * private. Handlers find their target through currentOpen() or currentArchived(), and a search
 * must have filled the grids before these return anything.
 */
#pragma once

#include "frontdesk/wxgl_orders.h"
#include "widgets/modal_dialog.h"

class QAction;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QRadioButton;
class QStackedWidget;
class QTabWidget;
class QToolButton;

namespace kav {

class DataGrid;

// "维修管理": the repair workbench. Open orders with their lines on the
// first tab, archived orders on the second.
class TF_Wxgl : public ModalDialog {
    Q_OBJECT
public:
    // The prompt may be left null here, but the constructor dereferences prompt_, so ModalDialog
    // has to have set one by then.
    TF_Wxgl(Session& session, QWidget* parent = nullptr, Prompt* prompt = nullptr);

    // Index 0 is the open tab and index 1 the archived one; F2 and the tab handler depend on that
    // order.
    QTabWidget* tabs = nullptr;
    // First tab.
    QDateEdit* tdate11 = nullptr;
    QDateEdit* tdate12 = nullptr;
    QToolButton* btnMenu1 = nullptr;
    QLineEdit* tdjh1 = nullptr;
    QLineEdit* tkh = nullptr;
    QLineEdit* tbxdh = nullptr;
    QComboBox* comZt = nullptr;
    QComboBox* comJszt = nullptr;
    QComboBox* comWxry = nullptr;
    QPushButton* btnSearch1 = nullptr;
    DataGrid* cxGrid11View = nullptr;
    DataGrid* cxGrid12View = nullptr;
    // Shows the selected order's product (wx_spmc), in spite of its name.
    QLabel* khname = nullptr;
    QPushButton* btn_Add = nullptr;
    QPushButton* btn_Modi = nullptr;
    QPushButton* btn_Dele = nullptr;
    QPushButton* btn_Zt = nullptr;
    QPushButton* btn_QuJian = nullptr;
    QPushButton* btn_ChaKan = nullptr;
    QPushButton* btn_Prin = nullptr;
    QPushButton* btn_Export = nullptr;
    QPushButton* btn_Cs = nullptr;
    QPushButton* btn_Exit = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnAddFw = nullptr;
    QPushButton* btnTab2Modi = nullptr;
    QPushButton* btnDele = nullptr;
    QMenu* popup = nullptr;
    // Enabled together with btn_Dele, as btnRQj is with btn_QuJian.
    QAction* btnRDele = nullptr;
    QAction* btnRQj = nullptr;
    // Second tab.
    QDateEdit* tdate21 = nullptr;
    QDateEdit* tdate22 = nullptr;
    QToolButton* btnMenu2 = nullptr;
    QLineEdit* tdjh2 = nullptr;
    QLineEdit* tkh2 = nullptr;
    QLineEdit* tbxdh2 = nullptr;
    QComboBox* comJszt2 = nullptr;
    QComboBox* comWxry2 = nullptr;
    QPushButton* btnSearch2 = nullptr;
    QRadioButton* rDjb = nullptr;
    QRadioButton* rMxb = nullptr;
    QRadioButton* rZgb = nullptr;
    // Page 0 is the splitter with cxGrid21View and cxGrid22View, followed by cxGrid5View and
    // cxGrid23View.
    QStackedWidget* views = nullptr;
    DataGrid* cxGrid21View = nullptr;
    DataGrid* cxGrid22View = nullptr;
    DataGrid* cxGrid5View = nullptr;
    DataGrid* cxGrid23View = nullptr;
    QLabel* wxdbh = nullptr;
    QPushButton* btn_ChaKan2 = nullptr;
    QPushButton* btn_UnChk = nullptr;
    QPushButton* btn_Zt2 = nullptr;
    QPushButton* btn_Prin2 = nullptr;
    QPushButton* btn_Export2 = nullptr;
    QPushButton* btn_Exit2 = nullptr;

    void btnSearch1Click();
    void btnSearch2Click();
    void btn_AddClick();
    void btn_ModiClick();
    void btn_DeleClick();
    void btn_ZtClick();
    void btn_QuJianClick();
    void btn_ChaKanClick();
    void btn_PrinClick();
    void btn_ExportClick();
    void btn_CsClick();
    void btnAddClick();
    void btnAddFwClick();
    void btnTab2ModiClick();
    void btnDeleClick();
    void btn_ChaKan2Click();
    void btn_UnChkClick();
    void btn_Zt2Click();
    void btn_Prin2Click();
    void btn_Export2Click();

    // The selected open order's number ("" without one).
    QString currentOpen() const;
    // Reads the order grid even while another view hides it, so check archivedView() first.
    QString currentArchived() const;
    // The current order of either list as it shows it, for an action on it.
    ShownRow openShown() const;
    ShownRow archivedShown() const;
    RepairOrders::View archivedView() const;
    // The grid of the chosen view of the second tab.
    DataGrid* archivedGrid() const;

protected:
    void FormActivate() override;
    bool extraKey(QKeyEvent* e) override;

private:
    QWidget* buildOpenTab();
    QWidget* buildArchivedTab();
    RepairFilter openFilter() const;
    RepairFilter archivedFilter() const;
    void setWxd2();
    void setWxd4();
    // Without a number it searches and selects no particular order.
    void reopenOpen(const QString& number = {});
    void previewSheet(const QString& number);
    void fillTechnicians();

    RepairOrders logic_;
    // True only while FormActivate() resets the widgets; it keeps their signals from starting
    // searches.
    bool opening_ = false;
};

} // namespace kav
