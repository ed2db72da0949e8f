#pragma once

#include "widgets/number_box.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTest>

namespace kavtest {

// What a number box holds after `keys` are typed one by one over its whole
// text ('<' a Backspace), the box having the focus as the operator's typing
// gives it. With `leave` the focus then leaves the box, as the next Tab would.
inline QString typeIntoNumberBox(QLineEdit* box, const QString& keys, bool leave = true)
{
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(box, &in);
    box->selectAll();
    for (const QChar k : keys) {
        if (k == QLatin1Char('<'))
            QTest::keyClick(box, Qt::Key_Backspace);
        else
            QTest::keyClick(box, k.toLatin1());
    }
    const QString held = kav::numberBoxText(box);
    if (leave) {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(box, &out);
    }
    return held;
}

} // namespace kavtest
