#pragma once

#include "core/db/shown_row.h"

#include <QString>

namespace kav {

class Prompt;
class Session;

// "商品类别移动": a category moves with its whole subtree to another place of
// the category tree and gets new codes there; its goods follow with their
// category code (goods codes and node numbers stay).
class ClassMove {
public:
    enum class Placement {
        Child, // "下级类别": among the target's children
        NextSibling, // "同级下一行": right after the target
        PrevSibling // "同级上一行": right before the target
    };

    ClassMove(Session& session, Prompt& prompt);

    // "确定移动": moves the category `source` relative to `target`, both as
    // the windows read them (GoodsClassTree::shownNode). False (with the
    // message) when refused, also when another PC deleted or moved either
    // meanwhile; on success "类别移动成功！" has been said.
    bool move(const ShownRow& source, const ShownRow& target, Placement placement);
    // The same for the categories with these keys as they stand now.
    bool move(int source, int target, Placement placement);
    // The last move was refused because of another PC's change: the window
    // reads the tree again.
    bool reread() const { return reread_; }

    // A move below the target is refused when a code of the subtree and
    // the target's code are together longer than this.
    static constexpr int kMaxChildDepthSum = 15;

private:
    // Gives the source its new place in the key order; returns its new key.
    int renumberKeys(int source, int target, Placement placement);
    void recode(int key, const QString& oldCode);

    Session& session_;
    Prompt& prompt_;
    bool reread_ = false;
};

} // namespace kav
