#include "masterdata/goods/goods_class_tree.h"

#include "core/codes.h"
#include "core/prompt.h"
#include "core/session.h"

namespace kav {

namespace {

const QString kNodeColumns = QStringLiteral("select gc_key,gc_pid,gc_cid,gc_sn,gc_name from qmv_goodsclass ");

std::optional<GoodsClassTree::Node> firstNode(const Rows& r)
{
    if (r.empty())
        return std::nullopt;
    GoodsClassTree::Node n;
    n.key = int(r.integer(0, QStringLiteral("gc_key")));
    n.pid = int(r.integer(0, QStringLiteral("gc_pid")));
    n.cid = int(r.integer(0, QStringLiteral("gc_cid")));
    n.sn = r.text(0, QStringLiteral("gc_sn"));
    n.name = r.text(0, QStringLiteral("gc_name"));
    return n;
}

// Keys of the node and all nodes below it by parent links.
// The starting key is cast: an untyped parameter would make the column a
// text on a server, and the join with the numeric parent links fails there.
const QString kSubtree = QStringLiteral(
    "with recursive sub(k) as (select cast(? as bigint) union select c.gc_key from qmv_goodsclass c join sub on c.gc_pid=sub.k) ");

} // namespace

GoodsClassTree::GoodsClassTree(Session& session, Prompt& prompt)
    : session_(session)
    , prompt_(prompt)
{ }

Rows GoodsClassTree::load()
{
    return session_.db().rows(QStringLiteral("select * from qmv_goodsclass order by gc_key"));
}

std::optional<GoodsClassTree::Node> GoodsClassTree::node(int key)
{
    return firstNode(session_.db().rows(kNodeColumns + QStringLiteral("where gc_key=? order by id limit 1"), { key }));
}

std::optional<GoodsClassTree::Node> GoodsClassTree::nodeByCode(const QString& sn)
{
    return firstNode(
        session_.db().rows(kNodeColumns + QStringLiteral("where gc_sn=? order by gc_key limit 1"), { sn }));
}

int GoodsClassTree::level(int key)
{
    int depth = 0;
    auto n = node(key);
    // A parent link loop (damaged data) must not hang the tree.
    while (n && !n->isRoot() && depth < 64) {
        ++depth;
        n = node(n->pid);
    }
    return depth;
}

std::optional<int> GoodsClassTree::createClass(int parentKey)
{
    const auto parent = node(parentKey);
    if (!parent)
        return std::nullopt;
    if (parent->sn.size() >= kMaxCodeLength) {
        prompt_.info(QStringLiteral("该类别层数已到底层，不能添加下级类别！"));
        return std::nullopt;
    }
    Db& db = session_.db();
    Transaction tx(db);
    const QString maxKey = db.value(QStringLiteral("select max(gc_key) from qmv_goodsclass"));
    int key = maxKey.isEmpty() ? 0 : maxKey.toInt() + 1;
    // The tree never keeps a key that is a multiple of 10 above 10: such a
    // node is made, dropped and made again with the next key.
    if (key > 10 && key % 10 == 0)
        ++key;
    db.exec(QStringLiteral("insert into qmv_goodsclass (gc_name,gc_key,gc_pid) values (?,?,?)"),
        { QStringLiteral("新类别"), key, parentKey });
    saveNewGcValue(session_, key);
    tx.commit();
    return key;
}

void GoodsClassTree::rename(int key, const QString& name)
{
    Transaction tx(session_.db());
    saveGcName(session_, key, name);
    tx.commit();
}

bool GoodsClassTree::deleteClass(int key)
{
    const auto n = node(key);
    if (!n)
        return false;
    if (n->isRoot() || n->sn == QLatin1String("1000")) {
        prompt_.info(QStringLiteral("该类别是系统内置类别，不能删除！"));
        return false;
    }
    Db& db = session_.db();
    // Goods under the code, and also goods of a category that was hung below
    // this one by a move (it keeps its own code): deleting the node would
    // leave those goods without a category, and the list would never show
    // them again.
    const bool hasGoods = !db.rows(QStringLiteral("select g_sn from qmv_goods where gc_sn like ? escape '\\' limit 1"),
                                 { codes_detail::likePrefix(n->sn) })
                               .empty()
        || !db.rows(kSubtree
                      + QStringLiteral("select g_sn from qmv_goods where gc_sn in "
                                       "(select gc_sn from qmv_goodsclass where gc_key in (select k from sub)) "
                                       "limit 1"),
                  { key })
                .empty();
    if (hasGoods) {
        prompt_.info(QStringLiteral("该类别下有商品信息，不能删除！"));
        return false;
    }
    if (!prompt_.ask(QStringLiteral("您确定要删除当前类别吗?")))
        return false;
    Transaction tx(db);
    db.exec(kSubtree + QStringLiteral("delete from qmv_goodsclass where gc_key in (select k from sub)"), { key });
    tx.commit();
    return true;
}

bool GoodsClassTree::setParent(int key, int parentKey)
{
    Transaction tx(session_.db());
    session_.db().exec(QStringLiteral("update qmv_goodsclass set gc_pid=? where gc_key=?"), { parentKey, key });
    tx.commit();
    return true;
}

bool GoodsClassTree::moveUp(int key)
{
    const auto n = node(key);
    if (!n || n->isRoot())
        return false;
    const auto parent = node(n->pid);
    if (!parent || parent->isRoot())
        return false;
    return setParent(key, parent->pid);
}

bool GoodsClassTree::moveDown(int key)
{
    const auto n = node(key);
    if (!n || n->isRoot())
        return false;
    Db& db = session_.db();
    QString sibling = db.value(
        QStringLiteral("select gc_key from qmv_goodsclass where gc_pid=? and gc_key>? order by gc_key limit 1"),
        { n->pid, key });
    if (sibling.isEmpty())
        sibling = db.value(QStringLiteral("select gc_key from qmv_goodsclass where gc_pid=? and gc_key<? "
                                          "order by gc_key desc limit 1"),
            { n->pid, key });
    if (sibling.isEmpty())
        return false;
    return setParent(key, sibling.toInt());
}

bool GoodsClassTree::canDrop(int key, int targetKey)
{
    const auto n = node(key);
    if (!n || n->isRoot() || !node(targetKey))
        return false;
    return level(targetKey) < level(key);
}

bool GoodsClassTree::drop(int key, int targetKey)
{
    if (!canDrop(key, targetKey))
        return false;
    return setParent(key, targetKey);
}

QString GoodsClassTree::searchName(const QString& text)
{
    // The first match as the table holds the categories, whatever their
    // place in the tree.
    const QString like = codes_detail::likePrefix(text);
    return session_.db().value(QStringLiteral("select gc_name from qmv_goodsclass where (gc_jm like ? escape '\\' or "
                                              "gc_name like ? escape '\\') and gc_pid<>0 order by id limit 1"),
        { like, like });
}

} // namespace kav
