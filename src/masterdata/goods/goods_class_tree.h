#pragma once

#include "core/db/db.h"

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

    // "创建类别": a child "新类别" of `parentKey`, with its key, code, short
    // code and node number; the new key, or nothing when refused.
    std::optional<int> createClass(int parentKey);
    // "重命名"
    void rename(int key, const QString& name);
    // "删除类别": checks, question, deletes the node and its descendants.
    bool deleteClass(int key);
    // "移到上级栏目": the node goes under its grandparent.
    bool moveUp(int key);
    // "移到下级栏目": the node goes under its next sibling, else its previous.
    bool moveDown(int key);
    // Drag and drop: accepted when the target stands higher than the node.
    bool canDrop(int key, int targetKey);
    bool drop(int key, int targetKey);
    // The category search: the name of the first category whose short code
    // or name starts with `text` (the root left out), "" when none.
    QString searchName(const QString& text);

    // Codes are at most 16 characters (five levels under the root).
    static constexpr int kMaxCodeLength = 16;

private:
    bool setParent(int key, int parentKey);

    Session& session_;
    Prompt& prompt_;
};

} // namespace kav
