/*
 * Shows an ImportMapping as an editable table and writes ticks and field choices straight back to
 * it. The mapping holds the state and refresh() rebuilds the table from it, so a change made to
 * the mapping elsewhere shows only after another refresh(). A tick goes through rowTicked() and
 * ends in a rebuild, while a field choice goes through fieldChosen() and leaves the table as it
 * is.
 */
#include "masterdata/imports/forms/import_mapping_view.h"

#include "masterdata/imports/import_mapping.h"

#include <QComboBox>
#include <QHeaderView>
#include <QStyle>

namespace kav {

ImportMappingView::ImportMappingView(ImportMapping& mapping, QWidget* parent)
    : QTableWidget(parent)
    , mapping_(mapping)
{
    verticalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setIconColumn(false);
    // Filling the table emits itemChanged too; without the loading_ check refresh() would call
    // rowTicked(), which calls refresh() again. Row and state are passed by value because the
    // rebuild deletes the item.
    connect(this, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (!loading_ && item->column() == 0)
            rowTicked(item->row(), item->checkState() == Qt::Checked);
    });
    connect(this, &QTableWidget::cellClicked, this, [this](int row, int) { rowClicked(row); });
}

void ImportMappingView::setIconColumn(bool on)
{
    iconColumn_ = on;
    QStringList captions { QString() };
    if (on)
        captions << QString();
    captions << QStringLiteral("Excel文件的字段") << QStringLiteral("数据库的字段");
    setColumnCount(int(captions.size()));
    setHorizontalHeaderLabels(captions);
    // Narrows the columns before the caption: only 0 without icons, 0 and 1 with them.
    for (int c = 0; c < captionColumn(); ++c)
        setColumnWidth(c, 28);
    setColumnWidth(captionColumn(), 200);
    refresh();
}

void ImportMappingView::refresh()
{
    loading_ = true;
    const auto& rows = mapping_.rows();
    setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r) {
        const MappingRow& m = rows[size_t(r)];
        auto* tick = new QTableWidgetItem;
        tick->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        tick->setCheckState(m.ticked ? Qt::Checked : Qt::Unchecked);
        setItem(r, 0, tick);
        if (iconColumn_) {
            // Every row carries the same icon: the column tells no state.
            auto* icon = new QTableWidgetItem(style()->standardIcon(QStyle::SP_ArrowRight), QString());
            icon->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            setItem(r, 1, icon);
        }
        auto* caption = new QTableWidgetItem(m.excelField);
        caption->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        setItem(r, captionColumn(), caption);
        auto* box = new QComboBox;
        box->addItem(QString(), QString());
        for (const ImportField& f : mapping_.catalogue())
            box->addItem(f.caption, f.id);
        // findData() gives -1 for an id that the catalogue lacks; qMax turns that into 0, the
        // blank entry.
        box->setCurrentIndex(qMax(0, box->findData(m.fieldId)));
        box->setEnabled(m.ticked || !mapping_.tickHoldsField());
        // activated fires only on the user's choice, so setting the index above writes nothing
        // back.
        connect(box, &QComboBox::activated, this, [this, r](int index) { fieldChosen(r, index); });
        setCellWidget(r, fieldColumn(), box);
    }
    loading_ = false;
}

void ImportMappingView::rowTicked(int row, bool on)
{
    // The rebuild makes the field's box follow the tick. Focus is set after it, since refresh()
    // replaces the boxes.
    mapping_.setTicked(row, on);
    refresh();
    // A ticked row goes on to its field, where the tick holds it.
    if (on && mapping_.tickHoldsField())
        focusField(row);
}

void ImportMappingView::rowClicked(int row)
{
    if (clickFocusesField_ && row >= 0 && row < int(mapping_.rows().size()) && mapping_.rows()[size_t(row)].ticked)
        focusField(row);
}

void ImportMappingView::focusField(int row)
{
    if (QWidget* box = cellWidget(row, fieldColumn()))
        box->setFocus();
}

void ImportMappingView::fieldChosen(int row, int index)
{
    // The captured row stays right because each refresh() makes new boxes. The entry's id is
    // stored, not its caption.
    auto* box = qobject_cast<QComboBox*>(cellWidget(row, fieldColumn()));
    if (box)
        mapping_.setField(row, box->itemData(index).toString());
}

} // namespace kav
