#pragma once

#include "core/db/db.h"

#include <QString>

#include <vector>

namespace kav {

class Session;

// One item of a drop-down list: the shown text and the row's code ("-1" for an
// extra item such as "所有仓库"; empty for lists without codes). Forms read the
// chosen row by its code, never by its shown name.
struct ComboItem {
    QString text;
    QString code;
    bool operator==(const ComboItem&) const = default;
};
using ComboList = std::vector<ComboItem>;

inline const QString kExtraItemCode = QStringLiteral("-1");

// The fillers below build the items of a list from a table. Table, column and
// order texts are identifiers chosen by the calling code (an order may name
// several columns, each optionally followed by asc/desc); a `where` text is a
// complete condition such as "where a_jyt=0" or empty, written with ?
// placeholders for any value, which go in `params`.

// Rows of the table in `order`; `firstItem` (code "-1") in front when not empty.
ComboList setComList(Session& session, const QString& table, const QString& shownColumn, const QString& codeColumn,
    const QString& order, const QString& firstItem = {});
ComboList setComListWhere(Session& session, const QString& table, const QString& shownColumn, const QString& codeColumn,
    const QString& order, const QString& where, const QString& firstItem = {}, const Params& params = {});
// The extra item (code "-1") goes after the rows, and only when both the
// condition and the extra item are given.
ComboList setComListWhereExtraLast(Session& session, const QString& table, const QString& shownColumn,
    const QString& codeColumn, const QString& order, const QString& where, const QString& extraItem,
    const Params& params = {});
// The warehouses the operator works with, by id: under warehouse binding
// (cs_cgyh, a role other than the administrators') only those whose operator
// list holds the operator's code, without `allItem`; otherwise every one,
// after `allItem` when given.
ComboList operatorWarehouseList(Session& session, const QString& allItem = {});
// Warehouse lists: the first item is put in front only when it is "所有仓库".
ComboList setCkComList(Session& session, const QString& table, const QString& shownColumn, const QString& codeColumn,
    const QString& order, const QString& where, const QString& firstItem, const Params& params = {});
// A coded list for a plain combo (no extra item).
ComboList setVclComList(Session& session, const QString& table, const QString& shownColumn, const QString& codeColumn,
    const QString& order);
// Column values without codes: the extra item first (when given), then an empty
// item when `blankFlag` is "1".
ComboList setComItems(Session& session, const QString& table, const QString& column, const QString& order,
    const QString& blankFlag, const QString& extraItem);
// Column values without codes: an empty item first when `blankFlag` is "1",
// then the extra item (when given).
ComboList setVclComItems(Session& session, const QString& table, const QString& column, const QString& order,
    const QString& blankFlag, const QString& extraItem);
// Column values with surrounding blanks removed, no codes, no extra item.
ComboList setVclComItemsWhere(Session& session, const QString& table, const QString& column, const QString& order,
    const QString& where, const Params& params = {});
// The account sets that are not forbidden, default first (registry database,
// opened around the read when it is closed).
ComboList setZtComList(Session& session, const QString& table, const QString& shownColumn, const QString& codeColumn,
    const QString& orderColumn);
// Active staff; with `flagColumn` (u_cg, u_xs or u_kc) only those with that
// flag. Under the warehouse scope only staff of all or of the operator's
// warehouses, and then never the first item.
ComboList setUserList(Session& session, const QString& flagColumn = {}, const QString& firstItem = {});
// Sales staff for the customer `customer`: the customer's own salesmen
// first, then the others, each group by code; `lastItem` (code "-1") after
// them when given. Forms select item 0.
ComboList setKhYwyList(Session& session, const QString& customer, const QString& shownColumn = QStringLiteral("u_name"),
    const QString& codeColumn = QStringLiteral("u_sn"), const QString& lastItem = {});
// Settlement choices for kind "cg" (purchase) or "xs" (sales). Forms store the
// chosen position (0 or 1), not the code.
ComboList setJsfsList(const QString& kind);
// Units of a goods item: the base unit, then (with auxiliary units on) the
// auxiliary units. No codes.
ComboList setSpDwList(Session& session, const QString& goods);

// The condition that limits staff, supplier or customer rows to all
// warehouses or the operator's warehouses, on `column` (as "ck_sn" or
// "a.ck_sn"), with its one parameter appended to `params`; empty when the
// scope does not apply (setting off, or the administrator role).
QString warehouseScope(Session& session, const QString& column, Params& params);

} // namespace kav
