#include "masterdata/goods/barcode_labels.h"

#include "core/prompt.h"
#include "core/session.h"
#include "core/text_clean.h"

namespace kav {

namespace {

// One barcode a label: the queue in its order, each goods' barcode repeated
// by its number.
const QString kBarcodes = QStringLiteral("with recursive n(i) as (select 1 union all select i+1 from n "
                                         "where i<(select max(cast(round(tm_sl) as integer)) from qmv_tm)) "
                                         "select g.g_sptm from qmv_tm a join qmv_goods g on g.g_sn=a.g_sn "
                                         "join n on n.i<=cast(round(a.tm_sl) as integer) order by a.id,n.i");

// The labels follow the barcodes: every goods that carries a queued barcode
// gets a label of it. An empty barcode would join every goods that has none;
// it prints nothing rather than labels of goods nobody queued.
const QString kLabels = QStringLiteral("select a.tm_code,b.* from qmv_txm a join qmv_goods b on a.tm_code=b.g_sptm "
                                       "where a.tm_code<>'' order by a.id,b.id");

} // namespace

BarcodeLabels::BarcodeLabels(Session& session, Prompt& prompt)
    : session_(session)
    , prompt_(prompt)
{ }

QString BarcodeLabels::queueSql()
{
    return QStringLiteral("select a.*,b.g_name,b.g_sptm,b.g_sj from qmv_tm a,qmv_goods b where a.g_sn=b.g_sn "
                          "order by a.id");
}

QString BarcodeLabels::goodsSql()
{
    return QStringLiteral("select g_sn,g_name,g_jm,g_sptm,g_sj from qmv_goods where g_sn<>'00000000' and g_jy=0 "
                          "and g_sptm<>'' order by g_sn");
}

FilterGroup BarcodeLabels::goodsSearch(const QString& key)
{
    return FilterGroup::search(
        { QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("g_sn"), QStringLiteral("g_sptm") },
        key.trimmed());
}

void BarcodeLabels::raise(const QString& goods, int count)
{
    Db& db = session_.db();
    db.exec(QStringLiteral("update qmv_tm set tm_sl=tm_sl+? where g_sn=?"), { count, goods });
    if (db.changes() == 0)
        db.exec(QStringLiteral("insert into qmv_tm (g_sn,tm_sl) values (?,?)"), { goods, count });
}

std::optional<int> BarcodeLabels::count(const QString& countText)
{
    // An emptied quantity box is no number of labels: written as it stands
    // the statement has no number and fails, and stored as 0 the goods would
    // join the queue to print nothing. It is refused before anything is
    // written.
    bool ok = false;
    const int n = countText.trimmed().toInt(&ok);
    if (!ok) {
        prompt_.info(kCountRequired);
        return std::nullopt;
    }
    return n;
}

bool BarcodeLabels::addByCode(const QString& codeText, const QString& countText)
{
    const QString typed = codeText.trimmed();
    if (typed.isEmpty()) {
        prompt_.info(QStringLiteral("请输入商品编号！"));
        return false;
    }
    Db& db = session_.db();
    // The code as typed first: goods codes are stored uncleaned, so one with a
    // "-" or "/" would never be found by its cleaned form alone.
    const QString code = db.value(QStringLiteral("select g_sn from qmv_goods where g_sn=? or g_sn=? "
                                                 "order by g_sn<>?,id limit 1"),
        { typed, toSafeText(typed), typed });
    if (code.isEmpty()) {
        prompt_.info(QStringLiteral("系统中没有所查询的商品，请核对后输入！"));
        return false;
    }
    const std::optional<int> n = count(countText);
    if (!n)
        return false;
    const bool queued = !db.value(QStringLiteral("select id from qmv_tm where g_sn=? limit 1"), { code }).isEmpty();
    if (queued && !prompt_.ask(QStringLiteral("商品编号已经存在，是否累加条码数量？")))
        return false;
    Transaction tx(db);
    raise(code, *n);
    tx.commit();
    return true;
}

bool BarcodeLabels::addGoods(const QStringList& codes, const QString& countText)
{
    const std::optional<int> n = count(countText);
    if (!n)
        return false;
    Transaction tx(session_.db());
    for (const QString& code : codes)
        raise(code, *n);
    tx.commit();
    return true;
}

const QStringList& BarcodeLabels::queueColumns()
{
    static const QStringList cols { QStringLiteral("g_sn"), QStringLiteral("tm_sl") };
    return cols;
}

ShownRow BarcodeLabels::queueRow(Db& db, qint64 queueId)
{
    return readShown(db, QStringLiteral("qmv_tm"), queueId, queueColumns());
}

bool BarcodeLabels::setCount(qint64 queueId, int count)
{
    return setCount(queueRow(session_.db(), queueId), count);
}

bool BarcodeLabels::setCount(const ShownRow& row, int count)
{
    if (count < 0) {
        prompt_.info(QStringLiteral("数量不能小于0！"));
        return false;
    }
    Db& db = session_.db();
    Transaction tx(db);
    // The row the dialog showed: written by its id alone, a row another PC
    // removed meanwhile (or removed and queued again under a new id) took
    // the number nowhere while the dialog closed as saved, and a number
    // another PC set meanwhile was overwritten unseen.
    if (!mayWrite(db, row, { { QStringLiteral("tm_sl"), count } }, &prompt_, { QStringLiteral("g_sn") }))
        return false;
    updateChanged(db, row, { { QStringLiteral("tm_sl"), count } });
    tx.commit();
    return true;
}

bool BarcodeLabels::remove(const QString& goods)
{
    Db& db = session_.db();
    return remove(readShownWhere(db, QStringLiteral("qmv_tm"), QStringLiteral("g_sn"), goods, queueColumns()));
}

bool BarcodeLabels::remove(const ShownRow& row)
{
    if (!prompt_.ask(QStringLiteral("您确定要删除选中的商品条码吗？")))
        return false;
    Db& db = session_.db();
    Transaction tx(db);
    // The row the list showed, whatever its number now: deleted by the goods
    // code alone, the goods another PC queued anew meanwhile left the queue
    // unseen.
    if (!rowStillShown(db, onlyColumns(row, { QStringLiteral("g_sn") }), &prompt_))
        return false;
    db.exec(QStringLiteral("delete from qmv_tm where id=?"), { row.key });
    tx.commit();
    return true;
}

Rows BarcodeLabels::prepareLabels()
{
    Db& db = session_.db();
    Transaction tx(db);
    db.exec(QStringLiteral("delete from qmv_txm"));
    db.exec(QStringLiteral("insert into qmv_txm (tm_code) %1").arg(kBarcodes));
    Rows labels = db.rows(kLabels);
    tx.commit();
    return labels;
}

} // namespace kav
