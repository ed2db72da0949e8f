#pragma once

// Typing into a box or a grid's cell as the operator does: key by key, the
// figure the box holds afterwards and the one it hands on.
#include "widgets/data_grid.h"
#include "widgets/number_box.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QDoubleSpinBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <functional>
#include <utility>

namespace kavtest {

// The text a box holds for its figure.
inline QString heldText(QWidget* box)
{
    if (auto* e = qobject_cast<QLineEdit*>(box))
        return kav::numberBoxText(e);
    if (auto* s = qobject_cast<QDoubleSpinBox*>(box))
        return s->cleanText();
    if (auto* s = qobject_cast<QSpinBox*>(box))
        return s->cleanText();
    return QString();
}

// What `box` holds after `keys` typed one by one over its whole text ("<"
// stands for Backspace).
inline QString typeKeys(QWidget* box, const QString& keys)
{
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(box, &in);
    if (auto* e = qobject_cast<QLineEdit*>(box))
        e->selectAll();
    else
        static_cast<QAbstractSpinBox*>(box)->selectAll();
    for (const QChar k : keys) {
        if (k == QLatin1Char('<'))
            QTest::keyClick(box, Qt::Key_Backspace);
        else
            QTest::keyClick(box, k.toLatin1());
    }
    return heldText(box);
}

// The figure a box hands on to what reads it.
inline double handedOn(QWidget* box)
{
    if (auto* e = qobject_cast<QLineEdit*>(box))
        return kav::numberBoxValue(e);
    if (auto* s = qobject_cast<QDoubleSpinBox*>(box))
        return s->value();
    return static_cast<QSpinBox*>(box)->value();
}

// Runs `step` on the modal dialog of type D once it shows.
template <class D> void whenShown(std::function<void(D*)> step)
{
    QTimer::singleShot(0, [step] {
        if (auto* d = dynamic_cast<D*>(QApplication::activeModalWidget()))
            step(d);
    });
}

// Opens the editor of `g`'s cell of `field` on the row `id`: the editor and
// the column's caption; no caption when the cell is not shown or not typed
// into, no editor when none opened (or one that is no line edit).
inline std::pair<QLineEdit*, QString> openCellEditor(kav::DataGrid* g, qint64 id, const QString& field)
{
    const int column = field.isEmpty() ? -1 : g->model()->columnOf(field);
    if (column < 0 || !g->isColumnShown(field))
        return {};
    int at = 0;
    while (at < g->rowCount() - 1 && g->value(at, QStringLiteral("id")).toLongLong() != id)
        ++at;
    QTableView* view = g->view();
    const QModelIndex cell = view->model()->index(at, column);
    if (!(view->model()->flags(cell) & Qt::ItemIsEditable))
        return {};
    // The editor of the cell before is gone first.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    view->setCurrentIndex(cell);
    view->edit(cell);
    return { view->viewport()->findChild<QLineEdit*>(), g->model()->headerData(column, Qt::Horizontal).toString() };
}

} // namespace kavtest
