#pragma once

// The text boxes of a window as the sweeps of the boxes find and name them,
// and typing into one as an operator does.
#include "box_caption.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QTextEdit>

namespace kavtest {

// What `box` holds after `keys` are typed into it, key by key, from empty.
inline QString typed(QWidget* box, const QString& keys)
{
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(box, &in);
    if (auto* e = qobject_cast<QLineEdit*>(box)) {
        e->clear();
        QTest::keyClicks(e, keys);
        return e->text();
    }
    if (auto* p = qobject_cast<QPlainTextEdit*>(box)) {
        p->clear();
        QTest::keyClicks(p, keys);
        return p->toPlainText();
    }
    auto* t = static_cast<QTextEdit*>(box);
    t->clear();
    QTest::keyClicks(t, keys);
    return t->toPlainText();
}

inline QString textOf(QWidget* box)
{
    if (auto* e = qobject_cast<QLineEdit*>(box))
        return e->text();
    if (auto* p = qobject_cast<QPlainTextEdit*>(box))
        return p->toPlainText();
    return static_cast<QTextEdit*>(box)->toPlainText();
}

inline void restore(QWidget* box, const QString& text)
{
    if (auto* e = qobject_cast<QLineEdit*>(box))
        e->setText(text);
    else if (auto* p = qobject_cast<QPlainTextEdit*>(box))
        p->setPlainText(text);
    else
        static_cast<QTextEdit*>(box)->setPlainText(text);
}

// The boxes the operator types text into on `page` of `d`: shown, enabled,
// editable, not a number box, not a date, nor a grid cell's editor; an
// editable combo's box only with `combos`. Boxes inside `except` are left
// to its own sweep.
inline QList<QPointer<QWidget>> textBoxes(QDialog* d, QWidget* page, QWidget* except, bool combos = false)
{
    QList<QPointer<QWidget>> out;
    auto inside = [d, except, combos](QWidget* box) {
        for (QWidget* w = box->parentWidget(); w && w != d; w = w->parentWidget()) {
            if (qobject_cast<QAbstractItemView*>(w) || qobject_cast<QAbstractSpinBox*>(w) || w == except)
                return true;
            if (auto* c = qobject_cast<QComboBox*>(w); c && (!combos || !c->isEditable() || !c->isEnabled()))
                return true;
        }
        return false;
    };
    for (QLineEdit* e : page->findChildren<QLineEdit*>())
        if (e->isVisibleTo(d) && e->isEnabled() && !e->isReadOnly() && !isNumberLineEdit(e) && !inside(e))
            out << e;
    for (QPlainTextEdit* p : page->findChildren<QPlainTextEdit*>())
        if (p->isVisibleTo(d) && p->isEnabled() && !p->isReadOnly() && !inside(p))
            out << p;
    for (QTextEdit* t : page->findChildren<QTextEdit*>())
        if (t->isVisibleTo(d) && t->isEnabled() && !t->isReadOnly() && !inside(t))
            out << t;
    return out;
}

// The label just left of `box` on its row, for a box no label names.
inline QString labelLeftOf(QWidget* box)
{
    QWidget* parent = box->parentWidget();
    if (!parent)
        return QString();
    const QRect at(box->mapTo(box->window(), QPoint(0, 0)), box->size());
    QLabel* best = nullptr;
    int bestRight = -1;
    for (QLabel* l : box->window()->findChildren<QLabel*>()) {
        if (!l->isVisible() || l->text().trimmed().isEmpty())
            continue;
        const QRect r(l->mapTo(box->window(), QPoint(0, 0)), l->size());
        if (r.right() > at.left() || r.bottom() < at.center().y() || r.top() > at.center().y())
            continue;
        if (r.right() > bestRight) {
            bestRight = r.right();
            best = l;
        }
    }
    return best ? best->text().trimmed() : QString();
}

// The name of a box in the lists: its caption, or what it shows when empty,
// or its object name. An editable combo's box goes by its combo.
inline QString boxName(QWidget* box, QDialog* d)
{
    if (auto* c = qobject_cast<QComboBox*>(box->parentWidget()); c && c->lineEdit() == box)
        box = c;
    QString caption = captionOf(box, d);
    if (!caption.isEmpty() && caption != QLatin1String(box->metaObject()->className()) && caption != box->objectName())
        return caption;
    if (const QString left = labelLeftOf(box); !left.isEmpty())
        return left;
    auto* e = qobject_cast<QLineEdit*>(box);
    if (e && !e->placeholderText().isEmpty())
        return e->placeholderText();
    if (!box->toolTip().isEmpty())
        return box->toolTip();
    return box->objectName();
}

// Names the boxes of a sweep "window/page/caption"; boxes of one name on a
// page are told apart by their order ("#2" for the second).
struct BoxKeys {
    QHash<QString, const QWidget*> named;

    QString keyOf(const QString& window, const QString& pageName, QWidget* box, QDialog* d)
    {
        QString key = window + QLatin1Char('/') + pageName + QLatin1Char('/') + boxName(box, d);
        for (int n = 2; named.contains(key) && named.value(key) != box; ++n)
            key = key.section(QLatin1Char('#'), 0, 0) + QStringLiteral("#%1").arg(n);
        named.insert(key, box);
        return key;
    }
};

} // namespace kavtest
