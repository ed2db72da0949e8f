#pragma once

#include "core/db/db.h"
#include "core/db/shown_row.h"

#include <QString>

#include <optional>

namespace kav {

class Prompt;
class Session;

// The commands of the goods category tree (qmv_goodsclass), shared by the
// goods list and the category panels of the goods add and modify dialogs.
// Nodes are addressed by gc_key; the root "所有类别" has gc_pid 0 and no code.
class GoodsClassTree {
public:
    GoodsClassTree(Session& session, Prompt& prompt);

    // "select * from qmv_goodsclass order by gc_key"
    Rows load();
    struct Node {
        qint64 id = 0; // the row's identity; a node made later under the same key is another
        int key = -1;
        int pid = -1;
        int cid = 0;
        QString sn;
        QString name;
        bool isRoot() const { return pid == 0; }
    };
    std::optional<Node> node(int key);
    std::optional<Node> nodeByCode(const QString& sn);
    // Depth below the root (the root is 0).
    int level(int key);

    // What a window read of a node (by its id: key, parent, code and name),
    // for a command on it. Several PCs share the tree: each command reads
    // the node again inside its transaction and acts only while it is the
    // node the window showed, still where and as it was shown; otherwise it
    // is refused with the reason and changes nothing. The overloads by key
    // read the node at the call.
    static const QStringList& nodeColumns();
    ShownRow shownNode(int key);
    // Inside a command's transaction: is the node still the one shown, at
    // its key, under its parent and with its code? Tells why not.
    bool nodeStillShown(const ShownRow& node);

    // "创建类别": a child "新类别" of the parent, with its key, code, short
    // code and node number; the new key, or nothing when refused.
    std::optional<int> createClass(const ShownRow& parent);
    std::optional<int> createClass(int parentKey) { return createClass(shownNode(parentKey)); }
    // "重命名": only a new name is written.
    bool rename(const ShownRow& node, const QString& name);
    bool rename(int key, const QString& name) { return rename(shownNode(key), name); }
    // "删除类别": checks, question, deletes the node and its descendants.
    bool deleteClass(const ShownRow& node);
    bool deleteClass(int key) { return deleteClass(shownNode(key)); }
    // "移到上级栏目": the node goes under its grandparent.
    bool moveUp(const ShownRow& node);
    bool moveUp(int key) { return moveUp(shownNode(key)); }
    // "移到下级栏目": the node goes under its next sibling, else its previous.
    bool moveDown(const ShownRow& node);
    bool moveDown(int key) { return moveDown(shownNode(key)); }
    // Drag and drop: accepted when the target stands higher than the node.
    bool canDrop(int key, int targetKey);
    bool drop(const ShownRow& node, const ShownRow& target);
    bool drop(int key, int targetKey) { return drop(shownNode(key), shownNode(targetKey)); }
    // The category search: the name of the first category whose short code
    // or name starts with `text` (the root left out), "" when none.
    QString searchName(const QString& text);

    // Codes are at most 16 characters (five levels under the root).
    static constexpr int kMaxCodeLength = 16;

private:
    static int keyOf(const ShownRow& node) { return node.value(QStringLiteral("gc_key")).toInt(); }
    bool setParent(const ShownRow& node, int parentKey);
    bool hasGoods(int key, const QString& sn);

    Session& session_;
    Prompt& prompt_;
};

} // namespace kav
