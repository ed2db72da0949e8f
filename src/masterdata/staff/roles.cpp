#include "masterdata/staff/roles.h"

#include "core/codes.h"
#include "core/prompt.h"
#include "core/rights.h"
#include "core/session.h"
#include "core/text_clean.h"

namespace kav {

namespace {

// The columns the editor reads and writes, in the order of the tree.
QStringList editedColumns()
{
    QStringList cols;
    for (const RightsGroup& g : rightsTree())
        cols << g.column;
    return cols;
}

QString storedName(const QString& typed)
{
    return toSafeName(typed.trimmed()).left(Roles::kNameLength);
}

} // namespace

QString Roles::listSql()
{
    return QStringLiteral("select * from qmv_role order by id");
}

bool Roles::mayModify(const QString& roleSn) const
{
    if (roleSn == kAdminRole) {
        prompt_.info(QStringLiteral("系统管理员不能修改！"));
        return false;
    }
    return true;
}

RoleFields Roles::newRole()
{
    return { QString(), allRightKeys() };
}

bool Roles::load(qint64 id, RoleFields& f, QString* roleSn) const
{
    const Rows r = s_.db().rows(QStringLiteral("select * from qmv_role where id=?"), { id });
    if (r.empty())
        return false;
    RoleRights rights;
    for (const QString& col : editedColumns())
        rights.insert(col, r.text(0, col));
    f.name = r.text(0, QStringLiteral("r_name"));
    f.checkedKeys = keysFromRights(rights);
    if (roleSn)
        *roleSn = r.text(0, QStringLiteral("r_sn"));
    return true;
}

bool Roles::checkName(const QString& name, qint64 id) const
{
    if (name.trimmed().isEmpty()) {
        prompt_.info(QStringLiteral("角色名称必须填写！"));
        return false;
    }
    // Compared as stored, so two spellings that clean alike count as one name.
    if (!s_.db()
             .value(QStringLiteral("select r_name from qmv_role where r_name=? and id<>?"), { storedName(name), id })
             .isEmpty()) {
        prompt_.info(QStringLiteral("角色名称已经存在，请重新输入！"));
        return false;
    }
    return true;
}

QString Roles::add(const RoleFields& f)
{
    if (!checkName(f.name, 0))
        return QString();
    const RoleRights rights = rightsFromKeys(f.checkedKeys);
    Db& db = s_.db();
    Transaction tx(db);
    const QString sn = getNewSn(s_, QStringLiteral("qmv_role"), QStringLiteral("r_sn"));
    db.exec(QStringLiteral("insert into qmv_role (r_sn,r_name,cggl,xsgl,kcgl,wlzk,tjgl,rcgl,qtcz) "
                           "values (?,?,?,?,?,?,?,?,?)"),
        { sn, storedName(f.name), rights.value(RightModule::cggl), rights.value(RightModule::xsgl),
            rights.value(RightModule::kcgl), rights.value(RightModule::wlzk), rights.value(RightModule::tjgl),
            rights.value(RightModule::rcgl), rights.value(RightModule::qtcz) });
    tx.commit();
    return sn;
}

bool Roles::modify(qint64 id, const RoleFields& f)
{
    Db& db = s_.db();
    const QString sn = db.value(QStringLiteral("select r_sn from qmv_role where id=?"), { id });
    if (sn.isEmpty() || !mayModify(sn) || !checkName(f.name, id))
        return false;
    const RoleRights rights = rightsFromKeys(f.checkedKeys);
    Transaction tx(db);
    db.exec(QStringLiteral("update qmv_role set r_name=?,cggl=?,xsgl=?,kcgl=?,wlzk=?,tjgl=?,rcgl=?,qtcz=? where id=?"),
        { storedName(f.name), rights.value(RightModule::cggl), rights.value(RightModule::xsgl),
            rights.value(RightModule::kcgl), rights.value(RightModule::wlzk), rights.value(RightModule::tjgl),
            rights.value(RightModule::rcgl), rights.value(RightModule::qtcz), id });
    tx.commit();
    return true;
}

bool Roles::remove(qint64 id)
{
    Db& db = s_.db();
    const QString sn = db.value(QStringLiteral("select r_sn from qmv_role where id=?"), { id });
    if (sn.isEmpty())
        return false;
    // Disabled operators count too: re-enabling one must find his role.
    if (!db.value(QStringLiteral("select r_sn from qmv_admin where r_sn=?"), { sn }).isEmpty()) {
        prompt_.info(QStringLiteral("该角色已在使用，不能删除！"));
        return false;
    }
    if (sn == kAdminRole) {
        prompt_.info(QStringLiteral("系统管理员不能删除！"));
        return false;
    }
    if (!prompt_.ask(QStringLiteral("您确定要删除选中的角色吗？")))
        return false;
    Transaction tx(db);
    db.exec(QStringLiteral("delete from qmv_role where id=?"), { id });
    tx.commit();
    return true;
}

} // namespace kav
