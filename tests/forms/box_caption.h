#pragma once

// The caption of a box in a window, as the sweeps of the boxes name it, and
// whether it is a number box.
#include "widgets/number_box.h"

#include <QDialog>
#include <QDoubleValidator>
#include <QIntValidator>
#include <QLineEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QString>

namespace kavtest {

// The caption a box stands under: the label that names it as its buddy, or
// its form row's label, or its object name.
inline QString captionOf(QWidget* box, QDialog* d)
{
    for (QLabel* l : d->findChildren<QLabel*>())
        if (l->buddy() == box && !l->text().trimmed().isEmpty())
            return l->text().trimmed();
    // Its form row's label: the row's field is the box, holds it, or lays
    // it out beside others.
    for (QFormLayout* f : d->findChildren<QFormLayout*>()) {
        for (int row = 0; row < f->rowCount(); ++row) {
            QLayoutItem* field = f->itemAt(row, QFormLayout::FieldRole);
            QLayoutItem* label = f->itemAt(row, QFormLayout::LabelRole);
            if (!field || !label || !qobject_cast<QLabel*>(label->widget()))
                continue;
            const bool holds = field->widget() == box || (field->widget() && field->widget()->isAncestorOf(box))
                || (field->layout() && field->layout()->indexOf(box) >= 0);
            if (holds)
                return static_cast<QLabel*>(label->widget())->text().trimmed();
        }
    }
    // The label just before it in its grid row.
    if (QWidget* parent = box->parentWidget()) {
        for (QGridLayout* g : parent->findChildren<QGridLayout*>()) {
            int i = g->indexOf(box);
            // Or a layout of the row's cell holds it beside a note.
            for (int j = 0; i < 0 && j < g->count(); ++j)
                if (QLayout* cell = g->itemAt(j)->layout(); cell && cell->indexOf(box) >= 0)
                    i = j;
            if (i < 0)
                continue;
            int row = 0, col = 0, rs = 0, cs = 0;
            g->getItemPosition(i, &row, &col, &rs, &cs);
            if (col > 0)
                if (QLayoutItem* it = g->itemAtPosition(row, col - 1))
                    if (auto* l = qobject_cast<QLabel*>(it->widget()))
                        return l->text().trimmed();
        }
    }
    return box->objectName().isEmpty() ? QString::fromLatin1(box->metaObject()->className()) : box->objectName();
}

// Does the box take a number (a number box of the program, or one with a
// number validator)?
inline bool isNumberLineEdit(const QLineEdit* box)
{
    return kav::numberBoxDecimals(box) >= 0 || kav::numberBoxTypedLength(box) >= 0
        || qobject_cast<const QDoubleValidator*>(box->validator())
        || qobject_cast<const QIntValidator*>(box->validator());
}

} // namespace kavtest
