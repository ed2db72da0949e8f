#include "masterdata/goods/goods_class_tree.h"

#include "core/codes.h"
#include "core/prompt.h"
#include "core/session.h"

namespace kav {

namespace {

const QString kNodeColumns = QStringLiteral("select id,gc_key,gc_pid,gc_cid,gc_sn,gc_name from qmv_goodsclass ");
const QString kTable = QStringLiteral("qmv_goodsclass");

std::optional<GoodsClassTree::Node> firstNode(const Rows& r)
{
    if (r.empty())
        return std::nullopt;
    GoodsClassTree::Node n;
    n.id = r.integer(0, QStringLiteral("id"));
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

const QStringList& GoodsClassTree::nodeColumns()
{
    static const QStringList cols { QStringLiteral("gc_key"), QStringLiteral("gc_pid"), QStringLiteral("gc_sn"),
        QStringLiteral("gc_name") };
    return cols;
}

ShownRow GoodsClassTree::shownNode(int key)
{
    const auto n = node(key);
    return readShown(session_.db(), kTable, n ? QVariant(n->id) : QVariant(), nodeColumns());
}

bool GoodsClassTree::nodeStillShown(const ShownRow& node)
{
    // The name alone may have changed: a command on the node's place in the
    // tree does not depend on it.
    return rowStillShown(session_.db(),
        onlyColumns(node, { QStringLiteral("gc_key"), QStringLiteral("gc_pid"), QStringLiteral("gc_sn") }), &prompt_);
}

std::optional<int> GoodsClassTree::createClass(const ShownRow& parent)
{
    if (parent.isNull())
        return std::nullopt;
    if (parent.value(QStringLiteral("gc_sn")).size() >= kMaxCodeLength) {
        prompt_.info(QStringLiteral("该类别层数已到底层，不能添加下级类别！"));
        return std::nullopt;
    }
    Db& db = session_.db();
    Transaction tx(db);
    // The child's code is made from its parent's: a parent deleted or moved
    // meanwhile would leave a node hanging from nothing, or coded for
    // another place.
    if (!nodeStillShown(parent))
        return std::nullopt;
    const int parentKey = keyOf(parent);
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

bool GoodsClassTree::rename(const ShownRow& node, const QString& name)
{
    Db& db = session_.db();
    Transaction tx(db);
    // Only the operator's own rename writes, and only over the name shown:
    // another operator's rename meanwhile is not undone.
    if (!mayWrite(db, node, { { QStringLiteral("gc_name"), name } }, &prompt_, { QStringLiteral("gc_key") }))
        return false;
    if (sameAsShown(name, node.value(QStringLiteral("gc_name"))))
        return true;
    saveGcName(session_, keyOf(node), name);
    tx.commit();
    return true;
}

bool GoodsClassTree::hasGoods(int key, const QString& sn)
{
    Db& db = session_.db();
    // Goods under the code, and also goods of a category that was hung below
    // this one by a move (it keeps its own code): deleting the node would
    // leave those goods without a category, and the list would never show
    // them again.
    return !db.rows(QStringLiteral("select g_sn from qmv_goods where gc_sn like ? escape '\\' limit 1"),
                  { codes_detail::likePrefix(sn) })
                .empty()
        || !db.rows(kSubtree
                      + QStringLiteral("select g_sn from qmv_goods where gc_sn in "
                                       "(select gc_sn from qmv_goodsclass where gc_key in (select k from sub)) "
                                       "limit 1"),
                  { key })
                .empty();
}

bool GoodsClassTree::deleteClass(const ShownRow& node)
{
    if (node.isNull())
        return false;
    const int key = keyOf(node);
    const QString sn = node.value(QStringLiteral("gc_sn"));
    if (node.value(QStringLiteral("gc_pid")) == QLatin1String("0") || sn == QLatin1String("1000")) {
        prompt_.info(QStringLiteral("该类别是系统内置类别，不能删除！"));
        return false;
    }
    const QString inUse = QStringLiteral("该类别下有商品信息，不能删除！");
    if (hasGoods(key, sn)) {
        prompt_.info(inUse);
        return false;
    }
    if (!prompt_.ask(QStringLiteral("您确定要删除当前类别吗?")))
        return false;
    Db& db = session_.db();
    Transaction tx(db);
    // While the question was open another PC may have moved the node, or
    // put goods into it or below it: looked at again before anything goes.
    if (!nodeStillShown(node))
        return false;
    if (hasGoods(key, sn)) {
        prompt_.info(inUse);
        return false;
    }
    db.exec(kSubtree + QStringLiteral("delete from qmv_goodsclass where gc_key in (select k from sub)"), { key });
    tx.commit();
    return true;
}

bool GoodsClassTree::setParent(const ShownRow& node, int parentKey)
{
    Db& db = session_.db();
    db.exec(QStringLiteral("update qmv_goodsclass set gc_pid=? where id=?"), { parentKey, node.key });
    return true;
}

bool GoodsClassTree::moveUp(const ShownRow& shown)
{
    if (shown.isNull() || shown.value(QStringLiteral("gc_pid")) == QLatin1String("0"))
        return false;
    Transaction tx(session_.db());
    if (!nodeStillShown(shown))
        return false;
    const auto parent = node(shown.value(QStringLiteral("gc_pid")).toInt());
    if (!parent || parent->isRoot())
        return false;
    setParent(shown, parent->pid);
    tx.commit();
    return true;
}

bool GoodsClassTree::moveDown(const ShownRow& shown)
{
    if (shown.isNull() || shown.value(QStringLiteral("gc_pid")) == QLatin1String("0"))
        return false;
    Db& db = session_.db();
    Transaction tx(db);
    if (!nodeStillShown(shown))
        return false;
    const int key = keyOf(shown);
    const int pid = shown.value(QStringLiteral("gc_pid")).toInt();
    QString sibling = db.value(
        QStringLiteral("select gc_key from qmv_goodsclass where gc_pid=? and gc_key>? order by gc_key limit 1"),
        { pid, key });
    if (sibling.isEmpty())
        sibling = db.value(QStringLiteral("select gc_key from qmv_goodsclass where gc_pid=? and gc_key<? "
                                          "order by gc_key desc limit 1"),
            { pid, key });
    if (sibling.isEmpty())
        return false;
    setParent(shown, sibling.toInt());
    tx.commit();
    return true;
}

bool GoodsClassTree::canDrop(int key, int targetKey)
{
    const auto n = node(key);
    if (!n || n->isRoot() || !node(targetKey))
        return false;
    return level(targetKey) < level(key);
}

bool GoodsClassTree::drop(const ShownRow& shown, const ShownRow& target)
{
    if (shown.isNull() || target.isNull())
        return false;
    Transaction tx(session_.db());
    // Both nodes as the window showed them: the target a PC deleted or moved
    // meanwhile is not where the operator dropped the node.
    if (!nodeStillShown(shown) || !nodeStillShown(target))
        return false;
    if (!canDrop(keyOf(shown), keyOf(target)))
        return false;
    setParent(shown, keyOf(target));
    tx.commit();
    return true;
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
