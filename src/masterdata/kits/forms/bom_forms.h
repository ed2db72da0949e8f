#pragma once

#include "masterdata/kits/bom_editor.h"
#include "masterdata/kits/bom_list.h"
#include "masterdata/partners/forms/partner_form.h"

class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;
class QWidget;

namespace kav {

class DataGrid;

// "产品配料": the products and the components of the current one.
class TF_Cppl : public PartnerForm {
    Q_OBJECT
public:
    TF_Cppl(Session& session, QWidget* parent, Prompt* prompt = nullptr);

    BomList& logic() { return logic_; }

    QLineEdit* tkey = nullptr;
    DataGrid* gridProducts = nullptr;
    QLabel* LMsg = nullptr;
    DataGrid* gridComponents = nullptr;
    QPushButton* btnAdd2 = nullptr; // "增加"
    QPushButton* btn_Dele = nullptr; // "删除"
    QPushButton* btn_Import = nullptr; // "导入"
    QPushButton* btnExport = nullptr; // "导出"
    QPushButton* btnExportAll = nullptr; // "导出全部"
    QPushButton* btnAdd = nullptr; // "添加配料"
    QPushButton* btnTab2Modi = nullptr; // "修改配料"
    QPushButton* btnTab2Dele = nullptr; // "删除配料"
    QPushButton* btnClear = nullptr; // "全部清除"
    QToolButton* btnImpExp = nullptr; // "导入、导出"

    void btnSearchClick();
    void loadComponents();
    void btnAdd2Click();
    void btnAddClick();
    void btnTab2ModiClick();
    void btnTab2DeleClick();
    void btnClearClick();
    void btn_DeleClick();
    void copyClick();
    void pasteClick();
    void importOneClick();
    void btn_ImportClick();
    void exportComponentsClick();
    void btnExportClick();
    void btnExportAllClick();

protected:
    void FormActivate() override;
    bool extraKey(QKeyEvent* e) override;
    void done(int r) override;

private:
    QString currentProduct() const;
    ShownRow productShown() const;
    bool hasComponent() const;

    BomList logic_;
    QMenu* componentsMenu_ = nullptr;
    QAction* actPaste_ = nullptr;
    bool cleaned_ = false;
};

// "配料内容": the editor of one product's components.
class TF_Cppl_Add2 : public PartnerForm {
    Q_OBJECT
public:
    TF_Cppl_Add2(Session& session, QWidget* parent, Prompt* prompt = nullptr);

    BomEditor& logic() { return logic_; }

    QLineEdit* tspbh = nullptr;
    QLabel* lblProduct = nullptr;
    QWidget* pickerPanel = nullptr;
    DataGrid* gridPicker = nullptr;
    QLineEdit* tkey = nullptr;
    QGroupBox* grpCandidates = nullptr; // "(" + product name + ")的详细配料信息"
    DataGrid* gridCandidates = nullptr;
    QLabel* lblCandidate = nullptr;
    QGroupBox* grpComponents = nullptr; // "(" + product name + ")的已有配料"
    DataGrid* gridComponents = nullptr;
    QPushButton* btnAddSele = nullptr; // "加入所选商品(F8)"
    QPushButton* btnModi = nullptr; // "修改(F9)"
    QPushButton* btnDele = nullptr; // "删除(Del)"
    QPushButton* btnClose = nullptr; // "确定退出(F5)"

    void tspbhChange();
    void pickerOkClick();
    void tkeyChange();
    void btnAddSeleClick();
    void candidateActivated();
    void btnModiClick();
    void btnDeleClick();
    void importClick();
    void exportClick();

    // Dragging between the lists: a candidate dropped right of the candidate
    // list is added, a component dropped over it is deleted. The dragged
    // row is remembered when its drag starts, until an add or a delete.
    enum class DragSource { Candidate, Component };
    void beginDrag(DragSource source, int row);
    // A drop at `pos` (the dialog's coordinates).
    void dropAt(const QPoint& pos);

protected:
    void FormActivate() override;
    bool extraKey(QKeyEvent* e) override;
    void saveKey() override { accept(); }
    void done(int r) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    void showProduct(const QString& code);
    void reloadLists();
    // The dragged row's key when a row of that list is being dragged, else "".
    QString dragged(DragSource source) const;

    BomEditor logic_;
    DragSource dragSource_ = DragSource::Candidate;
    QString dragKey_; // a candidate's goods code or a component row's id
    QObject* pressedIn_ = nullptr;
    QPoint pressPos_;
};

// "添加配料" / "修改配料": quantity, warehouse and note of one component.
class TF_Cppl_Sele : public PartnerForm {
    Q_OBJECT
public:
    TF_Cppl_Sele(Session& session, QWidget* parent, Prompt* prompt, BomQuantity::Mode mode, const QString& goods,
        qint64 componentId = 0, const QString& product = {});

    BomQuantity& logic() { return logic_; }

    QComboBox* comCk = nullptr;
    QDoubleSpinBox* tsl = nullptr;
    QLineEdit* tnote = nullptr;

    void btnOKClick();

protected:
    void saveKey() override { btnOKClick(); }
    // The dialog is at least as tall as its texts need at its width: a
    // wrapped remark shows all its lines.
    bool event(QEvent* e) override;

private:
    BomQuantity logic_;
};

} // namespace kav
