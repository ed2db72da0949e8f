/*
 * Limits text boxes to the declared width of the columns their text goes to. The holdColumn
 * overloads come down to boxLength, which records the column names on the box as a property and
 * takes the narrowest width. heldColumns reads that property back, so holdStated can shorten a box
 * later without being told its columns.
 */
#include "widgets/column_length.h"

#include "core/schema/schema_catalog.h"
#include "widgets/memo_box.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <algorithm>
#include <stdexcept>

namespace kav {

namespace {

const char* const kColumnsProperty = "kavColumns";

// The length a box of `columns` takes: the columns' width, or the window's
// own length where it is shorter (0: none of its own).
int boxLength(QWidget* box, const QStringList& columns, int stated)
{
    box->setProperty(kColumnsProperty, columns);
    const int width = columnLength(columns, true);
    if (width <= 0)
        return stated;
    // Columns of 20 and 50 give 20 with 30 stated, 15 with 15 stated, and 20 with nothing stated.
    return stated > 0 ? std::min(stated, width) : width;
}

// The definition of an account set's table or of the registry's.
const TableDef* tableDef(const QString& table)
{
    // An account set's table wins where both hold the name.
    const TableDef* t = SchemaCatalog::accountSet().find(table);
    return t ? t : SchemaCatalog::registry().find(table);
}

// The definition of "table.column"; throws naming a column no definition
// holds.
const ColumnDef& columnDef(const QString& column)
{
    const TableDef* t = tableDef(column.section(QLatin1Char('.'), 0, 0));
    const ColumnDef* c = t ? t->column(column.section(QLatin1Char('.'), 1)) : nullptr;
    if (!c)
        throw std::logic_error("no table definition holds the column " + column.toStdString());
    return *c;
}

} // namespace

int columnLength(const QStringList& columns, bool narrowest)
{
    int found = 0;
    for (const QString& c : columns) {
        const int width = declaredWidth(columnDef(c).type);
        // found stays 0 until a first width is met, and columns without a width are passed over:
        // widths 20, 0 and 50 give 50, or 20 with narrowest.
        if (width > 0 && (found == 0 || (narrowest ? width < found : width > found)))
            found = width;
    }
    return found;
}

void holdColumn(QLineEdit* box, const QStringList& columns, int stated)
{
    if (const int length = boxLength(box, columns, stated); length > 0)
        box->setMaxLength(length);
}

void holdColumn(QLineEdit* box, const QStringList& columns)
{
    holdColumn(box, columns, 0);
}

void holdStated(QLineEdit* box, int stated)
{
    // The columns' width still applies, so a longer stated length does not go beyond it.
    holdColumn(box, heldColumns(box), stated);
}

void holdColumn(QComboBox* box, const QStringList& columns, int stated)
{
    if (!box->lineEdit())
        throw std::logic_error("only an editable combo box takes typed text");
    holdColumn(box->lineEdit(), columns, stated);
    // The line edit has the names already; the combo gets them too, so heldColumns answers for
    // either.
    box->setProperty(kColumnsProperty, columns);
}

void holdColumn(QComboBox* box, const QStringList& columns)
{
    holdColumn(box, columns, 0);
}

void holdColumn(QPlainTextEdit* box, const QStringList& columns)
{
    if (const int length = boxLength(box, columns, 0); length > 0)
        limitMemo(box, length);
}

// Unlike columnLength this does not throw for an unknown column; given the empty list it returns,
// holdColumn without a stated length leaves the box's length as it is.
QStringList definedColumn(const QString& table, const QString& column)
{
    const TableDef* t = tableDef(table);
    if (!t || column.isEmpty() || !t->column(column))
        return {};
    return { table + QLatin1Char('.') + column };
}

QStringList heldColumns(const QWidget* box)
{
    QStringList columns = box->property(kColumnsProperty).toStringList();
    // An editable combo's box is described on its combo.
    if (columns.isEmpty())
        if (auto* combo = qobject_cast<const QComboBox*>(box->parentWidget()); combo && combo->lineEdit() == box)
            columns = combo->property(kColumnsProperty).toStringList();
    return columns;
}

} // namespace kav
