#include "masterdata/staff/staff_editor.h"

#include "core/codes.h"
#include "core/pinyin.h"
#include "core/prompt.h"
#include "core/session.h"
#include "core/text_clean.h"

#include <QStringList>

#include <cmath>

namespace kav {

namespace {

const QString kBuiltInStaff = QStringLiteral("100001");

// A typed text as stored: trimmed, cleaned, within its column's edit limit.
QString stored(const QString& text, int limit)
{
    return toSafeName(text.trimmed()).left(limit);
}

} // namespace

QString StaffEditor::methodCaption(int method)
{
    return method == 1 ? QStringLiteral("按毛利提成") : QStringLiteral("按销售额提成");
}

ComboList StaffEditor::warehouses() const
{
    const QString all = QStringLiteral("所有仓库");
    if (s_.settings.warehouseBinding() && !s_.isAdminRole()) {
        ComboList out
            = setComListWhere(s_, QStringLiteral("qmv_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"),
                QStringLiteral("id"), QStringLiteral("where instr(ck_asn, ?) > 0"), {}, { s_.login.a_sn });
        out.push_back({ all, kExtraItemCode });
        return out;
    }
    return setComList(
        s_, QStringLiteral("qmv_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"), QStringLiteral("id"), all);
}

bool StaffEditor::warehouseScopeShown() const
{
    return s_.settings.cs_shtc();
}

namespace {

// What the dialog shows of a member and writes back; the short code and the
// method's caption follow the name and the method at every save.
const QStringList kShownColumns { QStringLiteral("u_sn"), QStringLiteral("u_name"), QStringLiteral("u_duty"),
    QStringLiteral("u_tele"), QStringLiteral("u_address"), QStringLiteral("u_note"), QStringLiteral("u_tcfs"),
    QStringLiteral("u_zdlr"), QStringLiteral("u_tc"), QStringLiteral("u_cg"), QStringLiteral("u_xs"),
    QStringLiteral("u_kc"), QStringLiteral("u_jy"), QStringLiteral("ck_sn"), QStringLiteral("ck_name") };

} // namespace

bool StaffEditor::load(qint64 id, StaffFields& f, QString* code)
{
    const Rows r = s_.db().rows(QStringLiteral("select * from qmv_user where id=?"), { id });
    shown_ = shownOf(r, 0, QStringLiteral("qmv_user"), kShownColumns);
    if (r.empty())
        return false;
    auto t = [&](const char* c) { return r.text(0, QString::fromUtf8(c)); };
    auto flag = [&](const char* c) { return r.number(0, QString::fromUtf8(c)) != 0; };
    f.name = t("u_name");
    f.duty = t("u_duty");
    f.method = r.integer(0, QStringLiteral("u_tcfs")) == 1 ? 1 : 0;
    f.rate = r.number(0, QStringLiteral("u_tc"));
    f.threshold = std::round(r.number(0, QStringLiteral("u_zdlr")));
    f.tele = t("u_tele");
    f.address = t("u_address");
    f.note = t("u_note");
    f.purchase = flag("u_cg");
    f.sales = flag("u_xs");
    f.stock = flag("u_kc");
    f.disabled = flag("u_jy");
    f.ckSn = t("ck_sn");
    f.ckName = t("ck_name");
    if (code)
        *code = t("u_sn");
    return true;
}

bool StaffEditor::checkName(const QString& name, qint64 id) const
{
    if (name.isEmpty()) {
        prompt_.info(QStringLiteral("员工姓名必须填写！"));
        return false;
    }
    // Compared as stored. Compared as typed, a name the cleaning changes
    // ("张,三" is stored "张，三") would pass a second time, and two staff would
    // share one name: the ledgers and salesman lists that hold staff by name
    // could no longer tell them apart, and renaming one would rename both there.
    const QString dup = s_.db().value(
        QStringLiteral("select u_name from qmv_user where u_name=? and id<>?"), { stored(name, kNameLength), id });
    if (!dup.isEmpty()) {
        prompt_.info(QStringLiteral("员工姓名不能重复！"));
        return false;
    }
    return true;
}

QString StaffEditor::add(const StaffFields& f)
{
    const QString name = f.name.trimmed();
    if (!checkName(name, 0))
        return QString();
    Db& db = s_.db();
    Transaction tx(db);
    const QString code = getNewSn(s_, QStringLiteral("qmv_user"), QStringLiteral("u_sn"));
    db.exec(QStringLiteral("insert into qmv_user (u_sn,u_jm,u_name,u_duty,u_tele,u_address,u_note,u_tcfs,u_tctxt,"
                           "u_zdlr,u_tc,u_cg,u_xs,u_kc,u_jy,u_cgpl,u_xspl,ck_sn,ck_name) "
                           "values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,0,0,?,?)"),
        { code, toSafeName(getJm(name)), stored(name, kNameLength), stored(f.duty, kDutyLength),
            stored(f.tele, kTeleLength), stored(f.address, kAddressLength), stored(f.note, kNoteLength), f.method,
            methodCaption(f.method), f.method == 1 ? f.threshold : 0.0, f.rate, f.purchase, f.sales, f.stock,
            f.disabled, f.ckSn, f.ckName });
    tx.commit();
    return code;
}

bool StaffEditor::modify(qint64 id, const StaffFields& f)
{
    reread_ = false;
    const QString name = f.name.trimmed();
    if (!checkName(name, id))
        return false;
    Db& db = s_.db();
    // Saved without the dialog having read the member: as it stands now.
    if (shown_.isNull() || shown_.key.toLongLong() != id) {
        StaffFields now;
        load(id, now);
    }
    // The built-in member always keeps the scope it has.
    const bool builtIn = shown_.value(QStringLiteral("u_sn")) == kBuiltInStaff;
    const QString oldName = shown_.value(QStringLiteral("u_name"));
    const QString newName = stored(name, kNameLength);
    ColumnValues values { { QStringLiteral("u_name"), newName },
        { QStringLiteral("u_duty"), stored(f.duty, kDutyLength) },
        { QStringLiteral("u_tele"), stored(f.tele, kTeleLength) },
        { QStringLiteral("u_address"), stored(f.address, kAddressLength) },
        { QStringLiteral("u_note"), stored(f.note, kNoteLength) }, { QStringLiteral("u_tcfs"), f.method },
        { QStringLiteral("u_zdlr"), f.method == 1 ? f.threshold : 0.0 }, { QStringLiteral("u_tc"), f.rate },
        { QStringLiteral("u_cg"), f.purchase }, { QStringLiteral("u_xs"), f.sales },
        { QStringLiteral("u_kc"), f.stock }, { QStringLiteral("u_jy"), f.disabled } };
    if (!builtIn) {
        values.push_back({ QStringLiteral("ck_sn"), f.ckSn });
        values.push_back({ QStringLiteral("ck_name"), f.ckName });
    }
    const QStringList mine = columnsChangedBy(shown_, values);
    // One transaction: the name carried over statement by statement, a
    // failure part way would leave documents and operators naming a staff
    // member by a name he no longer has.
    Transaction tx(db);
    // The member the dialog read: gone (a new member under its code is
    // another), or changed by another PC in what this operator changes, the
    // save stops and says why.
    if (!mayWrite(db, shown_, values, &prompt_, { QStringLiteral("u_sn") })) {
        reread_ = true;
        return false;
    }
    // A name another PC gave a member meanwhile is not given twice.
    if (mine.contains(QStringLiteral("u_name")) && !checkName(name, id))
        return false;
    values.push_back({ QStringLiteral("u_jm"), toSafeName(getJm(name)) });
    values.push_back({ QStringLiteral("u_tctxt"), methodCaption(f.method) });
    updateChanged(db, shown_, values);
    if (mine.contains(QStringLiteral("u_name")) && newName != oldName)
        carryRename(oldName, newName);
    tx.commit();
    // The member as it now stands is what a further save writes over.
    shown_ = readShown(db, QStringLiteral("qmv_user"), id, kShownColumns);
    return true;
}

void StaffEditor::carryRename(const QString& oldName, const QString& newName)
{
    Db& db = s_.db();
    for (const char* table : { "qmv_goodslist", "qmv_xjyh", "qmv_zcmx" })
        db.exec(QStringLiteral("update %1 set u_name=? where u_name=?").arg(QString::fromUtf8(table)),
            { newName, oldName });
    // Salesman lists hold each name followed by ","; only the item equal to
    // the old name changes, not a longer name that contains it.
    const Rows customers = db.rows(
        QStringLiteral("select id,kh_uname from qmv_khxx where instr(kh_uname,?)>0"), { oldName + QLatin1Char(',') });
    for (int i = 0; i < customers.size(); ++i) {
        QStringList items = customers.text(i, 1).split(QLatin1Char(','));
        for (QString& item : items) {
            if (item == oldName)
                item = newName;
        }
        db.exec(QStringLiteral("update qmv_khxx set kh_uname=? where id=?"),
            { items.join(QLatin1Char(',')), customers.raw(i, 0) });
    }
}

} // namespace kav
