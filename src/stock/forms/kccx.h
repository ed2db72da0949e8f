#pragma once

#include "stock/stock_query.h"
#include "widgets/modal_dialog.h"

#include <optional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;

namespace kav {

class CategoryTree;
class DataGrid;

// "当前库存查询": current stock per warehouse or in total, stock as of a day,
// and the serial numbers and batches in stock.
class TF_Kccx : public ModalDialog {
    Q_OBJECT
public:
    TF_Kccx(Session& session, QWidget* parent = nullptr, Prompt* prompt = nullptr);

    QTabWidget* pcMain = nullptr;
    // First tab "库存变动情况".
    QLineEdit* tkey = nullptr;
    QComboBox* comCk = nullptr;
    QLineEdit* tsplb = nullptr;
    QCheckBox* chkJy = nullptr;
    QCheckBox* chk0 = nullptr;
    QPushButton* btnCx1 = nullptr;
    QPushButton* btn_All = nullptr;
    QPushButton* btn_Cz = nullptr;
    QPushButton* btn_Ckmx = nullptr;
    QPushButton* btnKchd = nullptr;
    QPushButton* btn_Xgjj = nullptr;
    QPushButton* btn_Prin = nullptr;
    QPushButton* btn_Export = nullptr;
    DataGrid* grid1 = nullptr;
    QMenu* menu1 = nullptr;
    // Second tab "历史库存查询".
    QComboBox* comCk2 = nullptr;
    QDateEdit* tdate1 = nullptr;
    QLineEdit* tsplb2 = nullptr;
    QLineEdit* tName = nullptr;
    DataGrid* grid2 = nullptr;
    // Third tab "库存批次查询".
    QComboBox* comCk3 = nullptr;
    QLineEdit* tsplb3 = nullptr;
    QLineEdit* tName3 = nullptr;
    QCheckBox* chkZero = nullptr;
    DataGrid* grid3 = nullptr;
    // The category panel of the three category boxes.
    QFrame* RzPanel_GClass = nullptr;
    CategoryTree* tvClass = nullptr;

    void btnCx1Click(); // 查询(F2)
    void btn_AllClick(); // 全部
    void btn_CzClick(); // 查找
    void btn_CkmxClick(); // 查看明细
    void btnKchdClick(); // 库存核对
    void btn_XgjjClick(); // 修改均价
    void btn_PrinClick(); // 打印
    void btn_ExportClick(); // 导出
    void btnSearch1Click(); // second tab 查询(F2)
    void btnExport1Click();
    void btnSearch3Click(); // third tab 查询(F2)
    void btnDele0Click(); // 删除库存为0 的数据
    void btn_ChmxClick(); // 串号跟踪
    void btnDphdClick(); // 串号核对
    void btnExport3Click();

    // The find dialog's conditions for the next query, as it left them.
    void setFind(const StockFind& find, const QString& warehouse);
    // The category chosen in the panel for the active tab's box.
    void chooseCategory();

protected:
    void activationLayout() override;
    void FormActivate() override;
    bool extraKey(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // The three lists' columns in the formats of the settings of the moment.
    void layOutGrids();
    QWidget* buildStockTab();
    QWidget* buildAsOfTab();
    QWidget* buildSerialTab();
    void buildCategoryPanel();
    void showCategoryPanel(QLineEdit* box);
    // The category code of a box ("" for "所有类别").
    QString classCode(const QLineEdit* box) const;
    SerialFilter serialFilter() const;
    void tabChanged(int index);

    StockQuery logic_;
    QString guard_ = QStringLiteral("0");
    std::optional<StockFind> find_;
    QHash<const QLineEdit*, QString> classCodes_;
    QLineEdit* categoryTarget_ = nullptr;
};

} // namespace kav
