#include "widgets/data_grid.h"

#include "core/session.h"
#include "widgets/modal_dialog.h"
#include "widgets/search_length.h"

#include <algorithm>
#include <optional>
#include <utility>

#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace kav {

namespace {

constexpr int kCaptionPadding = 10;
constexpr int kCellPadding = 12;

bool holdsDocumentNumbers(const QString& field)
{
    return field == QLatin1String("djh") || field.endsWith(QLatin1String("_djh"));
}

// The program's date columns end in "rq" (开单日期 gl_kdrq, 审核日期 ls_chkrq).
bool holdsDates(const QString& field)
{
    return field.endsWith(QLatin1String("rq"));
}

} // namespace

namespace {

constexpr int kCharWidth = 7; // pixels of one character, to turn widths into workbook units

// The figure a formatted cell or footer shows ("￥5,528.44" is 5528.44),
// nothing when it shows no plain figure (a percentage, a mark, a text).
std::optional<double> shownFigure(const QString& text)
{
    QString digits;
    for (const QChar c : text) {
        if (c.isDigit() || c == QLatin1Char('.') || c == QLatin1Char('-'))
            digits += c;
        else if (c == QLatin1Char('%') || c.isLetter())
            return std::nullopt;
        // Grouping commas, blanks and the currency sign are only how it shows.
    }
    bool ok = false;
    const double v = digits.toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

// A number as the workbook takes it: the figure shown, at the decimals its
// format shows. Written as read, a total summed in binary carried float noise
// (5528.440000000001) where the grid and the print show 5528.44.
QVariant exportedFigure(const QString& shown)
{
    if (shown.isEmpty())
        return QVariant();
    if (const auto v = shownFigure(shown))
        return *v;
    return shown;
}

} // namespace

DataGrid::DataGrid(Db& db, QWidget* parent)
    : QWidget(parent)
    , db_(db)
    , model_(new GridModel(db, this))
    , view_(new QTableView(this))
    , footer_(new QHeaderView(Qt::Horizontal, this))
    , footerModel_(new QStandardItemModel(this))
    , filterRow_(new QWidget(this))
    , filterTimer_(new QTimer(this))
{
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    lay->addWidget(filterRow_);
    lay->addWidget(view_, 1);
    lay->addWidget(footer_);

    view_->setModel(model_);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view_->setEditTriggers(
        QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    // No column sorted at first: the statement's own order holds.
    view_->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    view_->setSortingEnabled(true);
    view_->horizontalHeader()->setSectionsMovable(true);
    view_->horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    view_->verticalHeader()->hide();
    view_->verticalHeader()->setDefaultSectionSize(view_->fontMetrics().height() + 8);
    view_->setWordWrap(false);

    footer_->setModel(footerModel_);
    footer_->setSectionsClickable(false);
    footer_->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
    footer_->setContentsMargins(view_->frameWidth(), 0, 0, 0);
    // One line of totals; the list takes the rest of the height.
    footer_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    footer_->setFixedHeight(view_->fontMetrics().height() + 10);

    filterRow_->setFixedHeight(view_->fontMetrics().height() + 10);
    filterRow_->hide();
    filterTimer_->setSingleShot(true);
    filterTimer_->setInterval(300);

    QHeaderView* header = view_->horizontalHeader();
    connect(header, &QHeaderView::sectionResized, this, [this](int c, int, int size) {
        // The operator's widths are kept, so showing or hiding columns does not undo them.
        if (!autoWidths_ && size > 0 && c < model_->columnCount())
            model_->column(c).width = size;
        syncFooter();
    });
    connect(header, &QHeaderView::sectionMoved, this, [this] { syncFooter(); });
    connect(header, &QHeaderView::geometriesChanged, this, [this] { syncFooter(); });
    connect(view_->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { syncFooter(); });
    connect(header, &QHeaderView::customContextMenuRequested, this, &DataGrid::showHeaderMenu);

    connect(model_, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        rowBeforeFill_ = currentRow();
        recordBeforeSort_ = model_->resorting() ? model_->record(rowBeforeFill_) : std::vector<QVariant>();
    });
    connect(model_, &GridModel::reloaded, this, [this] {
        selectionOrder_.clear();
        applyColumns();
        standOnRow();
        emit reloaded();
    });
    // The view keeps one selection model for its one model, so these hold
    // across reloads.
    connect(view_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        [this](const QModelIndex& cur) { emit currentRowChanged(cur.isValid() ? cur.row() : -1); });
    connect(view_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        [this](const QItemSelection& sel, const QItemSelection& desel) {
            const auto at = [this](int row) {
                return std::find_if(selectionOrder_.begin(), selectionOrder_.end(),
                    [row](const QPersistentModelIndex& p) { return p.row() == row; });
            };
            for (const QModelIndex& i : desel.indexes())
                if (const auto it = at(i.row()); it != selectionOrder_.end())
                    selectionOrder_.erase(it);
            for (const QModelIndex& i : sel.indexes())
                if (at(i.row()) == selectionOrder_.end())
                    selectionOrder_.append(QPersistentModelIndex(i.siblingAtColumn(0)));
        });
    // A double click on a row (a double click on an editable cell edits it
    // instead, unless the window acts on the row there too); Enter is taken
    // by the event filter.
    connect(view_, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) {
        if (doubleClickActsOnEditable_ || !(model_->flags(i) & Qt::ItemIsEditable))
            emit activated(i.row());
    });
    view_->installEventFilter(this);
    connect(filterTimer_, &QTimer::timeout, this, [this] { reload(); });
}

DataGrid::~DataGrid()
{
    // The view goes with the children, after this grid's members: a window of
    // its own is hidden then and its header reports the change, which must
    // not reach the filter row's edits or the model any more.
    disconnect(view_->horizontalHeader(), nullptr, this, nullptr);
    disconnect(view_->horizontalScrollBar(), nullptr, this, nullptr);
    disconnect(view_->selectionModel(), nullptr, this, nullptr);
    disconnect(view_, nullptr, this, nullptr);
    disconnect(model_, nullptr, this, nullptr);
    filterTimer_->stop();
}

void DataGrid::setDoubleClickActsOnEditable(bool on)
{
    doubleClickActsOnEditable_ = on;
    QAbstractItemView::EditTriggers t = view_->editTriggers();
    t.setFlag(QAbstractItemView::DoubleClicked, !on);
    t.setFlag(QAbstractItemView::SelectedClicked, on);
    view_->setEditTriggers(t);
}

bool DataGrid::eventFilter(QObject* o, QEvent* e)
{
    // Enter on a row, as the view itself takes it: the row acts and the key
    // goes on to the window. The Enter that ends a cell's edit comes up from
    // the cell's editor, which has the focus while it edits: it acts on no row.
    if (o == view_ && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const QWidget* editing = view_->focusWidget();
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)
            && !(editing && view_->viewport()->isAncestorOf(editing))) {
            const QModelIndex i = view_->currentIndex();
            if (enterActivates_ && i.isValid() && !(model_->flags(i) & Qt::ItemIsEditable))
                emit activated(i.row());
            k->ignore();
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

void DataGrid::setColumns(std::vector<GridColumn> columns)
{
    // A window's widths are at least what the caption needs, and what a
    // document number or a date needs in columns that hold them; a saved
    // layout's widths are the operator's and stay as they were saved.
    const QFontMetrics header(view_->horizontalHeader()->font());
    const QFontMetrics cells(view_->font());
    for (GridColumn& c : columns) {
        if (c.width <= 0)
            continue;
        int least = header.horizontalAdvance(c.caption) + kCaptionPadding;
        if (holdsDocumentNumbers(c.field))
            least = std::max(least, cells.horizontalAdvance(QStringLiteral("XS26121410001")) + kCellPadding);
        else if (holdsDates(c.field))
            least = std::max(least, cells.horizontalAdvance(QStringLiteral("2026-12-14")) + kCellPadding);
        c.width = std::max(c.width, least);
    }
    // New columns (a window shown again lays them out anew) keep the row.
    fillKeepsRow_ = true;
    model_->setColumns(std::move(columns));
    rebuildFilterEdits();
    applyColumns();
    standOnRow();
}

void DataGrid::refreshColumns(std::vector<GridColumn> columns)
{
    if (model_->columns().empty()) {
        setColumns(std::move(columns));
        return;
    }
    const GridLayoutState was = layoutState();
    const QHeaderView* h = view_->horizontalHeader();
    bool moved = false;
    for (int v = 0; v < h->count(); ++v)
        moved = moved || h->logicalIndex(v) != v;
    for (GridColumn& c : columns) {
        const int at = model_->columnOf(c.field);
        if (at < 0)
            continue;
        c.visible = !was.hidden.contains(c.field, Qt::CaseInsensitive);
        // A width the operator dragged stays; a column that was not shown
        // takes the width it is built with.
        if (!view_->isColumnHidden(at) && !autoWidths_)
            c.width = h->sectionSize(at);
    }
    setColumns(std::move(columns));
    if (!moved)
        return;
    QHeaderView* header = view_->horizontalHeader();
    int visual = 0;
    for (const QString& f : was.order) {
        const int c = model_->columnOf(f);
        if (c >= 0 && header->visualIndex(c) >= visual)
            header->moveSection(header->visualIndex(c), visual++);
    }
    syncFooter();
}

void DataGrid::setQuery(const QString& sql, const Params& params)
{
    model_->setQuery(sql, params);
}

void DataGrid::reload()
{
    fillKeepsRow_ = true;
    model_->reload();
}

void DataGrid::standOnRow()
{
    const bool keep = std::exchange(fillKeepsRow_, false) || model_->rereadingAfterEdit();
    const std::vector<QVariant> sorted = std::exchange(recordBeforeSort_, {});
    if (currentRow() >= 0)
        return;
    if (rowCount() == 0) {
        // The fill emptied the list: what showed the row it stood on empties too.
        if (rowBeforeFill_ >= 0)
            emit currentRowChanged(-1);
        return;
    }
    // A sort moves the record the operator stood on; it stays current.
    if (const int moved = model_->rowOfRecord(sorted); moved >= 0) {
        setCurrentRow(moved);
        return;
    }
    if (keep && rowBeforeFill_ >= 0 && rowBeforeFill_ < rowCount()) {
        setCurrentRow(rowBeforeFill_);
        return;
    }
    // The first row is where the list stands, not a choice: a list of one
    // row at a time shows it chosen, a multi-selection list leaves its
    // selection to the operator (a Ctrl-click then chooses only the rows
    // clicked, and a command on the selection finds none), while the
    // commands on the focused row take it (selectedRows falls back to it).
    const bool single = view_->selectionMode() == QAbstractItemView::SingleSelection;
    makeCurrent(0, single ? QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows
                          : QItemSelectionModel::NoUpdate);
}

void DataGrid::sortBy(const QString& field, bool descending)
{
    const int c = model_->columnOf(field);
    if (c >= 0)
        view_->horizontalHeader()->setSortIndicator(c, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void DataGrid::clearSort()
{
    view_->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
}

void DataGrid::setSortMode(GridModel::SortMode mode)
{
    clearSort();
    model_->setSortMode(mode);
}

void DataGrid::setFilter(const FilterGroup& filter)
{
    model_->query().setFilter(filter);
    model_->reload();
}

void DataGrid::clearFilter()
{
    setFilter({});
}

void DataGrid::setFilterRowVisible(bool on)
{
    filterRow_->setVisible(on);
    if (!on) {
        bool had = false;
        for (QLineEdit* e : filterEdits_) {
            had = had || !e->text().isEmpty();
            e->blockSignals(true);
            e->clear();
            e->blockSignals(false);
        }
        model_->query().clearColumnFilters();
        if (had)
            model_->reload();
    }
    placeFilterEdits();
}

bool DataGrid::filterRowVisible() const
{
    return !filterRow_->isHidden();
}

void DataGrid::setColumnFilterText(const QString& field, const QString& text)
{
    const int c = model_->columnOf(field);
    if (c >= 0 && c < int(filterEdits_.size())) {
        filterEdits_[size_t(c)]->blockSignals(true);
        filterEdits_[size_t(c)]->setText(text);
        filterEdits_[size_t(c)]->blockSignals(false);
    }
    model_->query().setColumnFilter(field, text);
    filterTimer_->stop();
    model_->reload();
}

int DataGrid::rowCount() const
{
    return int(model_->totalRows());
}

bool DataGrid::selectRowAt(const QPoint& viewportPos)
{
    const QModelIndex i = view_->indexAt(viewportPos);
    if (!i.isValid())
        return false;
    setCurrentRow(i.row());
    return true;
}

int DataGrid::currentRow() const
{
    const QModelIndex i = view_->currentIndex();
    return i.isValid() ? i.row() : -1;
}

ShownRow DataGrid::shown(const QString& table, const QStringList& cols, const QString& keyCol, int row) const
{
    if (row < 0)
        row = currentRow();
    ShownRow s;
    s.table = table;
    s.keyCol = keyCol;
    s.cols = cols;
    if (row < 0 || row >= rowCount())
        return s;
    s.key = value(row, keyCol);
    for (const QString& c : cols)
        s.values << text(row, c);
    return s;
}

void DataGrid::setCurrentRow(int row)
{
    makeCurrent(row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void DataGrid::makeCurrent(int row, QItemSelectionModel::SelectionFlags how)
{
    if (row < 0 || row >= rowCount())
        return;
    int col = view_->currentIndex().isValid() ? view_->currentIndex().column() : 0;
    for (int c = 0; c < model_->columnCount() && view_->isColumnHidden(col); ++c)
        col = c;
    const QModelIndex i = model_->index(row, col);
    view_->selectionModel()->setCurrentIndex(i, how);
    view_->scrollTo(i);
}

ShownRow DataGrid::shownRow(int row, const QString& table, const QStringList& cols, const QString& keyCol) const
{
    // Unlike shown(), a negative row here means no row, not the current one.
    return shown(table, cols, keyCol, row < 0 ? rowCount() : row);
}

QList<int> DataGrid::selectedRows() const
{
    QList<int> rows;
    const QModelIndexList sel = view_->selectionModel() ? view_->selectionModel()->selectedRows() : QModelIndexList();
    for (const QPersistentModelIndex& p : selectionOrder_)
        if (const int r = p.row(); r >= 0 && std::any_of(sel.begin(), sel.end(), [r](const QModelIndex& i) { return i.row() == r; }))
            rows << r;
    for (const QModelIndex& i : sel)
        if (!rows.contains(i.row()))
            rows << i.row();
    if (rows.isEmpty() && currentRow() >= 0)
        rows << currentRow();
    return rows;
}

bool DataGrid::locate(const QString& field, const QVariant& v)
{
    const QString want = v.toString();
    for (int r = 0; r < rowCount(); ++r) {
        if (model_->text(r, field) == want) {
            setCurrentRow(r);
            return true;
        }
    }
    return false;
}

QString DataGrid::footerText(const QString& field) const
{
    return model_->footerText(model_->columnOf(field));
}

void DataGrid::setCellColor(GridModel::CellColor f)
{
    model_->setCellColor(std::move(f));
    view_->viewport()->update();
}

void DataGrid::setRowColor(GridModel::RowColor f)
{
    model_->setRowColor(std::move(f));
    view_->viewport()->update();
}

void DataGrid::setRedRows(std::function<bool(const GridRowView&)> pred, QColor color)
{
    setRowColor([pred = std::move(pred), color](const GridRowView& r) { return pred(r) ? color : QColor(); });
}

void DataGrid::setEditHook(GridModel::EditHook f)
{
    model_->setEditHook(std::move(f));
}

void DataGrid::editTable(const QString& table, const QString& keyField)
{
    setEditHook([this, table, keyField](int row, const QString& field, const QString& text) {
        db_.exec(QStringLiteral("update %1 set %2=? where %3=?")
                     .arg(GridQuery::quoted(table), GridQuery::quoted(field), GridQuery::quoted(keyField)),
            { text, model_->value(row, keyField) });
        return true;
    });
}

void DataGrid::setColumnFlag(const QString& field, bool GridColumn::*flag, bool on)
{
    const int c = model_->columnOf(field);
    if (c < 0)
        return;
    model_->column(c).*flag = on;
    applyColumns();
}

void DataGrid::setColumnAllowed(const QString& field, bool allowed)
{
    setColumnFlag(field, &GridColumn::allowed, allowed);
}

void DataGrid::setFigureRights(const FigureRights& rights, PriceBasis windowBasis)
{
    if (figureRights_ == rights && windowBasis_ == windowBasis)
        return;
    figureRights_ = rights;
    windowBasis_ = windowBasis;
    applyColumns();
}

void DataGrid::setPriceBasis(PriceBasis basis)
{
    if (basis_ == basis)
        return;
    basis_ = basis;
    applyColumns();
}

bool DataGrid::allowedAt(size_t column) const
{
    const GridColumn& c = model_->columns()[column];
    return c.allowed
        && (!figureRights_ || figureRights_->maySee(c.figure.isEmpty() ? c.field : c.figure, priceBasis()));
}

bool DataGrid::columnAllowed(const QString& field) const
{
    const int c = model_->columnOf(field);
    return c >= 0 && allowedAt(size_t(c));
}

QStringList DataGrid::heldBackFields() const
{
    QStringList out;
    for (size_t c = 0; c < model_->columns().size(); ++c)
        if (!allowedAt(c))
            out << model_->columns()[c].field;
    return out;
}

void DataGrid::showEvent(QShowEvent* e)
{
    // The window it stands in knows who is logged in (a kept window shown
    // after a new login takes the rights of the moment).
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        if (auto* d = qobject_cast<ModalDialog*>(w)) {
            setFigureRights(figureRights(d->session()), d->priceBasis());
            break;
        }
    }
    QWidget::showEvent(e);
}

void DataGrid::setColumnVisible(const QString& field, bool visible)
{
    setColumnFlag(field, &GridColumn::visible, visible);
}

bool DataGrid::isColumnShown(const QString& field) const
{
    const int c = model_->columnOf(field);
    return c >= 0 && !view_->isColumnHidden(c);
}

void DataGrid::setColumnFormat(const QString& field, CellFormat format, CellFormat footerFormat)
{
    const int c = model_->columnOf(field);
    if (c < 0)
        return;
    model_->column(c).format = std::move(format);
    model_->column(c).footerFormat = std::move(footerFormat);
    view_->viewport()->update();
    syncFooter();
}

GridLayoutState DataGrid::layoutState() const
{
    GridLayoutState s;
    const QHeaderView* h = view_->horizontalHeader();
    for (int v = 0; v < h->count(); ++v) {
        const int c = h->logicalIndex(v);
        const GridColumn& col = model_->columns()[size_t(c)];
        s.order << col.field;
        s.widths.insert(col.field, view_->isColumnHidden(c) ? col.width : h->sectionSize(c));
        if (!col.visible)
            s.hidden << col.field;
        if (filterRowVisible() && !model_->query().columnFilter(col.field).isEmpty())
            s.filters.insert(col.field, model_->query().columnFilter(col.field));
    }
    return s;
}

void DataGrid::applyLayout(const GridLayoutState& state)
{
    if (state.empty())
        return;
    QHeaderView* h = view_->horizontalHeader();
    int visual = 0;
    for (const QString& f : state.order) {
        const int c = model_->columnOf(f);
        if (c < 0)
            continue;
        h->moveSection(h->visualIndex(c), visual++);
    }
    for (int c = 0; c < model_->columnCount(); ++c) {
        GridColumn& col = model_->column(c);
        col.visible = !state.hidden.contains(col.field, Qt::CaseInsensitive);
        if (state.widths.value(col.field) > 0)
            col.width = state.widths.value(col.field);
    }
    autoWidths_ = false;
    applyColumns();
    // The filter the layout was saved with applies again.
    if (!state.filters.isEmpty()) {
        setFilterRowVisible(true);
        for (auto it = state.filters.constBegin(); it != state.filters.constEnd(); ++it)
            if (model_->columnOf(it.key()) >= 0)
                setColumnFilterText(it.key(), it.value());
    }
}

void DataGrid::setAutoColumnWidths(bool on)
{
    autoWidths_ = on;
    view_->horizontalHeader()->setSectionResizeMode(on ? QHeaderView::Stretch : QHeaderView::Interactive);
    syncFooter();
}

namespace {

// The width that shows every line of a column's caption whole, the group's
// above the column's own: a narrow column of a group would otherwise cut the
// group's name.
int captionWidth(const QHeaderView* h, int column)
{
    const QFontMetrics fm(h->font());
    int need = 0;
    for (const QString& line : h->model()->headerData(column, Qt::Horizontal).toString().split(QLatin1Char('\n')))
        need = std::max(need, fm.horizontalAdvance(line) + 10);
    return need;
}

} // namespace

void DataGrid::applyColumns()
{
    const auto& cols = model_->columns();
    QHeaderView* h = view_->horizontalHeader();
    for (size_t c = 0; c < cols.size(); ++c) {
        view_->setColumnHidden(int(c), !(allowedAt(c) && cols[c].visible));
        if (cols[c].width > 0 && !autoWidths_)
            h->resizeSection(int(c), std::max(cols[c].width, captionWidth(h, int(c))));
    }
    if (filterEdits_.size() != cols.size())
        rebuildFilterEdits();
    syncFooter();
}

void DataGrid::syncFooter()
{
    QHeaderView* h = view_->horizontalHeader();
    const int n = model_->columnCount();
    if (footerModel_->columnCount() != n)
        footerModel_->setColumnCount(n);
    for (int c = 0; c < n; ++c)
        footerModel_->setHeaderData(c, Qt::Horizontal, model_->footerText(c));
    for (int v = 0; v < n; ++v) {
        const int logical = h->logicalIndex(v);
        const int at = footer_->visualIndex(logical);
        if (at != v)
            footer_->moveSection(at, v);
    }
    for (int c = 0; c < n; ++c) {
        footer_->setSectionHidden(c, h->isSectionHidden(c));
        footer_->resizeSection(c, h->sectionSize(c));
    }
    footer_->setOffset(h->offset());
    placeFilterEdits();
}

void DataGrid::rebuildFilterEdits()
{
    for (QLineEdit* e : filterEdits_)
        delete e;
    filterEdits_.clear();
    for (int c = 0; c < model_->columnCount(); ++c) {
        auto* e = new QLineEdit(filterRow_);
        const QString field = model_->columns()[size_t(c)].field;
        e->setText(model_->query().columnFilter(field));
        e->setClearButtonEnabled(true);
        // A text longer than the column holds finds nothing; unbounded, a
        // long paste made a LIKE pattern the embedded engine refuses.
        e->setMaxLength(filterRowLength(field));
        connect(e, &QLineEdit::textChanged, this, [this, field](const QString& t) {
            model_->query().setColumnFilter(field, t);
            filterTimer_->start();
        });
        filterEdits_.push_back(e);
    }
    placeFilterEdits();
}

void DataGrid::placeFilterEdits()
{
    if (filterRow_->isHidden())
        return;
    QHeaderView* h = view_->horizontalHeader();
    const int left = view_->frameWidth();
    for (size_t c = 0; c < filterEdits_.size(); ++c) {
        QLineEdit* e = filterEdits_[c];
        if (h->isSectionHidden(int(c))) {
            e->hide();
            continue;
        }
        e->setGeometry(left + h->sectionViewportPosition(int(c)), 0, h->sectionSize(int(c)), filterRow_->height());
        e->show();
    }
}

void DataGrid::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    syncFooter();
}

void DataGrid::showHeaderMenu(const QPoint& pos)
{
    QMenu menu(this);
    for (int c = 0; c < model_->columnCount(); ++c) {
        const GridColumn& col = model_->columns()[size_t(c)];
        if (!allowedAt(size_t(c)))
            continue;
        QAction* a = menu.addAction(col.caption);
        a->setCheckable(true);
        a->setChecked(col.visible);
        connect(a, &QAction::toggled, this, [this, c](bool on) {
            model_->column(c).visible = on;
            applyColumns();
        });
    }
    menu.addSeparator();
    QAction* filter = menu.addAction(QStringLiteral("显示过滤行"));
    filter->setCheckable(true);
    filter->setChecked(filterRowVisible());
    connect(filter, &QAction::toggled, this, &DataGrid::setFilterRowVisible);
    // The header only toggles between ascending and descending, so going back
    // to the statement's own order is offered here.
    QAction* unsort = menu.addAction(QStringLiteral("取消排序"));
    unsort->setEnabled(model_->sorted());
    connect(unsort, &QAction::triggered, this, &DataGrid::clearSort);
    menu.exec(view_->horizontalHeader()->mapToGlobal(pos));
}

SheetData DataGrid::sheetData() const
{
    SheetData s;
    const QHeaderView* h = view_->horizontalHeader();
    std::vector<int> cols;
    for (int v = 0; v < h->count(); ++v) {
        const int c = h->logicalIndex(v);
        if (!view_->isColumnHidden(c))
            cols.push_back(c);
    }
    const auto& columns = model_->columns();
    for (int c : cols) {
        s.header << columns[size_t(c)].caption;
        // The column groups the header shows go above it, merged over their columns.
        s.bands << columns[size_t(c)].band;
        s.widths.push_back(double(h->sectionSize(c)) / kCharWidth);
    }
    const Rows rows = model_->allRows();
    s.rows.reserve(size_t(rows.size()));
    std::vector<int> idx;
    for (int c : cols)
        idx.push_back(rows.columnIndex(columns[size_t(c)].field));
    for (int r = 0; r < rows.size(); ++r) {
        std::vector<QVariant> out;
        out.reserve(cols.size());
        for (size_t i = 0; i < cols.size(); ++i) {
            const QVariant raw = rows.raw(r, idx[i]);
            const bool bit = idx[i] >= 0 && rows.bitColumn_[size_t(idx[i])];
            const int t = raw.typeId();
            const bool number = t == QMetaType::Double || t == QMetaType::LongLong || t == QMetaType::Int;
            if (bit && !columns[size_t(cols[i])].format)
                out.emplace_back(yesNoText(rows.text(r, idx[i])));
            else if (!bit && number && columns[size_t(cols[i])].format)
                out.push_back(exportedFigure(model_->cellText(rows, r, cols[i])));
            else if (!bit && number)
                out.push_back(raw);
            else
                out.emplace_back(model_->cellText(rows, r, cols[i]));
        }
        s.rows.push_back(std::move(out));
    }
    bool anyFooter = false;
    for (int c : cols) {
        const GridColumn& col = columns[size_t(c)];
        if (col.footer.kind == GridFooter::Kind::Sum)
            s.footer.push_back(exportedFigure(model_->footerText(c)));
        else
            s.footer.emplace_back(model_->footerText(c));
        anyFooter = anyFooter || col.footer.kind != GridFooter::Kind::None;
    }
    if (!anyFooter)
        s.footer.clear();
    return s;
}

} // namespace kav
