#include "masterdata/goods/goods_usage.h"

#include "core/session.h"
#include "core/shared_routines.h"
#include "masterdata/goods/goods_photos.h"

#include <QRegularExpression>

namespace kav {

namespace {

bool isScratchTable(const QString& t)
{
    return t.endsWith(QLatin1String("tmp")) || t.endsWith(QLatin1String("temp"));
}

} // namespace

QString GoodsUse::message() const
{
    switch (kind) {
    case Kind::None:
        return {};
    case Kind::Builtin:
        return QStringLiteral("该商品为系统内置商品，不能删除！");
    case Kind::Document:
        return QStringLiteral("该商品已发生过业务，单据号：") + djh + QStringLiteral(" 不能删除！");
    case Kind::Bom:
        return QStringLiteral("该商品已用于产品配料，不能删除！");
    }
    return {};
}

QString GoodsUse::batchLine(const QString& code, const QString& name) const
{
    const QString head
        = QStringLiteral("商品编号：") + code + QStringLiteral(" 商品名称：") + name + QStringLiteral("  ");
    switch (kind) {
    case Kind::None:
        return {};
    case Kind::Builtin:
        return head + QStringLiteral("为系统内置商品，不能删除！");
    case Kind::Document:
        return head + QStringLiteral("已发生过业务，单据号：") + djh + QStringLiteral(" 不能删除！");
    case Kind::Bom:
        return head + QStringLiteral("已用于产品配料，不能删除！");
    }
    return {};
}

GoodsUsage::GoodsUsage(Session& session)
    : session_(session)
{ }

QStringList GoodsUsage::documentTables()
{
    if (!tables_.isEmpty())
        return tables_;
    Db& db = session_.db();
    // Receipts and sales first, so the number shown is the one the operator
    // most likely looks for; then every other kind. Looking at receipt and
    // sales lines only would delete a goods item that a pending return,
    // order or stock document still holds: its lines would name a goods
    // item that no longer exists, and approving the document would post
    // stock for it. A goods item in a bill of materials is kept for the
    // same reason (find below).
    QStringList first { QStringLiteral("qmv_jhsp"), QStringLiteral("qmv_lsxssp") };
    const QStringList names = db.tableNames().filter(QRegularExpression(QStringLiteral("^qmv_")));
    QStringList rest;
    for (const QString& t : names) {
        if (t == QLatin1String("qmv_goodslist") || isScratchTable(t) || first.contains(t))
            continue;
        const QStringList cols = db.columnNames(t);
        auto has = [&cols](const char* c) { return cols.contains(QString::fromUtf8(c), Qt::CaseInsensitive); };
        if (has("g_sn") && has("gl_djh"))
            rest << t;
    }
    for (const QString& t : first)
        if (db.tableExists(t))
            tables_ << t;
    tables_ << rest;
    return tables_;
}

GoodsUse GoodsUsage::find(const QString& code)
{
    GoodsUse use;
    if (code == kYhspSn) {
        use.kind = GoodsUse::Kind::Builtin;
        return use;
    }
    Db& db = session_.db();
    for (const QString& t : documentTables()) {
        const Rows r
            = db.rows(QStringLiteral("select gl_djh from %1 where g_sn=? order by id limit 1").arg(t), { code });
        if (!r.empty()) {
            use.kind = GoodsUse::Kind::Document;
            use.djh = r.text(0, 0);
            return use;
        }
    }
    const Rows ledger
        = db.rows(QStringLiteral("select gl_djh from qmv_goodslist where gl_flag<>'qc' and g_sn=? order by id limit 1"),
            { code });
    if (!ledger.empty()) {
        use.kind = GoodsUse::Kind::Document;
        use.djh = ledger.text(0, 0);
        return use;
    }
    if (db.tableExists(QStringLiteral("qmv_plxx"))
        && !db.rows(QStringLiteral("select id from qmv_plxx where g_sn=? or pl_gsn=? limit 1"), { code, code })
                .empty()) {
        use.kind = GoodsUse::Kind::Bom;
        return use;
    }
    return use;
}

void GoodsUsage::deleteGoods(const QString& code)
{
    Db& db = session_.db();
    {
        Transaction tx(db);
        db.exec(QStringLiteral("delete from qmv_goods where g_sn=?"), { code });
        db.exec(QStringLiteral("delete from qmv_goodstm where g_sn=?"), { code });
        db.exec(QStringLiteral("delete from qmv_goodsdw where g_sn=?"), { code });
        db.exec(QStringLiteral("delete from qmv_goodslist where g_sn=? and gl_flag='qc'"), { code });
        db.exec(QStringLiteral("delete from qmv_kcsp where g_sn=?"), { code });
        tx.commit();
    }
    GoodsPhotos(session_).removePhoto(code);
}

} // namespace kav
