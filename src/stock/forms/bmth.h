#pragma once

#include "posting/documents/goods_picker.h"
#include "stock/bmth_doc.h"
#include "stock/forms/ly_doc_form.h"
#include "widgets/modal_dialog.h"

#include <memory>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace kav {

class CategoryTree;
class DataGrid;
class SerialChoicePanel;
class TF_Bmth_Add;

// "部门退回": goods a department gives back out of approved requisitions. The
// entry tab takes its lines from the open requisition lines of the
// warehouse and department (TF_Bmth_Add) and edits them against what is
// left of them (TF_Bmth_Sele); the fourth tab lists the requisitions with
// goods still out, returns one whole or writes its rest off.
class TF_Bmth : public LyDocForm {
    Q_OBJECT
public:
    TF_Bmth(Session& session, QWidget* parent = nullptr, Prompt* prompt = nullptr);
    ~TF_Bmth() override;

    // 待退回单据查询 beside the fourth tab's controls
    QPushButton* btn_Zdrk4 = nullptr; // "整单退回"
    QPushButton* btn_Qxck = nullptr; // "取消退回"
    DataGrid* cxGrid42 = nullptr;
    QPushButton* linkMx4 = nullptr; // "查看序列号" of the focused open line

    // The return picker on the entry tab's draft or on the selected pending return.
    void openReturnPicker(bool pending);
    void btnSearch4Click() override;
    void setDjcx();
    void btn_Zdrk4Click();
    void btn_QxckClick();
    TF_Bmth_Add* returnPicker();

protected:
    bool openLineEditor(const LineEditorTarget& target) override;
    void kindLayout() override;
    bool hasBarcodePanel() const override { return false; }
    bool extraKey(QKeyEvent* e) override;

private:
    void buildOpenTab();
    TF_Bmth_Add* picker_ = nullptr;
};

// "退回商品添加": the open requisition lines of the return's warehouse and
// department, staged with what is left of them and copied into the return.
class TF_Bmth_Add : public ModalDialog {
    Q_OBJECT
public:
    TF_Bmth_Add(Session& session, QWidget* parent = nullptr, Prompt* prompt = nullptr);
    ~TF_Bmth_Add() override;

    // Set by the opener before each use; `entryDjh` is the entry tab's draft,
    // which a whole return fills also when the picker works for a pending return.
    void setTarget(
        const PickerTarget& target, const QString& entryDjh, const QString& entryDate, const QString& department);
    // After closing: the number the staged lines went to, and the entry
    // draft's number after a whole return ("" when none).
    QString confirmedNumber() const { return confirmed_; }
    QString wholeNumber() const { return whole_; }

    QLabel* lKey = nullptr;
    QLineEdit* tkey = nullptr;
    QTabWidget* cxPage = nullptr;
    DataGrid* cxGridView = nullptr; // 商品清单: open requisition lines
    CategoryTree* DBTreeView = nullptr; // 商品列表: the categories
    DataGrid* cxGridGoods2View = nullptr; // ... and the open lines of the chosen one
    DataGrid* cxGrid1View = nullptr; // staged lines
    QWidget* gbStaged = nullptr; // 所选商品, the staged lines and their caption
    QPushButton* btnSele = nullptr;
    QPushButton* btnZdrk = nullptr;
    QPushButton* btnModi = nullptr;
    QPushButton* btnDel = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

    void FormActivate() override;
    // The list of the active tab, loaded anew; the search filters it.
    void refreshList();
    void hcjSx();
    DataGrid* activeList() const;
    void btnSeleClick();
    // Stages the focused line of the active list with its whole rest.
    void AutoSelect();
    void btnZdrkClick();
    void btnModiClick();
    void btnDelClick();
    void btnOKClick();
    void reject() override;

protected:
    void activationLayout() override;
    void saveKey() override { btnOKClick(); }
    bool extraKey(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    // The lists' and the staged rows' columns in the formats of the settings.
    void layOutColumns();
    void reloadStaged();

    GoodsPicker logic_;
    PickerTarget target_;
    QString entryDjh_, entryDate_, department_, confirmed_, whole_;
};

// "退回商品设置": quantity, price, note and serial numbers of one return line
// against its requisition line.
class TF_Bmth_Sele : public ModalDialog {
    Q_OBJECT
public:
    TF_Bmth_Sele(Session& session, ReturnLineEditor::Mode mode, qint64 row, const QString& warehouse,
        const QString& date, QWidget* parent = nullptr, Prompt* prompt = nullptr, qint64 docId = 0);
    ~TF_Bmth_Sele() override;

    ReturnLineEditor& logic() { return *logic_; }

    QLabel* gsn = nullptr;
    QLabel* gname = nullptr;
    QLabel* gsccs = nullptr; // 生产厂商
    QLabel* colorname = nullptr;
    QLabel* gbz = nullptr; // the goods' note
    QLabel* gkc = nullptr;
    QLabel* tgldjh = nullptr;
    QLabel* tlysl = nullptr;
    QLabel* thhsl = nullptr;
    QLineEdit* tgpjjj = nullptr;
    QLineEdit* tsl = nullptr;
    QLineEdit* tnote = nullptr;
    QLabel* lDw2 = nullptr; // the requisition line's unit, beside the quantity (cs_fzdw)
    QPlainTextEdit* txlh = nullptr;
    SerialChoicePanel* serialChoice = nullptr; // "可选串号："
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

    void btnOKClick();

protected:
    void saveKey() override { btnOKClick(); }

private:
    std::unique_ptr<ReturnLineEditor> logic_;
};

} // namespace kav
