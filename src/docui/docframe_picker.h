#pragma once

#include "posting/documents/goods_picker.h"
#include "posting/documents/line_editor.h"
#include "widgets/modal_dialog.h"

#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSplitter;
class QTabWidget;

namespace kav {

class CategoryTree;
class DataGrid;
class Prompt;
class Session;

// Shares a picker's splitter between its goods side (first) and its staged
// side (second) for a window `windowWidth` wide: the staged side is `staged`
// pixels up to a window 1300 pixels wide and half the window less 100
// beyond. Sizes, not a fixed width: on a screen narrower than the window is
// made for, the goods side keeps the room its controls need.
void sizeStagedSide(QSplitter* split, int windowWidth, int staged);

// The goods picker window of every document kind: the whole goods list or a
// category tree with its goods, a search, the operator's staged lines with
// in-place edits, and "确定" that copies them into the document. Created once
// by its document window and kept, or made for each use, as the window says;
// every showing starts afresh.
class DocPickerDialog : public ModalDialog {
    Q_OBJECT
public:
    DocPickerDialog(Session& session, const DocKind& kind, const QString& caption, QWidget* parent = nullptr,
        Prompt* prompt = nullptr);
    ~DocPickerDialog() override;

    // The kind whose goods it stages.
    const DocKind& kind() const { return kind_; }

    // Set by the opener before each use.
    void setTarget(const PickerTarget& target) { target_ = target; }
    const PickerTarget& target() const { return target_; }
    // The kind's columns of the goods lists and of the staged rows, set by its
    // window: applied at once and at every showing after the frame's own
    // (frameColumns), so that they follow the rights and settings of the
    // moment; none: the frame's columns.
    void setKindColumns(std::function<void(DocPickerDialog&)> columns);
    // The line editor of the kind (modes add and modi of the staging rows).
    std::function<bool(const LineEditorTarget&)> openEditor;
    // After closing: the number the lines went to, "" when nothing was copied.
    QString confirmedNumber() const { return confirmed_; }

    GoodsPicker& logic() { return logic_; }
    // The goods lists as the stock documents show them: code, name, unit,
    // model, colour (whatever cs_cs026 says) and the stock kc_sl as "库存数",
    // no price; the footer counts the rows after `footer`.
    void setStockGoodsColumns(const QString& footer);
    // The step labels as a kind words them: `one` and `two` replace steps one
    // and two (an empty `two` hides it); step three and the default
    // quantity's label are kept (given a new text when one is passed),
    // emptied or hidden.
    enum class StepLabel { Keep, Clear, Hide };
    void setStepTexts(const QString& one, const QString& two, StepLabel three, StepLabel quantity,
        const QString& quantityText = {});
    // The help texts of the goods picker frame (a double click picks; the
    // second text on two lines), without step three or the default
    // quantity: the stock documents' pickers, where Enter in a list picks
    // nothing (enterAddsFromList false).
    void setFrameHelpTexts();

    QTabWidget* cxPage = nullptr;
    QWidget* gbGoods = nullptr; // 查询商品列表
    QWidget* gbStaged = nullptr; // 所选商品
    CategoryTree* DBTreeView = nullptr;
    DataGrid* gridGoods = nullptr; // 商品清单 (the whole list)
    DataGrid* gridClass = nullptr; // 商品列表 (goods of the chosen category)
    DataGrid* cxGrid1View = nullptr; // 所选商品 (staged lines)
    QLabel* lKey = nullptr;
    QLineEdit* tkey = nullptr;
    QLineEdit* tsl = nullptr;
    QCheckBox* chkCk = nullptr;
    QCheckBox* chkGhs = nullptr;
    QPushButton* btnSele = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnModi = nullptr;
    QPushButton* btnDel = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

    // Where a window's picker differs, set once by the window:
    // F8 adds the selection.
    bool f8Adds = true;
    // Enter released in a goods list adds the selection.
    bool enterAddsFromList = true;
    // "添加新商品" is offered, by the right to add goods (qtcz 1) unless
    // newGoodsNeedsRight is false.
    bool offersNewGoods = true;
    bool newGoodsNeedsRight = true;
    // The lists and the category tree are reloaded after the goods add
    // dialog even when it was cancelled (false: only after a new goods item).
    bool newGoodsReloadsAlways = false;
    // Each opening ticks and locks the warehouse box by the warehouse
    // binding; false: the opening leaves its tick as it was.
    bool warehouseBoxByBinding = true;
    // Each opening shows the warehouse box only when negative stock is
    // allowed (cs_kc); false: it stays as the window set it.
    bool warehouseBoxByNegativeStock = false;
    // After "确定" on the entry tab (not after closing without it) the
    // window focuses its handler box.
    bool confirmFocusesHandler = true;
    // The staged list's menu has "删除全部(&Z)" before "删除(&Y)".
    bool menuDeleteAllSecond = false;

    void FormActivate() override;
    void refreshList();
    void hcjSx();
    void btnSeleClick();
    void AutoSelect();
    void btnAddClick();
    void btnModiClick();
    void btnDelClick();
    void deleteAllClick();
    void btnOKClick();
    // The right-click menu of the staged list.
    void fillStagedMenu(QMenu& m);
    // The goods list of the active page.
    DataGrid* activeList() const;

protected:
    void activationLayout() override;
    bool extraKey(QKeyEvent* e) override;
    void saveKey() override { btnOKClick(); }
    void reject() override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    // The goods lists' and the staged rows' columns as the frame has them,
    // by the rights and settings of the moment.
    void frameColumns();
    void reloadStaging(qint64 focusId = 0);
    // Enter in the search box: the search, and the focus into the list.
    void searchEnter();
    double defaultQty() const;
    bool closeQuestion();

    const DocKind& kind_;
    std::function<void(DocPickerDialog&)> kindColumns_;
    GoodsPicker logic_;
    PickerTarget target_;
    QString confirmed_;
    QString enterFlag_;
    QLabel* lStep1_ = nullptr;
    QLabel* lStep2_ = nullptr;
    QLabel* lStep3_ = nullptr;
    QLabel* lQty_ = nullptr;
    bool step3Hidden_ = false;
    bool closing_ = false;
};

} // namespace kav
