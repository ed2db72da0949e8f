#pragma once

#include "core/lookups.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace kav {

class Session;

// The filters the stock reports share. Every value goes into the statement as
// a bound parameter; only column names chosen by the code are composed in.
struct ReportPeriod {
    QDate from;
    QDate to;
    // The from-date as "yyyy-MM-dd"; the to-date followed by " 23:59:00", so
    // every row dated on the last day is inside.
    QString fromText() const;
    QString toText() const;
};

// The first day of the current month to today: where every query window starts.
ReportPeriod currentMonth();

// The typed search key as it enters a statement: trimmed and cleaned.
QString cleanSearchKey(const QString& typed);

// True when the operator sees only the warehouses whose operator list holds
// the operator's code (binding on, role not the administrator's).
bool reportsBindWarehouses(const Session& session);

// " and <alias>.ck_sn in (...)": the row's warehouse exists (the reports join
// the warehouse table), lies in the operator's warehouses under binding, and
// equals `warehouse` unless that is empty or "-1".
void addWarehouseScope(SqlQuery& q, const Session& session, const QString& alias, const QString& warehouse = {});

// " and (<f1> like %key% or ...)" or, exact, " and (<f1>=key or ...)";
// nothing for an empty key.
void addSearch(SqlQuery& q, const QStringList& fields, const QString& key, bool exact = false);

// The category and its sub-categories (whose codes extend the parent's), or
// that category alone; nothing for the root (empty code).
void addCategory(SqlQuery& q, const QString& field, const QString& code, bool withSubcategories = true);

// A document to preview from a report line: its number, the header kind of
// setPrinDjHead, the line kind of getPrinSpSql and the template file under
// report/ (empty: the one the settings chose for the kind).
struct ReportDocument {
    QString number;
    QString headerKind;
    QString lineKind;
    QString templateFile;
};

// " and lower(<field>) in ('xs','ly')": kinds compare without letter case.
QString kindIn(const QString& field, const QStringList& kinds);

} // namespace kav
