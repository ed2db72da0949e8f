#pragma once

#include "masterdata/goods/dictionary.h"
#include "masterdata/goods/goods_extra_rows.h"
#include "masterdata/goods/goods_fields.h"
#include "masterdata/partners/forms/partner_form.h"

#include <array>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QToolButton;

namespace kav {

class CategoryTree;
class ClassTreeMenu;
class DataGrid;
class GoodsEditor;
struct SqlQuery;

// What the goods add and modify dialogs share: the two tabs, the category
// panel, the dictionary buttons, the commission fields, the photo and the
// grids of auxiliary units and extra barcodes. Each dialog supplies its
// logic and the hooks below.
class GoodsEditForm : public PartnerForm {
    Q_OBJECT
public:
    // First tab "商品基本信息".
    QTabWidget* pageControl = nullptr;
    QDoubleSpinBox* tqckc = nullptr; // opening stock (add only)
    QComboBox* comCk = nullptr; // opening warehouse (add only), on the panel pnlCk
    QFrame* pnlCk = nullptr; // "期初仓库：" panel, opened by a click on tqckc
    QPushButton* btnCkClose = nullptr; // "X"
    QLineEdit* tgcname = nullptr;
    QPushButton* btnClass = nullptr;
    QLineEdit* tname = nullptr;
    QLineEdit* tsn = nullptr;
    QLineEdit* tsptm = nullptr;
    QComboBox* comDw = nullptr;
    QComboBox* comGg = nullptr;
    QComboBox* comColor = nullptr;
    QComboBox* comHj = nullptr;
    QPushButton* btnGg = nullptr;
    QPushButton* btnColor = nullptr;
    QPushButton* btnHj = nullptr;
    QSpinBox* tzdkc = nullptr;
    QDoubleSpinBox* tjj = nullptr;
    QDoubleSpinBox* tsj = nullptr;
    std::array<QDoubleSpinBox*, 5> tsjLevels {};
    QDoubleSpinBox* tlsj = nullptr;
    QLineEdit* tsccs = nullptr;
    QLineEdit* tbz = nullptr;
    QComboBox* comTclb = nullptr;
    QDoubleSpinBox* ttc = nullptr;
    QLabel* lblTc = nullptr;
    QLabel* lblTcUnit = nullptr;
    QCheckBox* cbZp = nullptr;
    QCheckBox* cbGdcbj = nullptr;
    QCheckBox* cbCmtx = nullptr;
    QLineEdit* tpic = nullptr;
    QLabel* imgPhoto = nullptr;
    QLabel* lblLevelNote = nullptr; // under the level prices
    QLabel* lblLsjNote = nullptr; // under the retail price
    QToolButton* btnPic = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnExit = nullptr;
    // Category panel.
    QFrame* pnlClass = nullptr;
    CategoryTree* tvClass = nullptr;
    QPushButton* btnClassMenu = nullptr;
    QPushButton* btnClassOK = nullptr;
    QPushButton* btnClassExit = nullptr;
    // Second tab "辅助单位/一品多码".
    DataGrid* gridDw = nullptr;
    DataGrid* gridTm = nullptr;
    QPushButton* btnDwAdd = nullptr;
    QPushButton* btnDwModi = nullptr;
    QPushButton* btnDwDele = nullptr;
    QPushButton* btnTmAdd = nullptr;
    QPushButton* btnTmModi = nullptr;
    QPushButton* btnTmDele = nullptr;

    // The dialog's handlers.
    virtual void btnOKClick() = 0;
    void btnClassClick();
    void btnClassOKClick();
    void comDwSelect();
    void comTclbChange();
    void openDictionary(Dictionary::Kind kind);
    void dwAdd() { editUnit(true); }
    void dwModi() { editUnit(false); }
    void dwDele();
    void tmAdd() { editBarcode(true); }
    void tmModi() { editBarcode(false); }
    void tmDele();
    void browsePhoto();

    GoodsFields readFields() const;
    void writeFields(const GoodsFields& f);

protected:
    GoodsEditForm(
        Session& session, QWidget* parent, Prompt* prompt, GoodsEditor& logic, const QString& callerName, bool adding);
    void build();
    void saveKey() override { btnOKClick(); }
    void resizeEvent(QResizeEvent* e) override;

    // Lists, visibility, rights: the common part of an activation.
    void prepare();
    // Opens the opening-warehouse panel under the opening stock.
    void showWarehousePanel();
    void fillLists();
    void reloadExtraGrids();
    void showPhotoFile(const QString& path);
    // The camera dialog, storing its photo as picture/<name>.jpg; what it
    // stored is then in picSavedPath.
    void runCamera(const QString& name);
    // The extra-row dialogs' context for a new (true) or the focused row.
    ExtraRowContext extraContext(bool newRow, DataGrid* grid) const;

    virtual ExtraRowMode newRowMode() const = 0;
    virtual ExtraRowMode focusedRowMode() const = 0;
    virtual QString goodsCodeForRows() const { return {}; }
    virtual SqlQuery unitsQuery() const = 0;
    virtual SqlQuery barcodesQuery() const = 0;
    virtual void afterUnitDelete() { }
    virtual void chooseClass(int key) = 0;
    virtual void takePhoto() = 0;
    virtual void clearPhoto() = 0;
    virtual void photoButtonClick() = 0;
    // A browsed file replaces a camera photo that was waiting.
    virtual void afterBrowse() { }

    GoodsEditor& logic_;
    QString callerName_;
    bool adding_;
    QLabel* lblQckc = nullptr;
    QLabel* lblCk = nullptr;
    QCheckBox* cbSameTc = nullptr; // modify only
    ClassTreeMenu* classMenu_ = nullptr;
    QMenu* picMenu_ = nullptr;

private:
    void editUnit(bool newRow);
    void editBarcode(bool newRow);
    void refillCombo(QComboBox* box, Dictionary::Kind kind, const QString& select);
};

} // namespace kav
