#include "masterdata/staff/operators.h"

#include "core/codes.h"
#include "core/password.h"
#include "core/prompt.h"
#include "core/rounding.h"
#include "core/session.h"
#include "core/text_clean.h"
#include "core/text_helpers.h"

#include <QStringList>

namespace kav {

namespace {

QString storedName(const QString& typed)
{
    return toSafeName(typed.trimmed()).left(Operators::kNameLength);
}

} // namespace

QString Operators::listSql()
{
    return QStringLiteral("select a.id,a.a_sn,a.a_name,a.r_sn,a.a_zreoje,a.a_pos,a.a_jy,a.a_jyt,b.r_name "
                          "from qmv_admin a,qmv_role b where a.r_sn=b.r_sn order by a.a_jyt,a.id");
}

FilterGroup Operators::searchFilter(const QString& typed)
{
    return FilterGroup::search({ QStringLiteral("a_name"), QStringLiteral("a_sn") }, toSafeText(typed.trimmed()));
}

ComboList Operators::roles() const
{
    return setComList(
        s_, QStringLiteral("qmv_role"), QStringLiteral("r_name"), QStringLiteral("r_sn"), QStringLiteral("id"));
}

bool Operators::load(qint64 id, OperatorFields& f, QString* sn)
{
    const Rows r
        = s_.db().rows(QStringLiteral("select a_sn,a_name,r_sn,a_zreoje,a_pos,a_jy from qmv_admin where id=?"), { id });
    shown_ = readShown(s_.db(), QStringLiteral("qmv_admin"), id,
        { QStringLiteral("a_sn"), QStringLiteral("a_name"), QStringLiteral("r_sn"), QStringLiteral("a_zreoje"),
            QStringLiteral("a_pos"), QStringLiteral("a_jy") });
    if (r.empty())
        return false;
    f = OperatorFields();
    f.name = r.text(0, QStringLiteral("a_name"));
    f.roleSn = r.text(0, QStringLiteral("r_sn"));
    f.zreoje = r.number(0, QStringLiteral("a_zreoje"));
    f.pos = isTrueValue(r.text(0, QStringLiteral("a_pos")));
    f.disabled = isTrueValue(r.text(0, QStringLiteral("a_jy")));
    if (sn)
        *sn = r.text(0, QStringLiteral("a_sn"));
    return true;
}

bool Operators::check(const OperatorFields& f, qint64 id) const
{
    if (f.name.trimmed().isEmpty()) {
        prompt_.info(QStringLiteral("用户名称必须填写！"));
        return false;
    }
    if (f.pwd.trimmed() != f.pwd2.trimmed()) {
        prompt_.info(QStringLiteral("两次密码输入不一致！"));
        return false;
    }
    // Names are compared as stored: the login finds an operator by his name.
    if (!s_.db()
             .value(QStringLiteral("select a_name from qmv_admin where a_name=? and id<>?"), { storedName(f.name), id })
             .isEmpty()) {
        prompt_.info(QStringLiteral("用户名称不能重复！"));
        return false;
    }
    return true;
}

QString Operators::add(const OperatorFields& f)
{
    if (!check(f, 0))
        return QString();
    Db& db = s_.db();
    Transaction tx(db);
    const QString sn = getNewSn(s_, QStringLiteral("qmv_admin"), QStringLiteral("a_sn"));
    db.exec(QStringLiteral("insert into qmv_admin (a_sn,a_name,r_sn,a_zreoje,a_pwd,a_pos,a_jy,a_jyt) "
                           "values (?,?,?,?,?,?,0,0)"),
        { sn, storedName(f.name), f.roleSn, roundTo(f.zreoje, 2), hashPassword(f.pwd), f.pos });
    tx.commit();
    return sn;
}

bool Operators::modify(qint64 id, const OperatorFields& f)
{
    reread_ = false;
    Db& db = s_.db();
    // Saved without the dialog having read the operator: as he stands now.
    if (shown_.isNull() || shown_.key.toLongLong() != id) {
        OperatorFields now;
        load(id, now);
    }
    if (!check(f, id))
        return false;
    const QString sn = shown_.value(QStringLiteral("a_sn"));
    const QString oldName = shown_.value(QStringLiteral("a_name"));
    const QString newName = storedName(f.name);
    // The built-in operator keeps his role and stays enabled, whatever the
    // dialog sends (its boxes for them are disabled for him): locked out or
    // moved to a lesser role, he would leave no administrator to open the
    // settings and the operators again.
    const bool builtIn = isBuiltIn(sn);
    const bool disabled = builtIn ? false : f.disabled;
    ColumnValues values { { QStringLiteral("a_name"), newName }, { QStringLiteral("a_zreoje"), roundTo(f.zreoje, 2) },
        { QStringLiteral("a_pos"), f.pos } };
    if (!builtIn) {
        values.push_back({ QStringLiteral("r_sn"), f.roleSn });
        values.push_back({ QStringLiteral("a_jy"), disabled });
    }
    const QStringList mine = columnsChangedBy(shown_, values);
    Transaction tx(db);
    if (!mayWrite(db, shown_, values, &prompt_, { QStringLiteral("a_sn") })) {
        reread_ = true;
        return false;
    }
    // A name another PC gave an operator meanwhile is not given twice.
    if (mine.contains(QStringLiteral("a_name")) && !check(f, id))
        return false;
    if (mine.contains(QStringLiteral("a_jy")))
        values.push_back({ QStringLiteral("a_jyt"), disabled ? 1 : 0 });
    updateChanged(db, shown_, values);
    if (!f.pwd.trimmed().isEmpty())
        db.exec(QStringLiteral("update qmv_admin set a_pwd=? where id=?"), { hashPassword(f.pwd), id });
    if (mine.contains(QStringLiteral("a_name")) && newName != oldName)
        renameInWarehouses(oldName, newName);
    tx.commit();
    // The operator as he now stands is what a further save writes over.
    shown_ = readShown(db, QStringLiteral("qmv_admin"), id, shown_.cols);
    // The session keeps the name it logged in with until the next login:
    // its drafts and documents stay under one name meanwhile.
    return true;
}

void Operators::renameInWarehouses(const QString& oldName, const QString& newName)
{
    // The lists hold each name followed by ","; only entries equal to the old
    // name change (Latin letters ignoring case), not a longer name that
    // contains it.
    Db& db = s_.db();
    const Rows r = db.rows(
        QStringLiteral("select id,ck_aname from qmv_ckxx where instr(lower(ck_aname),lower(?))>0"), { oldName });
    for (int i = 0; i < r.size(); ++i) {
        QStringList items = r.text(i, 1).split(QLatin1Char(','));
        bool changed = false;
        for (QString& item : items) {
            if (item.compare(oldName, Qt::CaseInsensitive) == 0) {
                item = newName;
                changed = true;
            }
        }
        if (changed)
            db.exec(QStringLiteral("update qmv_ckxx set ck_aname=? where id=?"),
                { items.join(QLatin1Char(',')), r.raw(i, 0) });
    }
}

const QStringList& Operators::listColumns()
{
    static const QStringList cols { QStringLiteral("a_sn"), QStringLiteral("a_name") };
    return cols;
}

bool Operators::hasBusiness(const QString& name) const
{
    // Purchase receipts and sales bills keep the operator by name.
    return !s_.db()
                .value(QStringLiteral("select a_name from qmv_jhd where a_name=? union "
                                      "select a_name from qmv_lsxsd where a_name=?"),
                    { name, name })
                .isEmpty();
}

bool Operators::remove(qint64 id)
{
    return remove(readShown(s_.db(), QStringLiteral("qmv_admin"), id, listColumns()));
}

bool Operators::remove(const ShownRow& op)
{
    if (op.isNull())
        return false;
    Db& db = s_.db();
    const QString sn = op.value(QStringLiteral("a_sn"));
    const QString name = op.value(QStringLiteral("a_name"));
    const QString used = QStringLiteral("该操作员已发生过业务，不能删除！");
    if (hasBusiness(name)) {
        prompt_.info(used);
        return false;
    }
    if (isBuiltIn(sn)) {
        prompt_.info(QStringLiteral("内置系统管理员不能删除！"));
        return false;
    }
    if (!prompt_.ask(QStringLiteral("您确定要删除当前操作员吗！")))
        return false;
    Transaction tx(db);
    // While the question was open another PC may have deleted or renamed
    // him (or put a new operator under his code), or he may have saved a
    // document.
    if (!rowStillShown(db, op, &prompt_))
        return false;
    if (hasBusiness(name)) {
        prompt_.info(used);
        return false;
    }
    db.exec(QStringLiteral("delete from qmv_admin where id=?"), { op.key });
    tx.commit();
    return true;
}

OperatorCopy Operators::copy(qint64 id) const
{
    const Rows r = s_.db().rows(QStringLiteral("select a_name,r_sn,a_pwd,a_zreoje from qmv_admin where id=?"), { id });
    if (r.empty())
        return {};
    return { QStringLiteral("复制 ") + r.text(0, 0), r.text(0, 1), r.text(0, 2),
        r.number(0, QStringLiteral("a_zreoje")) };
}

QString Operators::paste(const OperatorCopy& c)
{
    Db& db = s_.db();
    Transaction tx(db);
    const QString sn = getNewSn(s_, QStringLiteral("qmv_admin"), QStringLiteral("a_sn"));
    // The disabled mark a_jyt is written 0: left empty, the pasted operator,
    // listed as enabled, would never be offered at login (the login list
    // takes the rows whose a_jyt is 0) until someone modified him.
    db.exec(QStringLiteral("insert into qmv_admin (a_sn,a_name,r_sn,a_pwd,a_zreoje,a_pos,a_jy,a_jyt) "
                           "values (?,?,?,?,?,0,0,0)"),
        { sn, c.namePrefix + sn, c.roleSn, c.pwd, c.zreoje });
    tx.commit();
    return sn;
}

bool PasswordChange::change(const QString& current, const QString& newPwd, const QString& repeated)
{
    if (newPwd.trimmed() != repeated.trimmed()) {
        prompt_.info(QStringLiteral("两次密码输入不一致，不能修改密码！"));
        return false;
    }
    Db& db = s_.db();
    // Found by the operator's code, not by the name he logged in with: after
    // he renamed himself in this run, a lookup by that name finds no row, so
    // a right password would be called wrong and nothing would be changed.
    const Rows r = db.rows(QStringLiteral("select id,a_pwd from qmv_admin where a_sn=?"), { s_.login.a_sn });
    if (r.empty() || !checkPassword(current, r.text(0, 1))) {
        prompt_.info(QStringLiteral("当前密码错误，不能修改密码！"));
        return false;
    }
    Transaction tx(db);
    db.exec(QStringLiteral("update qmv_admin set a_pwd=? where id=?"), { hashPassword(newPwd), r.raw(0, 0) });
    tx.commit();
    prompt_.info(QStringLiteral("密码修改成功！"));
    return true;
}

} // namespace kav
