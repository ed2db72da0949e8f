#include "accounts/departments.h"

#include "accounts/list_filters.h"
#include "core/codes.h"
#include "core/db/db.h"
#include "core/prompt.h"
#include "core/session.h"
#include "core/text_clean.h"

namespace kav {

namespace {

// The ledger kinds whose party columns hold a department.
const QString kDepartmentKinds = QStringLiteral("('ly','lt','sc','st')");

// Tables whose rows name a department by code: entries, requisition and
// production headers, production plans and orders. A department named there,
// not only by an expense entry, is kept: deleted, its documents would drop
// out of every list that joins the department, and a pending one could no
// longer be opened, approved or deleted.
const char* const kDepartmentTables[]
    = { "qmv_yyfy", "qmv_bmlyd", "qmv_scrkd", "qmv_scjgd", "qmv_jgrkd", "qmv_wfjgd", "qmv_plan" };

} // namespace

Departments::Departments(Session& session, Prompt& prompt)
    : session_(session)
    , prompt_(prompt)
{ }

SqlQuery Departments::searchQuery(const QString& key) const
{
    SqlQuery q { QStringLiteral("select * from qmv_dept where 1=1 "), {} };
    q.sql += keyCondition({ QStringLiteral("de_name"), QStringLiteral("de_sn") }, listKey(key), q.params);
    q.sql += QStringLiteral(" order by id");
    return q;
}

ComboList Departments::editorList() const
{
    ComboList items = setComList(
        session_, QStringLiteral("qmv_dept"), QStringLiteral("de_name"), QStringLiteral("de_sn"), QStringLiteral("id"));
    items.push_back({ kAddItem, kExtraItemCode });
    return items;
}

bool Departments::checkName(const QString& name)
{
    if (name.trimmed().isEmpty()) {
        prompt_.info(QStringLiteral("部门名称必须填写！"));
        return false;
    }
    return true;
}

QString Departments::add(const QString& name)
{
    if (!checkName(name))
        return {};
    Db& db = session_.db();
    Transaction tx(db);
    const QString code = getNewSn(session_, QStringLiteral("qmv_dept"), QStringLiteral("de_sn"));
    db.exec(QStringLiteral("insert into qmv_dept (de_sn,de_name) values (?,?)"), { code, toSafeText(name.trimmed()) });
    tx.commit();
    return code;
}

ShownRow Departments::shownDepartment(const QString& code) const
{
    const Rows r = session_.db().rows(
        QStringLiteral("select id,de_sn,de_name from qmv_dept where de_sn=? order by id"), { code });
    ShownRow s = shownOf(r, 0, QStringLiteral("qmv_dept"), { QStringLiteral("de_sn"), QStringLiteral("de_name") });
    if (s.isNull()) // no such department: the checks speak for the code
        s.values = QStringList { code, QString() };
    return s;
}

bool Departments::rename(const ShownRow& department, const QString& name)
{
    reread_ = false;
    if (!checkName(name))
        return false;
    const QString cleaned = toSafeText(name.trimmed());
    const QString code = department.value(QStringLiteral("de_sn"));
    const QString old = department.value(QStringLiteral("de_name"));
    const ColumnValues values { { QStringLiteral("de_name"), cleaned } };
    Db& db = session_.db();
    Transaction tx(db);
    if (!mayWrite(db, department, values, &prompt_, { QStringLiteral("de_sn") })) {
        reread_ = true;
        return false;
    }
    if (updateChanged(db, department, values) == 0)
        return true;
    // Department codes share their number range with supplier and customer
    // codes, so only the rows of department kinds follow the rename.
    db.exec(QStringLiteral("update qmv_goodslist set ghs_name=? where ghs_sn=? and ghs_name=? and gl_flag in ")
            + kDepartmentKinds,
        { cleaned, code, old });
    tx.commit();
    return true;
}

bool Departments::inUse(const QString& code) const
{
    Db& db = session_.db();
    for (const char* table : kDepartmentTables)
        if (!db.value(QStringLiteral("select 1 from %1 where de_sn=? limit 1").arg(QString::fromUtf8(table)), { code })
                 .isEmpty())
            return true;
    return !db.value(QStringLiteral("select 1 from qmv_goodslist where ghs_sn=? and gl_flag in ") + kDepartmentKinds
                      + QStringLiteral(" limit 1"),
                  { code })
                .isEmpty();
}

QString Departments::name(const QString& code) const
{
    return session_.db().value(QStringLiteral("select de_name from qmv_dept where de_sn=?"), { code });
}

bool Departments::remove(const ShownRow& department)
{
    const QString code = department.value(QStringLiteral("de_sn"));
    if (code == kBuiltin) {
        prompt_.info(QStringLiteral("该部门是系统内置部门，不能删除！"));
        return false;
    }
    if (inUse(code)) {
        prompt_.info(QStringLiteral("该部门已经在使用，不能删除！"));
        return false;
    }
    if (!prompt_.ask(QStringLiteral("您确定要删除该部门信息吗！")))
        return false;
    Db& db = session_.db();
    Transaction tx(db);
    // The department the list showed: another PC may have deleted it and
    // made a new one under its code while the question was open.
    const ShownRow same = onlyColumns(department, { QStringLiteral("de_sn") });
    if (!rowStillShown(db, same, &prompt_))
        return false;
    // A document saved meanwhile keeps its department.
    if (inUse(code)) {
        prompt_.info(QStringLiteral("该部门已经在使用，不能删除！"));
        return false;
    }
    db.exec(QStringLiteral("delete from qmv_dept where id=?"), { department.key });
    tx.commit();
    return true;
}

} // namespace kav
