#pragma once

#include "core/db/db.h"

#include <QTreeWidget>

#include <functional>
#include <vector>

namespace kav {

// One node of a tree given by key and parent key (the parent of a top node is
// "0" or a key that is not in the list); `values` keeps the row's fields.
struct TreeNode {
    QString key;
    QString parent;
    QString text;
    QVariantMap values;
};

// Which fields of the rows make the tree (the goods categories by default).
struct TreeFields {
    QString key = QStringLiteral("gc_key");
    QString parent = QStringLiteral("gc_pid");
    QString text = QStringLiteral("gc_name");
};

// A tree over key/parent rows: the goods categories, or, as a check tree, the
// rights, warehouses or salesmen an operator is given. The current node is
// drawn bold in red and leaves and inner nodes have their own images, unless
// the window turns that off. Renaming
// and moving by drag and drop are reported, not written: the window's logic
// stores them and reloads.
class CategoryTree : public QTreeWidget {
    Q_OBJECT
public:
    explicit CategoryTree(QWidget* parent = nullptr);

    void setNodes(const std::vector<TreeNode>& nodes);
    void load(const Rows& rows, const TreeFields& fields = {});

    QString currentKey() const;
    QVariant currentValue(const QString& field) const;
    bool selectKey(const QString& key);
    // Selects the first node without children, in tree order.
    bool selectFirstLeaf();
    // Selects the first node of the tree, whether or not it has children.
    bool selectFirst();
    // Selects and expands the first node whose text equals `text`.
    bool selectText(const QString& text);
    // Expands and selects the first top node, and only that one.
    void selectFirstNode();
    // Selects the first node whose text (trimmed, with `trimmed`) equals
    // `text` and expands it with everything below it.
    bool selectTextExpandingAll(const QString& text, bool trimmed = false);
    int level(const QString& key) const; // 0 for a top node, -1 when absent
    bool hasChildren(const QString& key) const;
    QTreeWidgetItem* itemForKey(const QString& key) const;

    // Check tree: every node gets a box; parents show their children's state.
    void setCheckable(bool on);
    QStringList checkedKeys() const;
    void setCheckedKeys(const QStringList& keys);

    // Off: the current node is drawn as the others, and no node has an
    // image (the trees of windows that do not mark their nodes).
    void setMarksNodes(bool on);

    void setRenamable(bool on);
    void renameCurrent();
    // Dragging nodes onto others; `accept(dragged, target)` decides a drop.
    void setDragMoves(bool on, std::function<bool(const QString& dragged, const QString& target)> accept = {});
    // The rule of the goods categories: the root is never dragged, and a node
    // lands only on a node of a smaller level.
    bool defaultAcceptsDrop(const QString& dragged, const QString& target) const;

signals:
    void currentKeyChanged(const QString& key);
    // The operator gave the node a new text (never a mere change of marks).
    void renamed(const QString& key, const QString& text);
    void moved(const QString& key, const QString& newParent);

protected:
    void dropEvent(QDropEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;

private:
    void markCurrent(QTreeWidgetItem* cur, QTreeWidgetItem* prev);
    void updateImages();

    bool checkable_ = false;
    bool loading_ = false;
    bool marksNodes_ = true;
    std::function<bool(const QString&, const QString&)> acceptDrop_;
};

} // namespace kav
