#pragma once

#include "core/schema/schema_catalog.h"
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

// The search boxes of the frame hold what their columns hold (their window
// names no length): of `columns` of `table`, those the table definitions
// have, each as "table.column".
inline QStringList definedColumns(const QString& table, const QStringList& columns)
{
    QStringList out;
    const TableDef* t = SchemaCatalog::accountSet().find(table);
    for (const QString& c : columns)
        if (t && !c.isEmpty() && t->column(c))
            out << table + QLatin1Char('.') + c;
    return out;
}

// A party box: the party's name, short code and code.
inline QStringList partySearchColumns(PartyKind kind)
{
    if (kind == PartyKind::None)
        return {};
    const PartyTable t = partyTable(kind);
    return definedColumns(t.table, { t.name, t.code, t.shortCode });
}

// A party list's key box: as a party box, and the phone and the address.
inline QStringList partyListSearchColumns(PartyKind kind)
{
    if (kind == PartyKind::None)
        return {};
    const PartyTable t = partyTable(kind);
    const QString prefix = t.code.section(QLatin1Char('_'), 0, 0) + QLatin1Char('_');
    return partySearchColumns(kind)
        + definedColumns(t.table, { prefix + QStringLiteral("tele"), prefix + QStringLiteral("address") });
}

// A key box of the documents: their number, original number and remark.
inline QStringList docSearchColumns(const DocKind& k)
{
    return definedColumns(k.headerTable, { QStringLiteral("gl_djh"), QStringLiteral("gl_djh2"), k.noteCol });
}

// A key box of the goods views: the goods' code, name, short code and model.
inline QStringList goodsSearchColumns()
{
    return definedColumns(QStringLiteral("qmv_goods"),
        { QStringLiteral("g_sn"), QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("gg_name") });
}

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

// The decimals a number typed into a lines cell of the grid-editing `kind`
// may have (below 0: any): the price, quantity and tax-price columns'
// currency editors take the quantity decimals (both column formats give
// their editors those), the rates the four decimals they show.
inline int typedCellDecimals(const QString& kind, int qtyDecimals)
{
    if (kind == QLatin1String("tax") || kind == QLatin1String("dzl"))
        return 4;
    if (kind == QLatin1String("dj") || kind == QLatin1String("sl") || kind == QLatin1String("taxdj"))
        return qtyDecimals;
    return -1;
}

// The rows of a list print, under the data sets the loaded template reads:
// the list templates of the stock documents name their own ("bmlydjb",
// "scrkdsh"...).
inline void setListRows(Report& report, const Rows& rows)
{
    bindPrintRows(report, rows);
}

} // namespace kav::docframe
