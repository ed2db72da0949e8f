#pragma once

#include <QFrame>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace kav {

class DataGrid;
class Prompt;
class Session;

// The supplier panel that floats below a purchase window's supplier box: a
// search, the enabled suppliers (under the warehouse binding), and the
// buttons to change (and, where the window offers it, add) a supplier.
class SupplierPanel : public QFrame {
    Q_OBJECT
public:
    // `addCaption`: the add button ("添加(F8)"), none when empty; `sort`: the
    // order combo ("编号顺序"/"编号倒序").
    SupplierPanel(Session& session, Prompt& prompt, const QString& addCaption, bool sort, QWidget* parent);

    QLineEdit* tkey = nullptr;
    QComboBox* comSx = nullptr; // nullptr without `sort`
    DataGrid* gridGhs = nullptr;
    QPushButton* btnGhsAdd = nullptr; // nullptr without an add caption
    QPushButton* btnGhsModi = nullptr;
    QPushButton* btnGhsOK = nullptr;
    QPushButton* btnGhsExit = nullptr;

    void reload();
    // Filters the list by `filter` (all rows when empty) and shows the panel below `anchor`.
    void showBelow(QWidget* anchor, const QString& filter);
    // The highlighted supplier goes to `chosen`; the panel hides.
    void choose();
    void addSupplier();
    void modifySupplier();
    // The change and add buttons (right qtcz 2).
    void setEditable(bool on);

signals:
    void chosen(const QString& code, const QString& name);

private:
    Session& session_;
    Prompt& prompt_;
};

} // namespace kav
