#include "masterdata/goods/ckgl.h"

#include "core/codes.h"
#include "core/pinyin.h"
#include "core/prompt.h"
#include "core/session.h"
#include "core/text_clean.h"

#include <QRegularExpression>

namespace kav {

namespace {

QString containsPattern(const QString& v)
{
    return QStringLiteral("%") + codes_detail::likePrefix(v);
}

QString cleaned(const QString& text)
{
    return toSafeText(text.trimmed());
}

} // namespace

Ckgl::Ckgl(Session& session, Prompt& prompt)
    : session_(session)
    , prompt_(prompt)
{ }

SqlQuery Ckgl::listQuery(const QString& text) const
{
    SqlQuery q { QStringLiteral("select * from qmv_ckxx where 1=1 "), {} };
    const QString t = cleaned(text);
    if (!t.isEmpty()) {
        q.sql += QStringLiteral(
            "and (ck_name like ? escape '\\' or ck_jm like ? escape '\\' or ck_fzr like ? escape '\\' "
            "or ck_tele like ? escape '\\' or ck_address like ? escape '\\')");
        for (int i = 0; i < 5; ++i)
            q.params.push_back(containsPattern(t));
    }
    q.sql += QStringLiteral(" order by id");
    return q;
}

SqlQuery Ckgl::searchQuery(const Search& s) const
{
    SqlQuery q { QStringLiteral("select * from qmv_ckxx where 1=1 "), {} };
    if (const QString v = cleaned(s.name); !v.isEmpty()) {
        q.sql += QStringLiteral(" and (ck_name like ? escape '\\' or ck_jm like ? escape '\\') ");
        q.params.push_back(containsPattern(v));
        q.params.push_back(containsPattern(v));
    }
    const std::pair<const char*, QString> more[]
        = { { "ck_fzr", s.fzr }, { "ck_tele", s.tele }, { "ck_address", s.address } };
    for (const auto& [col, value] : more) {
        if (const QString v = cleaned(value); !v.isEmpty()) {
            q.sql += QStringLiteral(" and %1 like ? escape '\\' ").arg(QString::fromUtf8(col));
            q.params.push_back(containsPattern(v));
        }
    }
    q.sql += QStringLiteral(" order by id desc");
    return q;
}

QList<Ckgl::Operator> Ckgl::operators()
{
    QList<Operator> out;
    const Rows r = session_.db().rows(QStringLiteral("select a_sn,a_name from qmv_admin order by r_sn,id"));
    for (int i = 0; i < r.size(); ++i)
        out.push_back({ r.text(i, 0), r.text(i, 1) });
    return out;
}

bool Ckgl::load(const QString& code, Fields& f)
{
    const Rows r = session_.db().rows(QStringLiteral("select * from qmv_ckxx where ck_sn=?"), { code });
    if (r.empty())
        return false;
    auto t = [&r](const char* c) { return r.text(0, QString::fromUtf8(c)); };
    f.name = t("ck_name");
    f.fzr = t("ck_fzr");
    f.tele = t("ck_tele");
    f.address = t("ck_address");
    f.note = t("ck_note");
    f.isDefault = t("ck_default") == QLatin1String("True");
    f.isPos = t("ck_pos") == QLatin1String("True");
    f.operatorNames = tickedNames(t("ck_aname"), operators());
    return true;
}

QStringList Ckgl::tickedNames(const QString& storedNames, const QList<Operator>& tree)
{
    const QStringList items = storedNames.split(QLatin1Char(','), Qt::SkipEmptyParts);
    QStringList ticked;
    int next = 0;
    for (const Operator& o : tree) {
        if (next < items.size() && o.name == items.at(next)) {
            ticked << o.name;
            ++next;
        }
    }
    return ticked;
}

bool Ckgl::save(const QString& code, const Fields& f)
{
    const QString name = f.name.trimmed();
    if (name.isEmpty()) {
        prompt_.info(QStringLiteral("仓库名称必须填写！"));
        return false;
    }
    if (f.operatorNames.isEmpty()) {
        prompt_.info(QStringLiteral("必须选择操作员！"));
        return false;
    }
    Db& db = session_.db();
    QString aname;
    QString asn;
    for (const QString& n : f.operatorNames) {
        aname += n + QLatin1Char(',');
        asn += db.value(QStringLiteral("select a_sn from qmv_admin where a_name=? order by id limit 1"), { n })
            + QLatin1Char(',');
    }
    // The lists are nvarchar(200)/varchar(200): more operators than fit
    // would be cut in the middle of a name and match a wrong operator.
    if (aname.size() > 200 || asn.size() > 200) {
        prompt_.info(QStringLiteral("选择的操作员太多，请减少操作员！"));
        return false;
    }
    Transaction tx(db);
    if (f.isDefault)
        db.exec(QStringLiteral("update qmv_ckxx set ck_default=0"));
    if (f.isPos)
        db.exec(QStringLiteral("update qmv_ckxx set ck_pos=0"));
    const Params values { name, f.fzr.trimmed(), aname, asn, f.tele.trimmed(), f.address.trimmed(), f.note.trimmed(),
        f.isDefault ? 1 : 0, f.isPos ? 1 : 0, getJm(name) };
    if (code.isEmpty()) {
        Params p { getNewSn(session_, QStringLiteral("qmv_ckxx"), QStringLiteral("ck_sn")) };
        p.insert(p.end(), values.begin(), values.end());
        db.exec(QStringLiteral("insert into qmv_ckxx (ck_sn,ck_name,ck_fzr,ck_aname,ck_asn,ck_tele,ck_address,ck_note,"
                               "ck_default,ck_pos,ck_jm) values (?,?,?,?,?,?,?,?,?,?,?)"),
            p);
    } else {
        const QString oldName = db.value(QStringLiteral("select ck_name from qmv_ckxx where ck_sn=?"), { code });
        Params p = values;
        p.push_back(code);
        db.exec(QStringLiteral("update qmv_ckxx set ck_name=?,ck_fzr=?,ck_aname=?,ck_asn=?,ck_tele=?,ck_address=?,"
                               "ck_note=?,ck_default=?,ck_pos=?,ck_jm=? where ck_sn=?"),
            p);
        // The ledgers keep the warehouse's name as text, cleaned as a name
        // (documents refer to the warehouse by its code).
        const QString ledgerName = toSafeName(name);
        if (ledgerName != oldName) {
            db.exec(QStringLiteral("update qmv_goodslist set ck_name=? where ck_name=?"), { ledgerName, oldName });
            db.exec(QStringLiteral("update qmv_xjyh set ck_name=? where ck_name=?"), { ledgerName, oldName });
        }
    }
    tx.commit();
    return true;
}

// A check on the stock ledger alone is not enough. A warehouse named
// by a pending document, or holding stock without a ledger row, would then
// be deleted under that document or stock: approving the document would post
// into a warehouse that no longer exists, and the stock would be lost. Those
// refuse as well.
bool Ckgl::inUse(const QString& code)
{
    Db& db = session_.db();
    if (!db.value(QStringLiteral("select id from qmv_goodslist where ck_sn=? limit 1"), { code }).isEmpty())
        return true;
    if (!db.value(QStringLiteral("select id from qmv_kcsp where ck_sn=? and (kc_sl<>0 or kc_zsl<>0) limit 1"), { code })
             .isEmpty())
        return true;
    // Every document, pending or approved, that names the warehouse (one
    // column, or the two of a transfer).
    const QStringList tables = db.tableNames().filter(QRegularExpression(QStringLiteral("^qmv_")));
    for (const QString& t : tables) {
        if (t.endsWith(QLatin1String("tmp")) || t.endsWith(QLatin1String("temp"))
            || t == QLatin1String("qmv_goodslist"))
            continue;
        const QStringList cols = db.columnNames(t);
        if (!cols.contains(QStringLiteral("gl_djh"), Qt::CaseInsensitive))
            continue;
        for (const char* c : { "ck_sn", "ck_out", "ck_in" }) {
            if (!cols.contains(QString::fromUtf8(c), Qt::CaseInsensitive))
                continue;
            if (!db.rows(QStringLiteral("select id from %1 where %2=? limit 1").arg(t, QString::fromUtf8(c)), { code })
                     .empty())
                return true;
        }
    }
    return false;
}

bool Ckgl::remove(const QString& code)
{
    if (inUse(code)) {
        prompt_.info(QStringLiteral("该仓库中有商品，或已发生过业务，不能删除！"));
        return false;
    }
    if (code == QString::fromUtf8(kBuiltin)) {
        prompt_.info(QStringLiteral("该仓库为系统内置仓库，不能删除！"));
        return false;
    }
    if (!prompt_.ask(QStringLiteral("您确定要删除该仓库信息吗！")))
        return false;
    Db& db = session_.db();
    Transaction tx(db);
    db.exec(QStringLiteral("delete from qmv_ckxx where ck_sn=?"), { code });
    tx.commit();
    return true;
}

} // namespace kav
