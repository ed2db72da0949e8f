#pragma once

#include "masterdata/goods/opening_stock.h"
#include "widgets/modal_dialog.h"

#include <functional>

class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QTabWidget;

namespace kav {

class CategoryTree;
class DataGrid;

// "库存商品期初建帐": the opening stock of one warehouse at a time.
class TF_Qcjz : public ModalDialog {
    Q_OBJECT
public:
    TF_Qcjz(Session& session, QWidget* parent = nullptr, Prompt* prompt = nullptr);

    QComboBox* comCkxx = nullptr;
    QLineEdit* tkey2 = nullptr;
    QGroupBox* gbStock = nullptr;
    DataGrid* gridStock = nullptr;
    QMenu* stockMenu = nullptr;
    QTabWidget* pcGoods = nullptr;
    DataGrid* gridGoods = nullptr; // "商品信息清单"
    CategoryTree* tvClass = nullptr;
    DataGrid* gridClass = nullptr; // "商品分类表"
    QLineEdit* tKey = nullptr;

    QString warehouse() const;
    // The goods list of the page shown.
    DataGrid* goodsGrid() const;

    void btnAddClick(); // "增加到仓库(F2)"
    void btnModiClick(); // "修改数量或成本价(F3)"
    void btnSearchClick(); // "商品查询(F4)"
    void btnPlClick(); // "批量建账"
    void actClassClick(); // "显示该类别商品(&X)"
    void actAllClick(); // "显示所有商品(&Z)"
    void actDeleClick(); // "删除所选商品(&Y)"

    // Reads the goods list of the page shown / the stock grid again.
    void openGoods();
    void openStock();

protected:
    void FormActivate() override;
    bool extraKey(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    OpeningStock logic_;
    bool loading_ = false;
};

// "库存商品期初建帐": one goods' entry, set up (btnFlag "1") or changed ("2").
class TF_Qcjz_Add : public ModalDialog {
    Q_OBJECT
public:
    TF_Qcjz_Add(Session& session, QWidget* parent, Prompt* prompt, const QString& goods, const QString& warehouse);

    QLabel* gsn = nullptr;
    QLabel* gname = nullptr;
    QLabel* dwname = nullptr;
    QLabel* ckname = nullptr;
    QDoubleSpinBox* tsl = nullptr;
    QDoubleSpinBox* tcbj = nullptr;
    QPlainTextEdit* tch = nullptr;

    QString btnFlag = QStringLiteral("1");
    double oldSl = 0;
    double OldCbj = 0;
    ShownRow shownStock; // the stock row a change writes over, as read

    void saveValue();

protected:
    void saveKey() override { saveValue(); }
    void activationLayout() override;

private:
    // The stored cost of an opening row being changed, shown only to an
    // operator who may see costs; hidden, the row keeps it.
    bool storedCostHidden() const;

    OpeningStock logic_;
    QLabel* lcbj_ = nullptr;
    QWidget* costRow_ = nullptr;
    QString goods_;
    QString warehouse_;
};

// "批量建账": the goods of one class or of the catalogue at once; the goods
// whose class counts is in seleSn.
class TF_Qcjz_Pl : public ModalDialog {
    Q_OBJECT
public:
    TF_Qcjz_Pl(Session& session, QWidget* parent, Prompt* prompt, const QString& warehouse);

    QLabel* lClass = nullptr;
    QLabel* lCk = nullptr;
    QComboBox* comFw = nullptr;
    QDoubleSpinBox* tsl = nullptr;

    void btnOKClick();
    int setUpCount() const { return count_; }

protected:
    void FormActivate() override;
    void saveKey() override { btnOKClick(); }

private:
    OpeningStock logic_;
    QString warehouse_;
    int count_ = 0;
};

// "批量删除期初建账商品": removes the entries of the goods chosen on the stock
// grid, telling those that stay.
class TF_Qcjz_Dele : public ModalDialog {
    Q_OBJECT
public:
    TF_Qcjz_Dele(Session& session, QWidget* parent, Prompt* prompt, const QString& warehouse, const QStringList& goods,
        std::function<void()> reloadStock);

    QLabel* lCount = nullptr;
    QPlainTextEdit* mResult = nullptr;

    void btnOKClick();

protected:
    void saveKey() override { btnOKClick(); }
    void escapeKey() override;

private:
    OpeningStock logic_;
    QString warehouse_;
    QStringList goods_;
    std::function<void()> reloadStock_;
};

} // namespace kav
