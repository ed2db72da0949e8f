#pragma once

// What a window, a print or an export shows, as texts, and the figures among
// them: the rights tests seed figures no other number of the account set
// takes, so a figure found in what an operator sees tells a figure shown.
#include "platform/excel/sheet_data.h"
#include "report/report.h"
#include "widgets/data_grid.h"
#include "widgets/grid_model.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTableView>
#include <QTextEdit>
#include <QWidget>

#include <cmath>
#include <vector>

namespace kavtest {

// Every text `root` shows: its labels, boxes, combo boxes and the cells of
// its tables (the columns shown), of the widgets visible in it.
inline QStringList visibleTexts(QWidget* root)
{
    QStringList out;
    auto shown = [root](const QWidget* w) { return w->isVisibleTo(root); };
    for (QLabel* l : root->findChildren<QLabel*>())
        if (shown(l))
            out << l->text();
    for (QLineEdit* e : root->findChildren<QLineEdit*>())
        if (shown(e))
            out << e->text();
    for (QAbstractSpinBox* e : root->findChildren<QAbstractSpinBox*>())
        if (shown(e))
            out << e->text();
    for (QComboBox* c : root->findChildren<QComboBox*>())
        if (shown(c))
            out << c->currentText();
    for (QPlainTextEdit* e : root->findChildren<QPlainTextEdit*>())
        if (shown(e))
            out << e->toPlainText();
    for (QTextEdit* e : root->findChildren<QTextEdit*>())
        if (shown(e))
            out << e->toPlainText();
    for (QTableView* v : root->findChildren<QTableView*>()) {
        if (!shown(v) || !v->model())
            continue;
        QAbstractItemModel* m = v->model();
        for (int c = 0; c < m->columnCount(); ++c) {
            if (v->isColumnHidden(c))
                continue;
            for (int r = 0; r < m->rowCount(); ++r)
                out << m->index(r, c).data().toString();
        }
    }
    for (QHeaderView* h : root->findChildren<QHeaderView*>()) {
        // A grid's footer: its sums under the columns shown.
        if (!shown(h) || !h->model() || h->orientation() != Qt::Horizontal)
            continue;
        for (int c = 0; c < h->count(); ++c)
            if (!h->isSectionHidden(c))
                out << h->model()->headerData(c, Qt::Horizontal).toString();
    }
    return out;
}

// Every cell, caption and footer of a grid's export.
inline QStringList exportedTexts(const kav::DataGrid& g)
{
    const kav::SheetData s = g.sheetData();
    QStringList out = s.header;
    for (const auto& row : s.rows)
        for (const QVariant& v : row)
            out << v.toString();
    for (const QVariant& v : s.footer)
        out << v.toString();
    return out;
}

// Every printed text of every page of a report.
inline QStringList printedTexts(kav::Report& r)
{
    QStringList out;
    for (int p = 0; p < r.pageCount(); ++p)
        out << r.pageTexts(p);
    return out;
}

// The numbers a text holds ("￥1,234.50元" holds 1234.5).
inline std::vector<double> numbersIn(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("-?\\d[\\d,]*(\\.\\d+)?"));
    std::vector<double> out;
    for (auto it = number.globalMatch(text); it.hasNext();) {
        QString n = it.next().captured(0);
        n.remove(QLatin1Char(','));
        bool ok = false;
        const double v = n.toDouble(&ok);
        if (ok)
            out.push_back(v);
    }
    return out;
}

// Whether `v` is the figure `unit` taken a whole number of times (a price,
// an amount of several pieces, a sum of several rows), as printed to the cent.
inline bool multipleOf(double v, double unit)
{
    const double k = std::round(std::abs(v) / unit);
    return k >= 1 && std::abs(std::abs(v) - k * unit) < 0.005;
}

// The texts among `texts` that show a multiple of one of `figures`.
inline QStringList showing(const QStringList& texts, const std::vector<double>& figures)
{
    auto holds = [&figures](const QString& t) {
        for (double v : numbersIn(t))
            for (double f : figures)
                if (multipleOf(v, f))
                    return true;
        return false;
    };
    QStringList out;
    for (const QString& t : texts)
        if (holds(t))
            out << t;
    return out;
}

} // namespace kavtest
