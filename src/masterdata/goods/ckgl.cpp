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

namespace {

// What the modify dialog shows of a warehouse and writes back; the short
// code follows the name at every save.
const QStringList kShownColumns { QStringLiteral("ck_name"), QStringLiteral("ck_fzr"), QStringLiteral("ck_aname"),
    QStringLiteral("ck_asn"), QStringLiteral("ck_tele"), QStringLiteral("ck_address"), QStringLiteral("ck_note"),
    QStringLiteral("ck_default"), QStringLiteral("ck_pos") };

} // namespace

const QStringList& Ckgl::listColumns()
{
    static const QStringList cols { QStringLiteral("ck_sn"), QStringLiteral("ck_name") };
    return cols;
}

bool Ckgl::load(const QString& code, Fields& f)
{
    const Rows r = session_.db().rows(QStringLiteral("select * from qmv_ckxx where ck_sn=? order by id"), { code });
    shown_ = shownOf(r, 0, QStringLiteral("qmv_ckxx"), kShownColumns);
    shownCode_ = code;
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
    if (!code.isEmpty()) {
        // Saved without the dialog having read it: the warehouse as it
        // stands now.
        if (code != shownCode_) {
            Fields now;
            load(code, now);
        }
        return modify(f, aname, asn);
    }
    Transaction tx(db);
    if (f.isDefault)
        db.exec(QStringLiteral("update qmv_ckxx set ck_default=0"));
    if (f.isPos)
        db.exec(QStringLiteral("update qmv_ckxx set ck_pos=0"));
    db.exec(QStringLiteral("insert into qmv_ckxx (ck_sn,ck_name,ck_fzr,ck_aname,ck_asn,ck_tele,ck_address,ck_note,"
                           "ck_default,ck_pos,ck_jm) values (?,?,?,?,?,?,?,?,?,?,?)"),
        { getNewSn(session_, QStringLiteral("qmv_ckxx"), QStringLiteral("ck_sn")), name, f.fzr.trimmed(), aname, asn,
            f.tele.trimmed(), f.address.trimmed(), f.note.trimmed(), f.isDefault ? 1 : 0, f.isPos ? 1 : 0,
            getJm(name) });
    tx.commit();
    return true;
}

bool Ckgl::modify(const Fields& f, const QString& aname, const QString& asn)
{
    Db& db = session_.db();
    const QString name = f.name.trimmed();
    ColumnValues values { { QStringLiteral("ck_name"), name }, { QStringLiteral("ck_fzr"), f.fzr.trimmed() },
        { QStringLiteral("ck_aname"), aname }, { QStringLiteral("ck_asn"), asn },
        { QStringLiteral("ck_tele"), f.tele.trimmed() }, { QStringLiteral("ck_address"), f.address.trimmed() },
        { QStringLiteral("ck_note"), f.note.trimmed() }, { QStringLiteral("ck_default"), f.isDefault ? 1 : 0 },
        { QStringLiteral("ck_pos"), f.isPos ? 1 : 0 } };
    const QStringList mine = columnsChangedBy(shown_, values);
    Transaction tx(db);
    // The warehouse the dialog read, as read in what this operator changes:
    // gone (or another under its code), or changed there by another PC, the
    // save stops; what another PC changed and this operator left stays.
    if (!mayWrite(db, shown_, values, &prompt_)) {
        reread_ = true;
        return false;
    }
    // A flag ticked here takes it from the others; one left as shown does
    // not take back what another PC gave another warehouse meanwhile.
    if (f.isDefault && mine.contains(QStringLiteral("ck_default")))
        db.exec(QStringLiteral("update qmv_ckxx set ck_default=0 where id<>?"), { shown_.key });
    if (f.isPos && mine.contains(QStringLiteral("ck_pos")))
        db.exec(QStringLiteral("update qmv_ckxx set ck_pos=0 where id<>?"), { shown_.key });
    values.push_back({ QStringLiteral("ck_jm"), getJm(name) });
    updateChanged(db, shown_, values);
    // The ledgers keep the warehouse's name as text, cleaned as a name
    // (documents refer to the warehouse by its code); they follow only this
    // operator's rename, from the name shown.
    const QString oldName = shown_.value(QStringLiteral("ck_name"));
    const QString ledgerName = toSafeName(name);
    if (mine.contains(QStringLiteral("ck_name")) && ledgerName != oldName) {
        db.exec(QStringLiteral("update qmv_goodslist set ck_name=? where ck_name=?"), { ledgerName, oldName });
        db.exec(QStringLiteral("update qmv_xjyh set ck_name=? where ck_name=?"), { ledgerName, oldName });
    }
    tx.commit();
    // The warehouse as it now stands is what a further save writes over.
    shown_ = readShown(db, QStringLiteral("qmv_ckxx"), shown_.key, kShownColumns);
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
    const Rows r = session_.db().rows(QStringLiteral("select * from qmv_ckxx where ck_sn=? order by id"), { code });
    ShownRow w = shownOf(r, 0, QStringLiteral("qmv_ckxx"), listColumns());
    if (w.isNull()) // no such warehouse: the checks speak for the code
        w.values = QStringList { code, QString() };
    return remove(w);
}

bool Ckgl::remove(const ShownRow& warehouse)
{
    const QString code = warehouse.value(QStringLiteral("ck_sn"));
    const QString inUseText = QStringLiteral("该仓库中有商品，或已发生过业务，不能删除！");
    if (inUse(code)) {
        prompt_.info(inUseText);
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
    // While the question was open another PC may have deleted the warehouse
    // (and made a new one under its code), or used it.
    const ShownRow same = onlyColumns(warehouse, { QStringLiteral("ck_sn") });
    if (!rowStillShown(db, same, &prompt_))
        return false;
    if (inUse(code)) {
        prompt_.info(inUseText);
        return false;
    }
    db.exec(QStringLiteral("delete from qmv_ckxx where id=?"), { warehouse.key });
    tx.commit();
    return true;
}

} // namespace kav
