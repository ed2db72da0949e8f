#pragma once

#include "posting/kinds/doc_kind.h"
#include "posting/print/print_data_sets.h"
#include "report/report.h"
#include "report/report_template.h"
#include "widgets/date_box.h"

#include <QDate>
#include <QDateEdit>
#include <QString>

// Small pieces the frame window's tab sources share.
namespace kav::docframe {
inline const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

inline QString today()
{
    return QDate::currentDate().toString(kDateFormat);
}

inline QDateEdit* dateEdit(QWidget* parent)
{
    QDateEdit* d = dateBox(parent);
    d->setDisplayFormat(kDateFormat);
    d->setDate(QDate::currentDate());
    return d;
}

// Cells edited in a lines grid map to the grid-editing kinds.
inline QString editKind(const DocLineColumns& c, const QString& field)
{
    if (field == c.price)
        return QStringLiteral("dj");
    if (field == c.qty)
        return QStringLiteral("sl");
    if (field == c.taxPrice)
        return QStringLiteral("taxdj");
    if (field == c.tax)
        return QStringLiteral("tax");
    if (field == c.discount)
        return QStringLiteral("dzl");
    return {};
}

// The rows of a list print, under the data sets the loaded template reads:
// the list templates of the stock documents name their own ("bmlydjb",
// "scrkdsh"...).
inline void setListRows(Report& report, const Rows& rows)
{
    bindPrintRows(report, rows);
}

} // namespace kav::docframe
