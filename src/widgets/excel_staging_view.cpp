/*
 * Shows the staged rows of an import in a table for review, turns the same columns into a
 * SheetData, and draws a link that opens a template workbook. StagingModel keeps a reference to
 * the ExcelStaging and no copy of its rows, so after those rows change refresh() must run before
 * the view reads them again. Each StagingColumn carries a function that computes a cell's text
 * when it is asked for. Ticks go the other way, from the view through setData() into the staged
 * rows. ExcelStagingView listens for the model's resets and fits the column widths after each one.
 */
#include "widgets/excel_staging_view.h"

#include "platform/excel/sheet_data.h"

#include <QDesktopServices>
#include <QEnterEvent>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPainter>
#include <QTableView>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace kav {

namespace {

constexpr int kWidestColumn = 360; // pixels; a longer text is cut rather than the status pushed out of sight

} // namespace

StagingColumn StagingColumn::sheet(const QString& caption)
{
    // The caption is captured by value, since the function outlives this call. The last field,
    // figure, starts empty and is filled through showing().
    return { caption, [caption](const SheetTable& t, const StagedRow& r) { return t.cell(r.sheetRow, caption); }, {} };
}

StagingColumn StagingColumn::at(int column, const QString& caption)
{
    return { caption, [column](const SheetTable& t, const StagedRow& r) { return t.cell(r.sheetRow, column); }, {} };
}

StagingColumn StagingColumn::value(const QString& key, const QString& caption)
{
    // A key the row lacks gives an empty text.
    return { caption, [key](const SheetTable&, const StagedRow& r) { return r.values.value(key).toString(); }, {} };
}

StagingModel::StagingModel(ExcelStaging& staging, std::vector<StagingColumn> columns, QObject* parent)
    : QAbstractTableModel(parent)
    , staging_(staging)
    , columns_(std::move(columns))
{ }

void StagingModel::setTickable(bool on)
{
    // The tick column shifts the chosen columns by one, so views must read the whole layout again.
    // With three chosen columns the count goes from 1 + 3 + 1 = 5 to 2 + 3 + 1 = 6.
    beginResetModel();
    tickable_ = on;
    endResetModel();
}

void StagingModel::setMappedLayout(bool on)
{
    beginResetModel();
    mapped_ = on;
    endResetModel();
}

QString StagingModel::statusCaption() const
{
    return mapped_ ? QStringLiteral("导入状态") : QStringLiteral("提示信息");
}

// A failed row shows as refused in both layouts, whatever its mark says. In the mapped layout a
// remark gets no colour of its own: the row is blue until imported, then green. Only the other
// layout offers a tooltip.
QVariant StagingModel::markData(const StagedRow& row, int role) const
{
    if (mapped_) {
        if (role != Qt::DecorationRole)
            return {};
        if (row.failed || row.mark == StagedRow::Refused)
            return ExcelStagingView::markIcon(StagedRow::Refused);
        return ExcelStagingView::markIcon(row.imported ? StagedRow::Ok : ExcelStagingView::kWaitingMark);
    }
    if (role == Qt::DecorationRole)
        return ExcelStagingView::markIcon(row.failed ? StagedRow::Refused : row.mark);
    if (role == Qt::ToolTipRole)
        return ExcelStaging::markLegend(row.failed ? StagedRow::Refused : row.mark);
    return {};
}

void StagingModel::refresh()
{
    beginResetModel();
    endResetModel();
}

int StagingModel::rowCount(const QModelIndex& parent) const
{
    // A table is flat: a valid parent is a cell, and cells have no children.
    return parent.isValid() ? 0 : int(staging_.rows().size());
}

int StagingModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : firstColumn() + int(columns_.size()) + 1;
}

QVariant StagingModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const StagedRow& row = staging_.rows()[size_t(index.row())];
    const int c = index.column();
    if (c == markColumn())
        return markData(row, role);
    if (tickable_ && c == tickColumn())
        return role == Qt::CheckStateRole ? QVariant(row.ticked ? Qt::Checked : Qt::Unchecked) : QVariant();
    if (role != Qt::DisplayRole)
        return {};
    // Not negative here, because the mark and tick columns have returned above. With ticks and
    // three chosen columns, columns 2 to 4 give k = 0 to 2, and column 5 gives k = 3, the status.
    const int k = c - firstColumn();
    if (k < int(columns_.size()))
        return columns_[size_t(k)].text(staging_.sheet(), row);
    return row.text;
}

QVariant StagingModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, o, role);
    const int k = section - firstColumn();
    // The mark and tick columns have no caption.
    if (k < 0)
        return QString();
    return k < int(columns_.size()) ? columns_[size_t(k)].caption : statusCaption();
}

Qt::ItemFlags StagingModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // Without this flag the view's delegate would not toggle the check box.
    if (tickable_ && index.column() == tickColumn())
        f |= Qt::ItemIsUserCheckable;
    return f;
}

bool StagingModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // An invalid index has column -1, so it is turned away here as well.
    if (!tickable_ || index.column() != tickColumn() || role != Qt::CheckStateRole)
        return false;
    staging_.rows()[size_t(index.row())].ticked = value.toInt() == Qt::Checked;
    emit dataChanged(index, index, { role });
    return true;
}

// Leaves out the mark and the tick; the status comes last. Header and rows both follow the order
// of columns_, so each row has as many cells as the header, four for three chosen columns.
SheetData StagingModel::sheetData() const
{
    SheetData s;
    for (const StagingColumn& c : columns_)
        s.header << c.caption;
    s.header << statusCaption();
    for (const StagedRow& r : staging_.rows()) {
        std::vector<QVariant> out;
        for (const StagingColumn& c : columns_)
            out.emplace_back(c.text(staging_.sheet(), r));
        out.emplace_back(r.text);
        s.rows.push_back(std::move(out));
    }
    return s;
}

QIcon ExcelStagingView::markIcon(int mark)
{
    // Ok, remark, refused, and waiting for the import (kWaitingMark).
    static const QColor colors[] = { QColor(0, 160, 0), QColor(230, 160, 0), QColor(210, 0, 0), QColor(0, 90, 210) };
    QPixmap pm(14, 14);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The mark is an index into colors, so the order there must follow the mark values. Others are
    // clamped: -1 draws the first colour, 7 the last.
    p.setBrush(colors[qBound(0, mark, kWaitingMark)]);
    p.setPen(Qt::NoPen);
    p.drawEllipse(1, 1, 12, 12);
    return QIcon(pm);
}

ExcelStagingView::ExcelStagingView(ExcelStaging& staging, std::vector<StagingColumn> columns, QWidget* parent)
    : QWidget(parent)
    , model_(new StagingModel(staging, std::move(columns), this))
    , view_(new QTableView(this))
    , legend_(new QWidget(this))
{
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    auto* legend = new QHBoxLayout(legend_);
    legend->setContentsMargins(0, 0, 0, 0);
    legend->addWidget(new QLabel(QStringLiteral("符号："), legend_));
    for (int mark : { StagedRow::Ok, StagedRow::Remark, StagedRow::Refused }) {
        auto* icon = new QLabel(legend_);
        icon->setPixmap(markIcon(mark).pixmap(14, 14));
        legend->addWidget(icon);
        legend->addWidget(new QLabel(ExcelStaging::markLegend(mark), legend_));
    }
    legend->addWidget(new QLabel(QStringLiteral("“提示信息”列有详细说明"), legend_));
    legend->addStretch();
    lay->addWidget(legend_);
    lay->addWidget(view_, 1);
    view_->setModel(model_);
    view_->verticalHeader()->hide();
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Ticking still works, because the delegate handles a click on a check box without opening an
    // editor.
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->horizontalHeader()->setStretchLastSection(true);
    // Must follow setModel(), as the header has no sections before that.
    view_->setColumnWidth(0, 28);
    // Each time the rows are staged anew, the columns between the mark and
    // the status take the width of what they show ("[20000013]" and a
    // name), within a limit; the status column takes the rest.
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        // Connected after setModel(), so the view has already handled the reset when this runs.
        // With six columns it fits 1 to 4, leaving out column 0 and the status.
        for (int c = 1; c + 1 < model_->columnCount(); ++c) {
            // Fits the content first, then caps it: 500 pixels become 360, while 120 stay.
            view_->resizeColumnToContents(c);
            view_->setColumnWidth(c, std::min(view_->columnWidth(c), kWidestColumn));
        }
    });
}

void ExcelStagingView::useMappedLayout()
{
    // This resets the model, so the column widths are fitted again too.
    model_->setMappedLayout(true);
    legend_->hide();
}

TemplateLink::TemplateLink(const QString& programDir, const QString& templateName, QWidget* parent)
    : QLabel(parent)
    , path_(QDir(programDir).filePath(QStringLiteral("模板文件/") + templateName + QStringLiteral(".xlsx")))
{
    paintLink({});
    setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    // The link's href is only a placeholder; the file to open comes from path_.
    connect(this, &QLabel::linkActivated, this, [this] { QDesktopServices::openUrl(QUrl::fromLocalFile(path_)); });
}

void TemplateLink::paintLink(const QString& colour)
{
    // The colour sits inside the link's HTML, so each change sets the whole text again. An empty
    // colour writes no style attribute, which leaves the link to the palette.
    colour_ = colour;
    const QString style = colour.isEmpty() ? QString() : QStringLiteral(" style=\"color:%1\"").arg(colour);
    setText(QStringLiteral("<a href=\"template\"%1>软件提供的Excel模板</a>").arg(style));
}

void TemplateLink::setHoverColours(bool on)
{
    hover_ = on;
    paintLink(on ? QStringLiteral("blue") : QString());
}

void TemplateLink::enterEvent(QEnterEvent* e)
{
    // Without hover colours the text stays untouched.
    if (hover_)
        paintLink(QStringLiteral("red"));
    QLabel::enterEvent(e);
}

void TemplateLink::leaveEvent(QEvent* e)
{
    if (hover_)
        paintLink(QStringLiteral("blue"));
    QLabel::leaveEvent(e);
}

} // namespace kav
