#include "widgets/typed_decimals.h"

#include "widgets/column_length.h"
#include "widgets/data_grid.h"
#include "widgets/number_box.h"

#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTableView>

namespace kav {

namespace {

// The view's own line edit, limited as a number box of the field's decimals is.
class TypedDecimalsDelegate : public QStyledItemDelegate {
public:
    TypedDecimalsDelegate(GridModel* model, std::function<int(const QString&)> decimals, QObject* parent)
        : QStyledItemDelegate(parent)
        , model_(model)
        , decimals_(std::move(decimals))
    { }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        const auto& columns = model_->columns();
        const int d = index.column() < int(columns.size()) ? decimals_(columns[size_t(index.column())].field) : -1;
        if (auto* e = qobject_cast<QLineEdit*>(editor); e && d >= 0)
            limitTyping(e, numberBoxLength(d), d);
        return editor;
    }

private:
    GridModel* model_;
    std::function<int(const QString&)> decimals_;
};

// The view's own line edit, holding the columns its text is stored in.
class HeldColumnsDelegate : public QStyledItemDelegate {
public:
    HeldColumnsDelegate(GridModel* model, std::function<QStringList(const QString&)> columns, QObject* parent)
        : QStyledItemDelegate(parent)
        , model_(model)
        , columns_(std::move(columns))
    { }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        const auto& columns = model_->columns();
        const QStringList held
            = index.column() < int(columns.size()) ? columns_(columns[size_t(index.column())].field) : QStringList();
        if (auto* e = qobject_cast<QLineEdit*>(editor); e && !held.isEmpty())
            holdColumn(e, held);
        return editor;
    }

private:
    GridModel* model_;
    std::function<QStringList(const QString&)> columns_;
};

} // namespace

void holdCellColumns(DataGrid* grid, std::function<QStringList(const QString& field)> columns)
{
    grid->view()->setItemDelegate(new HeldColumnsDelegate(grid->model(), std::move(columns), grid->view()));
}

void setTypedDecimals(DataGrid* grid, std::function<int(const QString& field)> decimals)
{
    grid->view()->setItemDelegate(new TypedDecimalsDelegate(grid->model(), std::move(decimals), grid->view()));
}

} // namespace kav
