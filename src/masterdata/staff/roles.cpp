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

// The module columns a save writes: those of the tree, and the daily
// business column, which the tree does not offer and a save writes empty.
QStringList writtenColumns()
{
    return { RightModule::cggl, RightModule::xsgl, RightModule::kcgl, RightModule::wlzk, RightModule::tjgl,
        RightModule::rcgl, RightModule::qtcz };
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

bool Roles::load(qint64 id, RoleFields& f, QString* roleSn)
{
    const Rows r = s_.db().rows(QStringLiteral("select * from qmv_role where id=?"), { id });
    shown_ = shownOf(r, 0, QStringLiteral("qmv_role"),
        QStringList { QStringLiteral("r_sn"), QStringLiteral("r_name") } + writtenColumns());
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
    reread_ = false;
    Db& db = s_.db();
    // Saved without the dialog having read the role: as it stands now.
    if (shown_.isNull() || shown_.key.toLongLong() != id) {
        RoleFields now;
        load(id, now);
    }
    const QString sn = shown_.value(QStringLiteral("r_sn"));
    if (shown_.isNull() || !mayModify(sn) || !checkName(f.name, id))
        return false;
    const RoleRights rights = rightsFromKeys(f.checkedKeys);
    ColumnValues values { { QStringLiteral("r_name"), storedName(f.name) } };
    for (const QString& col : writtenColumns())
        values.push_back({ col, rights.value(col) });
    Transaction tx(db);
    if (!mayWrite(db, shown_, values, &prompt_, { QStringLiteral("r_sn") })) {
        reread_ = true;
        return false;
    }
    if (columnsChangedBy(shown_, values).contains(QStringLiteral("r_name")) && !checkName(f.name, id))
        return false;
    updateChanged(db, shown_, values);
    tx.commit();
    // The role as it now stands is what a further save writes over.
    shown_ = readShown(db, QStringLiteral("qmv_role"), id, shown_.cols);
    return true;
}

const QStringList& Roles::listColumns()
{
    static const QStringList cols { QStringLiteral("r_sn"), QStringLiteral("r_name") };
    return cols;
}

bool Roles::inUse(const QString& sn) const
{
    // Disabled operators count too: re-enabling one must find his role.
    return !s_.db().value(QStringLiteral("select r_sn from qmv_admin where r_sn=?"), { sn }).isEmpty();
}

bool Roles::remove(qint64 id)
{
    return remove(readShown(s_.db(), QStringLiteral("qmv_role"), id, listColumns()));
}

bool Roles::remove(const ShownRow& role)
{
    if (role.isNull())
        return false;
    Db& db = s_.db();
    const QString sn = role.value(QStringLiteral("r_sn"));
    const QString used = QStringLiteral("该角色已在使用，不能删除！");
    if (inUse(sn)) {
        prompt_.info(used);
        return false;
    }
    if (sn == kAdminRole) {
        prompt_.info(QStringLiteral("系统管理员不能删除！"));
        return false;
    }
    if (!prompt_.ask(QStringLiteral("您确定要删除选中的角色吗？")))
        return false;
    Transaction tx(db);
    // While the question was open another PC may have deleted the role (and
    // made a new one under its code) or given it to an operator.
    if (!rowStillShown(db, role, &prompt_))
        return false;
    if (inUse(sn)) {
        prompt_.info(used);
        return false;
    }
    db.exec(QStringLiteral("delete from qmv_role where id=?"), { role.key });
    tx.commit();
    return true;
}

} // namespace kav
