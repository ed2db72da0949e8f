/*
 * Lists serials with a tick column, narrows them by a search key and moves the ticked ones into a
 * memo. A tick goes through the grid's edit hook to logic_, and typing goes through search() into
 * filter_. The arrow hands the memo's text and filter_ to logic_, then reloads the grid and writes
 * the result back. The memo is borrowed from the caller and must still exist when the arrow is
 * clicked.
 */
#include "docui/serial_choice_panel.h"

#include "core/session.h"
#include "core/text_clean.h"
#include "widgets/data_grid.h"
#include "widgets/modal_dialog.h"
#include "widgets/search_length.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QToolButton>
#include <QVBoxLayout>

namespace kav {

SerialChoicePanel::SerialChoicePanel(Session& session, const QString& goods, const QString& warehouse,
    QPlainTextEdit* memo, SerialChoice::Listing listing, SerialChoice::Opening opening, QWidget* parent)
    : QWidget(parent)
    , logic_(session, goods, warehouse, listing)
    , memo_(memo)
{
    setObjectName(QStringLiteral("SerialChoicePanel"));
    btnSele = new QToolButton(this);
    btnSele->setObjectName(QStringLiteral("btnSele"));
    btnSele->setArrowType(Qt::LeftArrow);
    btnSele->setToolTip(QStringLiteral("将选中的串号加入左边的串号列表"));
    tkey = new QLineEdit(this);
    tkey->setObjectName(QStringLiteral("tkey"));
    tkey->setPlaceholderText(QStringLiteral("输入串号,支持手工输入或扫描输入"));
    ModalDialog::refuseSearchChars(tkey);
    // A serial number as the list of serials in stock holds it.
    holdSearch(tkey, QStringList { QStringLiteral("qmv_tkc.t_xlh") });
    gridCh = new DataGrid(session.db(), this);
    gridCh->setObjectName(QStringLiteral("gridCh"));
    // The tick and the serial number, both without captions.
    gridCh->setColumns({ GridColumn(QStringLiteral("t_sele"), QString(), 40).edit(),
        GridColumn(QStringLiteral("t_xlh"), QString(), 200).count() });
    // Only t_sele is handled: the text "1" ticks the serial with the row's id, other text unticks
    // it.
    gridCh->setEditHook([this](int row, const QString& field, const QString& text) {
        if (field != QLatin1String("t_sele"))
            return false;
        logic_.setTick(gridCh->value(row, QStringLiteral("id")).toLongLong(), text == QLatin1String("1"));
        emit tickChanged();
        return true;
    });

    auto* right = new QVBoxLayout;
    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("可选串号："), this));
    bar->addWidget(tkey, 1);
    right->addLayout(bar);
    right->addWidget(gridCh, 1);
    auto* lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(btnSele, 0, Qt::AlignVCenter);
    lay->addLayout(right, 1);

    // The ticks are set before the grid gets its query, so it does not load their state from
    // before the opening.
    logic_.open(opening);
    const SqlQuery q = logic_.listQuery();
    gridCh->setQuery(q.sql, q.params);
    connect(tkey, &QLineEdit::textChanged, this, &SerialChoicePanel::search);
    connect(btnSele, &QToolButton::clicked, this, &SerialChoicePanel::btnSeleClick);
}

void SerialChoicePanel::search(const QString& text)
{
    // The key is a bound parameter of the list's query, not part of its text.
    const QString typed = text.trimmed();
    // With UpperCased, " ab1 " becomes "AB1".
    const QString key = key_ == Key::UpperCased ? typed.toUpper() : toSafeText(typed);
    // Set for an empty key too, since btnSeleClick passes filter_ on: a stale one would still
    // limit the take to the previous search.
    filter_ = SerialChoice::search(key);
    if (key.isEmpty())
        gridCh->clearFilter();
    else
        gridCh->setFilter(filter_);
}

void SerialChoicePanel::btnSeleClick()
{
    if (gridCh->rowCount() == 0)
        return;
    const QString before = memo_->toPlainText();
    const QString after = logic_.take(before, filter_);
    // Reloaded before the comparison, so the list is refreshed even when the memo gains nothing.
    gridCh->reload();
    if (after == before)
        return;
    // The memo's change handler makes the quantity follow the serials.
    memo_->setPlainText(after);
    // setPlainText leaves the cursor at the start; at the end, further typing follows the last
    // serial.
    memo_->moveCursor(QTextCursor::End);
}

} // namespace kav
