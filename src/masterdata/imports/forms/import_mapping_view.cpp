#include "masterdata/imports/forms/import_mapping_view.h"

#include "masterdata/imports/import_mapping.h"

#include <QComboBox>
#include <QHeaderView>

namespace kav {

ImportMappingView::ImportMappingView(ImportMapping& mapping, QWidget* parent)
    : QTableWidget(parent)
    , mapping_(mapping)
{
    setColumnCount(3);
    setHorizontalHeaderLabels({ QString(), QStringLiteral("Excel文件的字段"), QStringLiteral("数据库的字段") });
    verticalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
    setColumnWidth(0, 28);
    setColumnWidth(1, 200);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    connect(this, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (!loading_ && item->column() == 0)
            rowTicked(item->row(), item->checkState() == Qt::Checked);
    });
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
        auto* caption = new QTableWidgetItem(m.excelField);
        caption->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        setItem(r, 1, caption);
        auto* box = new QComboBox;
        box->addItem(QString(), QString());
        for (const ImportField& f : mapping_.catalogue())
            box->addItem(f.caption, f.id);
        box->setCurrentIndex(qMax(0, box->findData(m.fieldId)));
        box->setEnabled(m.ticked || !mapping_.tickHoldsField());
        connect(box, &QComboBox::activated, this, [this, r](int index) { fieldChosen(r, index); });
        setCellWidget(r, 2, box);
    }
    loading_ = false;
}

void ImportMappingView::rowTicked(int row, bool on)
{
    mapping_.setTicked(row, on);
    refresh();
    // A ticked row goes on to its field, where the tick holds it.
    if (on && mapping_.tickHoldsField())
        if (QWidget* box = cellWidget(row, 2))
            box->setFocus();
}

void ImportMappingView::fieldChosen(int row, int index)
{
    auto* box = qobject_cast<QComboBox*>(cellWidget(row, 2));
    if (box)
        mapping_.setField(row, box->itemData(index).toString());
}

} // namespace kav
