/*
 * Limits what can be typed into the cells of a grid, by decimals or by the length of database
 * columns. Both setters wrap the caller's function in a limit and give the view a delegate that
 * applies it to each editor as it is created. The limit is looked up by the field of the edited
 * column.
 */
#include "widgets/typed_decimals.h"

#include "widgets/column_length.h"
#include "widgets/data_grid.h"
#include "widgets/number_box.h"

#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTableView>

namespace kav {

namespace {

// The view's own line edit, limited by `limit` for the cell's field.
class LimitedCellDelegate : public QStyledItemDelegate {
public:
    using Limit = std::function<void(QLineEdit*, const QString& field)>;
    LimitedCellDelegate(GridModel* model, Limit limit, QObject* parent)
        : QStyledItemDelegate(parent)
        , model_(model)
        , limit_(std::move(limit))
    { }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        const auto& columns = model_->columns();
        // Editors that are not line edits, and columns beyond the model's list, keep their
        // standard behaviour.
        if (auto* e = qobject_cast<QLineEdit*>(editor); e && index.column() < int(columns.size()))
            limit_(e, columns[size_t(index.column())].field);
        return editor;
    }

private:
    GridModel* model_;
    Limit limit_;
};

} // namespace

void setTypedDecimals(DataGrid* grid, std::function<int(const QString& field)> decimals)
{
    // As a number box of the field's decimals is limited.
    const auto limit = [decimals = std::move(decimals)](QLineEdit* e, const QString& field) {
        // Zero is a real limit and is applied; only a negative value skips it.
        if (const int d = decimals(field); d >= 0)
            limitTyping(e, numberBoxLength(d), d);
    };
    grid->view()->setItemDelegate(new LimitedCellDelegate(grid->model(), limit, grid->view()));
}

void holdCellColumns(DataGrid* grid, std::function<QStringList(const QString& field)> columns)
{
    const auto limit = [columns = std::move(columns)](QLineEdit* e, const QString& field) {
        if (const QStringList held = columns(field); !held.isEmpty())
            holdColumn(e, held);
    };
    // The view does not own its delegate, hence the parent. It holds one delegate for all cells,
    // so the later call of setTypedDecimals and holdCellColumns on a grid decides.
    grid->view()->setItemDelegate(new LimitedCellDelegate(grid->model(), limit, grid->view()));
}

} // namespace kav
