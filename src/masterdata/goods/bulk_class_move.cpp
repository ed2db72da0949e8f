#include "masterdata/goods/bulk_class_move.h"

#include "core/codes.h"
#include "core/prompt.h"
#include "core/session.h"
#include "masterdata/goods/goods_class_tree.h"

#include <map>

namespace kav {

namespace {

// Keys of the node and every node below it by parent links.
// The starting key is cast: an untyped parameter would make the column a
// text on a server, and the join with the numeric parent links fails there.
const QString kSubtree = QStringLiteral(
    "with recursive sub(k) as (select cast(? as bigint) union select c.gc_key from qmv_goodsclass c join sub on c.gc_pid=sub.k) ");

} // namespace

ClassMove::ClassMove(Session& session, Prompt& prompt)
    : session_(session)
    , prompt_(prompt)
{ }

bool ClassMove::move(int source, int target, Placement placement)
{
    GoodsClassTree tree(session_, prompt_);
    return move(tree.shownNode(source), tree.shownNode(target), placement);
}

bool ClassMove::move(const ShownRow& sourceNode, const ShownRow& targetNode, Placement placement)
{
    reread_ = false;
    GoodsClassTree tree(session_, prompt_);
    const int source = sourceNode.value(QStringLiteral("gc_key")).toInt();
    const int target = targetNode.value(QStringLiteral("gc_key")).toInt();
    if (sourceNode.isNull() || targetNode.isNull())
        return false;
    const auto s = tree.node(source);
    const auto t = tree.node(target);
    if (!s || !t) {
        // Deleted by another PC since the windows read them.
        prompt_.info(kRowGone);
        reread_ = true;
        return false;
    }
    if (s->isRoot())
        return false;
    if (source == target) {
        prompt_.info(QStringLiteral("移动的类别不能与目标类别相同，请选择其他类别！"));
        return false;
    }
    if (t->isRoot() && placement != Placement::Child) {
        prompt_.info(QStringLiteral("当前类别是最高级类别，不能出现同级别的类别！"));
        return false;
    }
    Db& db = session_.db();
    const int newParent = placement == Placement::Child ? target : t->pid;
    // A category cannot hang below itself: that would cut its subtree off
    // the tree and make it its own ancestor.
    if (!db.value(kSubtree + QStringLiteral("select k from sub where k=?"), { source, newParent }).isEmpty()) {
        prompt_.info(QStringLiteral("不能将类别移动到它自己的下级类别中，请选择其他类别！"));
        return false;
    }
    // Depth, only for a move below the target: no category of the subtree
    // may have a code whose length plus the length of the target's code is
    // above 15. A move beside the target checks no depth.
    if (placement == Placement::Child) {
        const Rows deepest = db.rows(
            QStringLiteral("select gc_name,len(gc_sn) as l from qmv_goodsclass where gc_sn like ? escape '\\' "
                           "order by len(gc_sn) desc,gc_key limit 1"),
            { codes_detail::likePrefix(s->sn) });
        if (!deepest.empty() && deepest.integer(0, QStringLiteral("l")) + t->sn.size() > kMaxChildDepthSum) {
            prompt_.info(QStringLiteral("类别‘") + deepest.text(0, QStringLiteral("gc_name"))
                + QStringLiteral("’ 层数移动之后超过底层，不能移动到下级类别！"));
            return false;
        }
    }

    // One transaction: moved step by step, a failure part way would leave
    // the category under its new parent with the old codes, so its goods
    // and sub-categories would no longer be found under it.
    Transaction tx(db);
    // Both categories as the windows showed them: one another PC deleted,
    // moved or re-coded meanwhile is not the place the operator chose.
    if (!tree.nodeStillShown(sourceNode) || !tree.nodeStillShown(targetNode)) {
        reread_ = true;
        return false;
    }
    int key = source;
    if (placement == Placement::Child)
        db.exec(QStringLiteral("update qmv_goodsclass set gc_pid=? where gc_key=?"), { target, source });
    else
        key = renumberKeys(source, target, placement);
    recode(key, s->sn);
    tx.commit();
    prompt_.info(QStringLiteral("类别移动成功！"));
    return true;
}

int ClassMove::renumberKeys(int source, int target, Placement placement)
{
    Db& db = session_.db();
    const int s = source;
    const int t = target;
    const int pt = db.value(QStringLiteral("select gc_pid from qmv_goodsclass where gc_key=?"), { t }).toInt();
    const bool next = placement == Placement::NextSibling;
    // The keys order the whole tree: the source leaves its place and the
    // keys between shift by one so that it lands right after or before the
    // target, while every parent link keeps pointing at the same node.
    int from, to, shift, newKey;
    if (s < t) {
        from = s + 1;
        to = next ? t : t - 1;
        shift = -1;
        newKey = next ? t : t - 1;
    } else {
        from = next ? t + 1 : t;
        to = s - 1;
        shift = 1;
        newKey = next ? t + 1 : t;
    }
    std::map<int, int> keyMap;
    const Rows range
        = db.rows(QStringLiteral("select gc_key from qmv_goodsclass where gc_key between ? and ?"), { from, to });
    for (int i = 0; i < range.size(); ++i) {
        const int k = int(range.integer(i, QStringLiteral("gc_key")));
        keyMap[k] = k + shift;
    }
    keyMap[s] = newKey;
    auto mapped = [&keyMap](int k) {
        const auto it = keyMap.find(k);
        return it == keyMap.end() ? k : it->second;
    };

    const Rows all = db.rows(QStringLiteral("select id,gc_key,gc_pid from qmv_goodsclass"));
    for (int i = 0; i < all.size(); ++i) {
        const int key = int(all.integer(i, QStringLiteral("gc_key")));
        int pid = int(all.integer(i, QStringLiteral("gc_pid")));
        if (key == s)
            pid = pt;
        const int newK = mapped(key);
        const int newP = mapped(pid);
        if (newK != key || newP != int(all.integer(i, QStringLiteral("gc_pid"))))
            db.exec(QStringLiteral("update qmv_goodsclass set gc_key=?,gc_pid=? where id=?"),
                { newK, newP, all.integer(i, QStringLiteral("id")) });
    }
    return newKey;
}

void ClassMove::recode(int key, const QString& oldCode)
{
    Db& db = session_.db();
    // The next code under the new parent; the subtree's codes keep their
    // tails behind it.
    const QString newCode = getNewGcSn(session_, key);
    const Rows sub
        = db.rows(QStringLiteral("select id,gc_sn from qmv_goodsclass where gc_sn like ? escape '\\' order by id"),
            { codes_detail::likePrefix(oldCode) });
    for (int i = 0; i < sub.size(); ++i) {
        const QString old = sub.text(i, QStringLiteral("gc_sn"));
        const QString renewed = newCode + old.mid(oldCode.size());
        db.exec(QStringLiteral("update qmv_goodsclass set gc_sn=? where id=?"),
            { renewed, sub.integer(i, QStringLiteral("id")) });
        db.exec(QStringLiteral("update qmv_goods set gc_sn=? where gc_sn=?"), { renewed, old });
    }
}

} // namespace kav
