#pragma once

#include "posting/documents/line_editor.h"
#include "posting/documents/serial_choice.h"
#include "widgets/modal_dialog.h"

#include <memory>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace kav {

class DataGrid;
struct GridColumn;
class Prompt;
class SerialChoicePanel;
class Session;

// The line editor window of every document kind: the goods' data and stock,
// unit, price, tax, discount, quantity and total with live arithmetic, the
// line remark, serial numbers and the goods' recent history. Its boxes are
// filled when it opens, not again when it comes back from another program or
// from a window it did not open modally: filled then, the stored line would
// overwrite the quantity, price and note the operator typed and has not
// saved, and a confirm right after would store figures he did not enter.
class DocLineEditorDialog : public ModalDialog {
    Q_OBJECT
public:
    DocLineEditorDialog(Session& session, const DocKind& kind, const LineEditorTarget& target, const QString& caption,
        QWidget* parent = nullptr, Prompt* prompt = nullptr);
    ~DocLineEditorDialog() override;

    LineEditor& logic() { return *logic_; }

    QLabel* gsn = nullptr;
    QLabel* gname = nullptr;
    QLabel* dwname = nullptr;
    QLabel* colorname = nullptr;
    QLabel* gbz = nullptr;
    QLabel* ggname = nullptr;
    QLabel* gsccs = nullptr;
    QLabel* gkc = nullptr;
    QLabel* gscjj = nullptr;
    QLineEdit* tgpjjj = nullptr; // price without tax
    QLineEdit* tsl = nullptr;
    QComboBox* comDw = nullptr;
    QLineEdit* tdzl = nullptr;
    QLineEdit* ttax = nullptr;
    QLineEdit* ttaxdj = nullptr;
    QLineEdit* tzje = nullptr;
    QLineEdit* tnote = nullptr;
    QLineEdit* tlsj = nullptr; // retail price (read-only)
    QLabel* lzhj = nullptr; // 折后价: the price after discount
    QLabel* lcbj = nullptr;
    QLineEdit* tcbj = nullptr; // 基本单位成本价, only when the kind lets the cost change
    QLineEdit* tgsj = nullptr; // 售价 beside the price, only when the line keeps one
    QPlainTextEdit* txlh = nullptr;
    QTabWidget* pages = nullptr;
    QWidget* serialPage = nullptr; // the memo, and the list of serials when added
    SerialChoicePanel* serialChoice = nullptr; // "可选串号：", of kinds that choose from stock
    DataGrid* gridHistory = nullptr;
    DataGrid* gridQuotes = nullptr; // "报价记录", when the party has quotes of the goods
    DataGrid* gridPurchases = nullptr; // "该商品进货记录" of kinds that list the goods' purchases
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnPic = nullptr;

    // The history page as the goods' sales lines (<p>xsrq, gl_djh, <p>dj,
    // <p>sl, <p>zje of the history query) under "客户消费该商品记录".
    void showSalesHistory(const QString& p);

    void btnOKClick();
    void btnPicClick();
    // Lines without a price of their own: the goods' data, quantity, remark
    // and serials only; the price, unit, discount, tax and amount boxes hide
    // with their captions.
    void showQuantityOnly();
    // The retail price box and the price after discount, with their captions.
    void showRetailAndDiscounted(bool retail, bool discounted);
    // The page "串号信息": beside the memo the serials of the goods in the
    // line's warehouse to tick and move into it; the page is shown first.
    // `opening` says what becomes of the serials' ticks (SerialChoice::open).
    SerialChoicePanel* addSerialChoice(SerialChoice::Listing listing = SerialChoice::Listing::InStock,
        SerialChoice::Opening opening = SerialChoice::Opening::ClearWarehouse);
    // The history's quantity column, summed in a footer or not.
    GridColumn historyQty(const QString& field, bool sum) const;
    // The serial page says `text` in a label above the memo, in place of the
    // purchase hints and of the text inside the memo.
    void setSerialLabel(const QString& text);

protected:
    bool extraKey(QKeyEvent* e) override;
    void saveKey() override { btnOKClick(); }
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // The pages of the party's quotes and of the goods' purchases.
    void addKindPages(const DocKind& kind);
    // Lengths and display formats of the number boxes, as the kind has them.
    void formatBoxes(const DocKind::EditorBoxes& boxes);
    // A double click on a history or quote row: its price (and quantity).
    void takeFromRow(DataGrid* grid, const QString& priceCol, const QString& qtyCol);
    // The unit label: the goods' base unit or the line's, as the kind has it.
    void showUnit();
    // The serial box as the logic has it.
    void showSerials();
    // The stock label as the logic last read it.
    void showStock();
    // Shows the logic's figures in every box but `except`.
    void show(QLineEdit* except = nullptr);

    std::unique_ptr<LineEditor> logic_;
    QHBoxLayout* serialRow_ = nullptr;
    QLabel* serialHints_[2] = {};
    bool showing_ = false;
};

} // namespace kav
