#pragma once

#include "masterdata/goods/spxxgl.h"
#include "masterdata/partners/forms/partner_form.h"

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;

namespace kav {

class CategoryTree;
class ClassTreeMenu;
class DataGrid;

// "商品信息管理": the goods category tree and the goods list. The dialogs of
// the bulk tools, imports and bills of materials are opened by class name
// (FormRegistry) with this window as parent; they read the selection through
// the accessors below.
class TF_Spxxgl : public PartnerForm {
    Q_OBJECT
public:
    TF_Spxxgl(Session& session, QWidget* parent = nullptr, Prompt* prompt = nullptr);
    ~TF_Spxxgl() override;

    CategoryTree* tvClass = nullptr;
    QLineEdit* tname = nullptr;
    QPushButton* btnClassSearch = nullptr;
    QLabel* lblSearch = nullptr;
    QLineEdit* tkey = nullptr;
    QPushButton* btnSearch = nullptr;
    QCheckBox* cbShowJy = nullptr;
    QCheckBox* cbShowPic = nullptr;
    DataGrid* grid = nullptr;
    QLabel* imgPhoto = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnModi = nullptr;
    QPushButton* btnDele = nullptr;
    QPushButton* btnImport = nullptr;
    QToolButton* btnOtherImport = nullptr;
    QPushButton* btnExport = nullptr;
    QPushButton* btnCppl = nullptr;
    QPushButton* btnExit = nullptr;
    QMenu* gridMenu = nullptr;

    // The selection, for the bulk tools.
    QList<qint64> selectedGoodsIds() const;
    // The selected and the focused goods as the list read them.
    QList<ShownRow> selectedGoods() const;
    ShownRow focusedGoods() const;
    qint64 focusedGoodsId() const;
    QString focusedGoodsCode() const;
    QString currentClassCode() const;
    QString currentClassName() const;
    // The current category as the tree read it.
    ShownRow currentClassNode() const;
    // Reads the list again (after a tool changed goods).
    void reloadGoods();
    void reloadTree();

    // Handlers.
    void btnAddClick();
    void btnModiClick();
    void btnDeleClick();
    void btnExportClick();
    void tkeyEnter();
    void tkeyChange();
    void cbShowJyClick();
    void tvClassChange();
    void tnameChange();
    void btnClassSearchClick();
    void copyGoods();
    void pasteGoods();
    void disableGoods();
    void batchDisable();
    void setFixedCost(bool on);
    void showClassGoods();
    void changeClass();
    void viewPhoto();
    void printGoods();
    void printLabels(bool selectedOnly);
    void layoutCommand();
    // Opens a tool of another part by its class name (nothing when absent).
    bool openTool(const QString& formName);

protected:
    void FormActivate() override;
    bool extraKey(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildGrid();
    void applyColumnRules();
    void selectGoods(const QString& key);
    void listCategory();
    bool sqlMode() const;
    bool hasRows() const;
    void showPhotoBox();
    void updateMenu();
    void placePhotoBox();
    void dialogClosed();

    Spxxgl logic_;
    ClassTreeMenu* classMenu_ = nullptr;
    QString copiedId_;
    QString filterKey_;
    QAction* actPaste_ = nullptr;
    QAction* actDisable_ = nullptr;
    QAction* actLayout_ = nullptr;
    bool activating_ = false;
};

} // namespace kav
