#include "frontdesk/forms/pz_grid.h"

#include "core/number_format.h"
#include "core/session.h"
#include "frontdesk/bxsm.h"
#include "widgets/data_grid.h"
#include "widgets/number_box.h"

#include <QApplication>
#include <QComboBox>
#include <QValidator>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyledItemDelegate>
#include <QTableView>

namespace kav {

namespace {

// Whole numbers from 1 to `most`: a key that would go above is refused (a
// QIntValidator lets "999" stand as intermediate under 100).
class WholeUpTo : public QValidator {
public:
    WholeUpTo(int most, QObject* parent)
        : QValidator(parent)
        , most_(most)
    { }
    State validate(QString& input, int&) const override
    {
        if (input.isEmpty())
            return Intermediate;
        bool ok = false;
        const int v = input.toInt(&ok);
        if (!ok || v > most_ || input.startsWith(QLatin1Char('-')) || input.startsWith(QLatin1Char('+')))
            return Invalid;
        return v < 1 ? Intermediate : Acceptable;
    }

private:
    int most_;
};

// A cell taking at most `chars` typed characters of `decimals` decimals
// (below 0: any). The price cell takes six; a longer price the part picker
// filled in is still shown whole and can be shortened. The quantity cell is
// a spin of whole numbers 1 to 100 (`most`): it took "2.5" and stored it,
// and it took "999" and then dropped it at Enter without a word, the line
// keeping its old quantity; a key that would leave the range is refused as
// it is typed, as a spin refuses it.
class TypingDelegate : public QStyledItemDelegate {
public:
    TypingDelegate(int chars, int decimals, QObject* parent, int most = 0)
        : QStyledItemDelegate(parent)
        , chars_(chars)
        , decimals_(decimals)
        , most_(most)
    { }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* box = qobject_cast<QLineEdit*>(editor)) {
            limitTyping(box, chars_, decimals_);
            if (most_ > 0)
                box->setValidator(new WholeUpTo(most_, box));
        }
        return editor;
    }

private:
    int chars_;
    int decimals_;
    int most_;
};

// The drop-down of the warranty notes: every note by id, the item that opens
// the note list included.
class NoteDelegate : public QStyledItemDelegate {
public:
    NoteDelegate(Session& session, QObject* parent)
        : QStyledItemDelegate(parent)
        , session_(session)
    { }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* box = new QComboBox(parent);
        const SqlQuery q = WarrantyNotes::dropDownQuery();
        const Rows r = session_.db().rows(q.sql, q.params);
        for (int i = 0; i < r.size(); ++i)
            box->addItem(r.text(i, "bx_mc"));
        // The choice counts as soon as it is made, as the drop-down's change does.
        connect(box, &QComboBox::activated, box, [this, box] {
            auto* self = const_cast<NoteDelegate*>(this);
            emit self->commitData(box);
            emit self->closeEditor(box);
        });
        return box;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* box = static_cast<QComboBox*>(editor);
        box->setCurrentIndex(box->findText(index.data().toString()));
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        auto* box = static_cast<QComboBox*>(editor);
        if (box->currentIndex() >= 0)
            model->setData(index, box->currentText());
    }

private:
    Session& session_;
};

// 规格型号: the part's name with an ellipsis button at the cell's right edge;
// a click on the button chooses the line's part.
class PartDelegate : public QStyledItemDelegate {
public:
    PartDelegate(std::function<void()> choosePart, QObject* parent)
        : QStyledItemDelegate(parent)
        , choosePart_(std::move(choosePart))
    { }

    static QRect buttonRect(const QRect& cell)
    {
        const int w = qMin(22, cell.width() / 2);
        return QRect(cell.right() - w + 1, cell.top() + 1, w - 1, cell.height() - 2);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem text(option);
        text.rect.setRight(buttonRect(option.rect).left() - 1);
        QStyledItemDelegate::paint(painter, text, index);
        QStyleOptionButton b;
        b.rect = buttonRect(option.rect);
        b.text = QStringLiteral("…");
        b.state = QStyle::State_Enabled | QStyle::State_Raised;
        const QWidget* w = option.widget;
        (w ? w->style() : QApplication::style())->drawControl(QStyle::CE_PushButton, &b, painter, w);
    }

    bool editorEvent(QEvent* e, QAbstractItemModel*, const QStyleOptionViewItem& option, const QModelIndex&) override
    {
        if (e->type() != QEvent::MouseButtonRelease)
            return false;
        const auto* m = static_cast<QMouseEvent*>(e);
        if (m->button() != Qt::LeftButton || !buttonRect(option.rect).contains(m->position().toPoint()))
            return false;
        choosePart_();
        return true;
    }

private:
    std::function<void()> choosePart_;
};

bool isNumber(const QString& t)
{
    bool ok = false;
    t.toDouble(&ok);
    return ok;
}

} // namespace

CellFormat moneyFormat(bool minusAfterSign)
{
    const QString pattern = minusAfterSign ? QStringLiteral("￥,0.00;￥-,0.00") : QStringLiteral("￥,0.00;-￥,0.00");
    return [pattern](const QVariant& v) { return v.isNull() ? QString() : formatNumber(v.toDouble(), pattern); };
}

void setupConfigGrid(DataGrid* grid, Session& session, const ConfigGridLook& look, GridModel::EditHook edit,
    std::function<void()> choosePart)
{
    const CellFormat money = moneyFormat();
    grid->setColumns({ GridColumn(QStringLiteral("gc_name"), QStringLiteral("配件名称"), 110).count(look.countLabel),
        GridColumn(QStringLiteral("g_name"), QStringLiteral("规格型号"), 300),
        GridColumn(QStringLiteral("pz_dj"), QStringLiteral("单价"), 100).formatted(money).edit([](const QString& t) {
            return isNumber(t);
        }),
        GridColumn(QStringLiteral("pz_sl"), QStringLiteral("数量"), 70).sum().edit([](const QString& t) {
            return isNumber(t) && t.toDouble() >= 1 && t.toDouble() <= 100;
        }),
        GridColumn(QStringLiteral("pz_zje"), QStringLiteral("金额"), 110)
            .formatted(look.moneyAmount ? money : CellFormat())
            .sum(),
        GridColumn(QStringLiteral("bx_mc"), QStringLiteral("保修说明"), 180).edit() });
    grid->setEditHook(std::move(edit));
    if (look.redAmount)
        grid->setCellColor([](const GridRowView&, const QString& field) {
            return field == QLatin1String("pz_zje") ? QColor(Qt::red) : QColor();
        });
    grid->view()->setItemDelegateForColumn(1, new PartDelegate(choosePart, grid));
    grid->view()->setItemDelegateForColumn(2, new TypingDelegate(6, -1, grid));
    grid->view()->setItemDelegateForColumn(3, new TypingDelegate(3, 0, grid, 100));
    grid->view()->setItemDelegateForColumn(5, new NoteDelegate(session, grid));
    grid->view()->setEditTriggers(
        QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    // Where a double-click chooses, it does so on a 规格型号 cell and does
    // nothing on any other column.
    if (look.partOnDoubleClick)
        QObject::connect(grid->view(), &QTableView::doubleClicked, grid, [choosePart](const QModelIndex& i) {
            if (i.column() == 1)
                choosePart();
        });
}

} // namespace kav
