/*
 * Turns table rows into drop-down items, each a shown text with a code or with an empty one. Most
 * fillers go through selectAll, which checks the table name and order text, and then through
 * appendCoded or appendPlain; codedList joins these steps and puts an optional extra item in
 * front. warehouseScope supplies a condition together with its bound parameter, and callers must
 * place both at matching positions. The order of the finished list matters, since extra and blank
 * items are placed by the order of the push_back calls.
 */
#include "core/combo_lists.h"

#include "core/codes.h"
#include "core/registry_read.h"
#include "core/session.h"

#include <QRegularExpression>

namespace kav {

using codes_detail::identifier;

namespace {

// An order cannot be bound as a parameter, so its shape is checked instead. "u_sn desc, id"
// passes; brackets, semicolons and an empty text throw, so a caller must give an order.
const QString& orderText(const QString& order)
{
    // Column names separated by commas, each optionally with asc/desc.
    static const QRegularExpression re(
        QStringLiteral(
            "^\\s*[A-Za-z_][A-Za-z0-9_.]*(\\s+(asc|desc))?(\\s*,\\s*[A-Za-z_][A-Za-z0-9_.]*(\\s+(asc|desc))?)*\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    if (!re.match(order).hasMatch())
        throw DbError(QStringLiteral("invalid order: %1").arg(order));
    return order;
}

// `where` goes into the statement unchecked, so it must be text fixed by the code, with its values
// in `params` in placeholder order.
Rows selectAll(Db& db, const QString& table, const QString& where, const QString& order, const Params& params)
{
    return db.rows(
        QStringLiteral("select * from %1 %2 order by %3").arg(identifier(table), where, orderText(order)), params);
}

void appendCoded(ComboList& out, const Rows& r, const QString& shownColumn, const QString& codeColumn)
{
    for (int i = 0; i < r.size(); ++i)
        out.push_back({ r.text(i, shownColumn), r.text(i, codeColumn) });
}

// The code stays empty, so these items can be told apart by their text only.
void appendPlain(ComboList& out, const Rows& r, const QString& column, bool trimmed = false)
{
    for (int i = 0; i < r.size(); ++i)
        out.push_back({ trimmed ? r.text(i, column).trimmed() : r.text(i, column), QString() });
}

ComboList codedList(Session& session, const QString& table, const QString& shownColumn, const QString& codeColumn,
    const QString& order, const QString& where, const QString& firstItem, const Params& params)
{
    ComboList out;
    if (!firstItem.isEmpty())
        out.push_back({ firstItem, kExtraItemCode });
    appendCoded(out, selectAll(session.db(), table, where, order, params), shownColumn, codeColumn);
    return out;
}

} // namespace

// The returned text has neither "where" nor "and", so the caller joins it. The parameter is
// appended at the end of `params`, so values for earlier placeholders must be in there before the
// call. When the text is empty nothing is appended, and the two stay in step.
QString warehouseScope(Session& session, const QString& column, Params& params)
{
    if (!session.settings.cs_shtc() || session.isAdminRole())
        return {};
    params.push_back(session.login.a_sn);
    // Rows marked -1 belong to all warehouses and pass at once. The others pass when their
    // warehouse's ck_asn text contains the operator's code.
    return QStringLiteral("(%1='-1' or %1 in (select ck_sn from qmv_ckxx where instr(ck_asn, ?) > 0)) ").arg(column);
}

ComboList setComList(Session& session, const QString& table, const QString& shownColumn, const QString& codeColumn,
    const QString& order, const QString& firstItem)
{
    return codedList(session, table, shownColumn, codeColumn, order, {}, firstItem, {});
}

ComboList operatorWarehouseList(Session& session, const QString& allItem)
{
    // The bound operator gets an empty first item, because an "all" entry would offer warehouses
    // outside the binding.
    if (session.settings.warehouseBinding() && !session.isAdminRole())
        return setComListWhere(session, QStringLiteral("qmv_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"),
            QStringLiteral("id"), QStringLiteral("where ck_asn like ?"), {},
            { QLatin1Char('%') + session.login.a_sn + QLatin1Char('%') });
    return setComList(session, QStringLiteral("qmv_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"),
        QStringLiteral("id"), allItem);
}

ComboList setComListWhere(Session& session, const QString& table, const QString& shownColumn, const QString& codeColumn,
    const QString& order, const QString& where, const QString& firstItem, const Params& params)
{
    return codedList(session, table, shownColumn, codeColumn, order, where, firstItem, params);
}

ComboList setComListWhereExtraLast(Session& session, const QString& table, const QString& shownColumn,
    const QString& codeColumn, const QString& order, const QString& where, const QString& extraItem,
    const Params& params)
{
    ComboList out = codedList(session, table, shownColumn, codeColumn, order, where, {}, params);
    // With an empty condition the extra item is dropped without notice, even when the caller gave
    // one.
    if (!where.isEmpty() && !extraItem.isEmpty())
        out.push_back({ extraItem, kExtraItemCode });
    return out;
}

ComboList setCkComList(Session& session, const QString& table, const QString& shownColumn, const QString& codeColumn,
    const QString& order, const QString& where, const QString& firstItem, const Params& params)
{
    // The text is compared exactly; any other first item is ignored, not shown.
    const QString first = firstItem == QStringLiteral("所有仓库") ? firstItem : QString();
    return codedList(session, table, shownColumn, codeColumn, order, where, first, params);
}

ComboList setVclComList(
    Session& session, const QString& table, const QString& shownColumn, const QString& codeColumn, const QString& order)
{
    return codedList(session, table, shownColumn, codeColumn, order, {}, {}, {});
}

ComboList setComItems(Session& session, const QString& table, const QString& column, const QString& order,
    const QString& blankFlag, const QString& extraItem)
{
    ComboList out;
    // The extra item here carries an empty code, not kExtraItemCode, so a form cannot recognise it
    // by "-1". setVclComItems differs only in placing the blank item before it.
    if (!extraItem.isEmpty())
        out.push_back({ extraItem, QString() });
    if (blankFlag == QLatin1String("1"))
        out.push_back({ QString(), QString() });
    appendPlain(out, selectAll(session.db(), table, {}, order, {}), column);
    return out;
}

ComboList setVclComItems(Session& session, const QString& table, const QString& column, const QString& order,
    const QString& blankFlag, const QString& extraItem)
{
    ComboList out;
    if (blankFlag == QLatin1String("1"))
        out.push_back({ QString(), QString() });
    if (!extraItem.isEmpty())
        out.push_back({ extraItem, QString() });
    appendPlain(out, selectAll(session.db(), table, {}, order, {}), column);
    return out;
}

ComboList setVclComItemsWhere(Session& session, const QString& table, const QString& column, const QString& order,
    const QString& where, const Params& params)
{
    ComboList out;
    appendPlain(out, selectAll(session.db(), table, where, order, params), column, true);
    return out;
}

ComboList setZtComList(Session& session, const QString& table, const QString& shownColumn, const QString& codeColumn,
    const QString& orderColumn)
{
    // Keeps the registry open until the rows have been copied into the list.
    RegistryRead registry(session.dm());
    ComboList out;
    // The default flag is stored as 1 (the original engine's yes was -1 and
    // sorted first): the default account set leads, then the others by code.
    appendCoded(out,
        registry.db().rows(QStringLiteral("select * from %1 where zt_forbid=0 order by zt_default desc,%2")
                               .arg(identifier(table), identifier(orderColumn))),
        shownColumn, codeColumn);
    return out;
}

ComboList setUserList(Session& session, const QString& flagColumn, const QString& firstItem)
{
    Params params;
    // The scope's placeholder is the only one in the final condition; the flag test below adds
    // none, so `params` needs no reordering.
    const QString scope = warehouseScope(session, QStringLiteral("ck_sn"), params);
    QString where = QStringLiteral("where u_jy=0");
    if (!scope.isEmpty())
        where += QStringLiteral(" and ") + scope;
    if (!flagColumn.isEmpty())
        where += QStringLiteral(" and %1<>0 ").arg(identifier(flagColumn));
    // Under the scope the first item is left out, since it would stand for staff the operator is
    // not shown.
    const QString first = scope.isEmpty() ? firstItem : QString();
    return codedList(session, QStringLiteral("qmv_user"), QStringLiteral("u_name"), QStringLiteral("u_sn"),
        QStringLiteral("id"), where, first, params);
}

ComboList setKhYwyList(Session& session, const QString& customer, const QString& shownColumn, const QString& codeColumn,
    const QString& lastItem)
{
    Db& db = session.db();
    // kh_usn is used as a text that holds the codes of the customer's salesmen; instr() below
    // looks for each u_sn inside it.
    const QString own = db.value(QStringLiteral("select kh_usn from qmv_khxx where kh_sn=?"), { customer });
    Params scopeParams;
    QString scope = warehouseScope(session, QStringLiteral("ck_sn"), scopeParams);
    if (!scope.isEmpty())
        scope = QStringLiteral(" and ") + scope;
    // The scope text is inserted into both halves of the union, so the values repeat in the same
    // order: own, scope, own, scope. Without a scope only the two `own` values remain.
    Params params { own };
    params.insert(params.end(), scopeParams.begin(), scopeParams.end());
    params.push_back(own);
    params.insert(params.end(), scopeParams.begin(), scopeParams.end());
    // The tests >0 and =0 exclude each other, so nobody appears in both halves, and dsort puts the
    // customer's own staff first. With an empty kh_usn all staff with a code fall into the second
    // group. Only u_sn, u_name and dsort are selected, so the shown and code columns must be among
    // them.
    const Rows r = db.rows(QStringLiteral("select u_sn,u_name,1 as dsort from qmv_user where u_jy=0 and u_xs<>0 "
                                          "and instr(?,u_sn)>0 %1 union "
                                          "select u_sn,u_name,2 as dsort from qmv_user where u_jy=0 and u_xs<>0 "
                                          "and instr(?,u_sn)=0 %1 order by dsort,u_sn")
                               .arg(scope),
        params);
    ComboList out;
    appendCoded(out, r, shownColumn, codeColumn);
    if (!lastItem.isEmpty())
        out.push_back({ lastItem, kExtraItemCode });
    return out;
}

// Any other `kind` gives the first choice alone, so position 1 exists only for "cg" and "xs".
ComboList setJsfsList(const QString& kind)
{
    ComboList out { { QStringLiteral("按实付款结算"), QStringLiteral("1") } };
    if (kind == QLatin1String("cg"))
        out.push_back({ QStringLiteral("余款记入应付帐"), QStringLiteral("2") });
    else if (kind == QLatin1String("xs"))
        out.push_back({ QStringLiteral("余款记入应收帐"), QStringLiteral("2") });
    return out;
}

ComboList setSpDwList(Session& session, const QString& goods)
{
    Params params { goods };
    QString sql = QStringLiteral("select dw_name,1 as dsort from qmv_goods where g_sn=? ");
    // The second select and its parameter are added together, keeping placeholders and values
    // equal in number.
    if (session.settings.cs_fzdw()) {
        sql += QStringLiteral(" union select dw_name,2 as dsort from qmv_goodsdw where g_sn=? ");
        params.push_back(goods);
    }
    ComboList out;
    // The union is wrapped in an outer select so that the sort applies to the whole result; dsort
    // 1 keeps the base unit ahead of the auxiliary ones.
    appendPlain(out, session.db().rows(QStringLiteral("select * from (%1) DERIVEDTBL order by dsort").arg(sql), params),
        QStringLiteral("dw_name"));
    return out;
}

} // namespace kav
