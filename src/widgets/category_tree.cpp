/*
 * Shows key/parent rows as a one-column tree and turns what the operator does to it into signals.
 * load packs rows into TreeNode values and setNodes builds the items, storing key, field values
 * and loaded text in item data, which the lookups read back by walking the tree. Changes made by
 * the code itself also raise itemChanged, so loading_ and the loaded text keep them from going out
 * as renames. Drops are judged by acceptDrop_ or the level rule and only signalled.
 */
#include "widgets/category_tree.h"

#include <QDropEvent>
#include <QHash>
#include <QHeaderView>
#include <QStyle>

namespace kav {

namespace {

constexpr int kKeyRole = Qt::UserRole;
constexpr int kValuesRole = Qt::UserRole + 1;
// The text the node was loaded with: only a text that differs from it is a
// rename by the operator.
constexpr int kLoadedTextRole = Qt::UserRole + 2;

// A null item gives an empty key, so callers may pass currentItem() or itemAt() unchecked.
QString keyOf(const QTreeWidgetItem* i)
{
    return i ? i->data(0, kKeyRole).toString() : QString();
}

} // namespace

CategoryTree::CategoryTree(QWidget* parent)
    : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    connect(this, &QTreeWidget::currentItemChanged, this, &CategoryTree::markCurrent);
    // Marking the current node (bold, red) and its image change the item as
    // well, at every click: those are no rename, and reporting them would
    // write the shown name over whatever another PC named the node since.
    connect(this, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int) {
        // A tree with check boxes reports no renames at all: ticking a box raises itemChanged too.
        if (loading_ || checkable_ || item->text(0) == item->data(0, kLoadedTextRole).toString())
            return;
        emit renamed(keyOf(item), item->text(0));
    });
}

// Works in two passes, first the items by key and then the links, so a child may come before its
// parent in the list.
void CategoryTree::setNodes(const std::vector<TreeNode>& nodes)
{
    loading_ = true;
    clear();
    QHash<QString, QTreeWidgetItem*> byKey;
    for (const TreeNode& n : nodes) {
        auto* item = new QTreeWidgetItem(QStringList { n.text });
        item->setData(0, kKeyRole, n.key);
        item->setData(0, kValuesRole, n.values);
        item->setData(0, kLoadedTextRole, n.text);
        byKey.insert(n.key, item);
    }
    for (const TreeNode& n : nodes) {
        QTreeWidgetItem* item = byKey.value(n.key);
        // A node naming itself or an unlisted key as parent becomes a top node: with keys 1 and 2
        // and parents 0 and 1, node 1 goes to the top and node 2 under it.
        QTreeWidgetItem* parent = n.parent != n.key ? byKey.value(n.parent) : nullptr;
        if (parent)
            parent->addChild(item);
        else
            addTopLevelItem(item);
    }
    // Both steps need the finished links, since they tell a leaf from an inner node by its child
    // count.
    setCheckable(checkable_);
    updateImages();
    loading_ = false;
}

void CategoryTree::load(const Rows& rows, const TreeFields& fields)
{
    std::vector<TreeNode> nodes;
    nodes.reserve(size_t(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        TreeNode n { rows.text(r, fields.key), rows.text(r, fields.parent), rows.text(r, fields.text), {} };
        // Keeps all columns, not just the three that shape the tree, so currentValue can answer
        // for any of them.
        for (int c = 0; c < rows.columnCount(); ++c)
            n.values.insert(rows.columns()[c], rows.raw(r, c));
        nodes.push_back(std::move(n));
    }
    setNodes(nodes);
}

QString CategoryTree::currentKey() const
{
    return keyOf(currentItem());
}

QVariant CategoryTree::currentValue(const QString& field) const
{
    const QTreeWidgetItem* i = currentItem();
    return i ? i->data(0, kValuesRole).toMap().value(field) : QVariant();
}

// Walks the tree from the top on each call and returns the first match, or null. The iterator
// takes only a non-const tree, hence the cast.
QTreeWidgetItem* CategoryTree::itemForKey(const QString& key) const
{
    for (QTreeWidgetItemIterator it(const_cast<CategoryTree*>(this)); *it; ++it)
        if (keyOf(*it) == key)
            return *it;
    return nullptr;
}

bool CategoryTree::selectKey(const QString& key)
{
    QTreeWidgetItem* i = itemForKey(key);
    if (!i)
        return false;
    setCurrentItem(i);
    scrollToItem(i);
    return true;
}

bool CategoryTree::selectFirstLeaf()
{
    for (QTreeWidgetItemIterator it(this); *it; ++it) {
        if ((*it)->childCount() == 0) {
            setCurrentItem(*it);
            scrollToItem(*it);
            return true;
        }
    }
    return false;
}

bool CategoryTree::selectFirst()
{
    QTreeWidgetItem* first = topLevelItem(0);
    if (!first)
        return false;
    setCurrentItem(first);
    scrollToItem(first);
    return true;
}

bool CategoryTree::selectText(const QString& text)
{
    for (QTreeWidgetItemIterator it(this); *it; ++it) {
        if ((*it)->text(0) == text) {
            setCurrentItem(*it);
            (*it)->setExpanded(true);
            scrollToItem(*it);
            return true;
        }
    }
    return false;
}

void CategoryTree::selectFirstNode()
{
    if (QTreeWidgetItem* first = topLevelItem(0)) {
        first->setExpanded(true);
        setCurrentItem(first);
    }
}

bool CategoryTree::selectTextExpandingAll(const QString& text, bool trimmed)
{
    for (QTreeWidgetItemIterator it(this); *it; ++it) {
        QTreeWidgetItem* item = *it;
        // Only the node's text is trimmed, so with trimmed set a text passed with blanks around it
        // finds nothing.
        if ((trimmed ? item->text(0).trimmed() : item->text(0)) != text)
            continue;
        setCurrentItem(item);
        expandRecursively(indexFromItem(item));
        scrollToItem(item);
        return true;
    }
    return false;
}

int CategoryTree::level(const QString& key) const
{
    const QTreeWidgetItem* i = itemForKey(key);
    if (!i)
        return -1;
    int n = 0;
    while ((i = i->parent()))
        ++n;
    return n;
}

bool CategoryTree::hasChildren(const QString& key) const
{
    const QTreeWidgetItem* i = itemForKey(key);
    return i && i->childCount() > 0;
}

void CategoryTree::setCheckable(bool on)
{
    checkable_ = on;
    // Restored at the end rather than cleared, since setNodes calls this in the middle of its own
    // build.
    const bool was = loading_;
    loading_ = true;
    for (QTreeWidgetItemIterator it(this); *it; ++it) {
        if (on) {
            (*it)->setFlags((*it)->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate);
            // Only leaves get a state of their own; with ItemIsAutoTristate a parent derives its
            // state from its children. A leaf that already has a state keeps it.
            if ((*it)->childCount() == 0 && (*it)->data(0, Qt::CheckStateRole).isNull())
                (*it)->setCheckState(0, Qt::Unchecked);
        } else {
            (*it)->setFlags((*it)->flags() & ~(Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate));
            (*it)->setData(0, Qt::CheckStateRole, QVariant());
        }
    }
    loading_ = was;
}

// Lists a parent as well when all its children are checked; a partly checked parent is left out.
QStringList CategoryTree::checkedKeys() const
{
    QStringList keys;
    for (QTreeWidgetItemIterator it(const_cast<CategoryTree*>(this)); *it; ++it)
        if ((*it)->checkState(0) == Qt::Checked)
            keys << keyOf(*it);
    return keys;
}

// Sets leaves only, because a state given to a parent would pass down to its children. Keys of
// inner nodes are therefore ignored, and a leaf not in keys is unchecked.
void CategoryTree::setCheckedKeys(const QStringList& keys)
{
    const bool was = loading_;
    loading_ = true;
    for (QTreeWidgetItemIterator it(this); *it; ++it)
        if ((*it)->childCount() == 0)
            (*it)->setCheckState(0, keys.contains(keyOf(*it)) ? Qt::Checked : Qt::Unchecked);
    loading_ = was;
}

// Reaches only the nodes now in the tree, and setNodes makes items without the edit flag, so this
// belongs after loading.
void CategoryTree::setRenamable(bool on)
{
    loading_ = true;
    for (QTreeWidgetItemIterator it(this); *it; ++it) {
        if (on)
            (*it)->setFlags((*it)->flags() | Qt::ItemIsEditable);
        else
            (*it)->setFlags((*it)->flags() & ~Qt::ItemIsEditable);
    }
    loading_ = false;
    setEditTriggers(on ? QAbstractItemView::EditKeyPressed : QAbstractItemView::NoEditTriggers);
}

void CategoryTree::renameCurrent()
{
    if (QTreeWidgetItem* i = currentItem()) {
        // editItem works with the edit triggers off, but not on an item without this flag.
        i->setFlags(i->flags() | Qt::ItemIsEditable);
        editItem(i, 0);
    }
}

void CategoryTree::setDragMoves(bool on, std::function<bool(const QString&, const QString&)> accept)
{
    acceptDrop_ = std::move(accept);
    setDragEnabled(on);
    setAcceptDrops(on);
    setDropIndicatorShown(on);
    setDragDropMode(on ? QAbstractItemView::InternalMove : QAbstractItemView::NoDragDrop);
}

// A node of level 2 may go onto level 1 or 0, but not onto another of level 2. Asking for a
// smaller level also rules out the node itself and anything below it; an absent key has level -1
// and is refused on either side.
bool CategoryTree::defaultAcceptsDrop(const QString& dragged, const QString& target) const
{
    const int from = level(dragged);
    const int to = level(target);
    return from > 0 && to >= 0 && to < from;
}

void CategoryTree::dragMoveEvent(QDragMoveEvent* e)
{
    QTreeWidgetItem* target = itemAt(e->position().toPoint());
    const QString dragged = currentKey();
    const QString to = keyOf(target);
    const bool ok = target && (acceptDrop_ ? acceptDrop_(dragged, to) : defaultAcceptsDrop(dragged, to));
    if (!ok) {
        e->ignore();
        return;
    }
    QTreeWidget::dragMoveEvent(e);
}

void CategoryTree::dropEvent(QDropEvent* e)
{
    // The tree is redrawn from the stored rows after the window's logic has
    // moved the node, so the drop itself only reports where it went.
    QTreeWidgetItem* target = itemAt(e->position().toPoint());
    const QString dragged = currentKey();
    const QString to = keyOf(target);
    // After a drag that ends as a move the view removes the dragged rows; IgnoreAction keeps them
    // in place until the reload.
    e->setDropAction(Qt::IgnoreAction);
    e->accept();
    if (target && (acceptDrop_ ? acceptDrop_(dragged, to) : defaultAcceptsDrop(dragged, to)))
        emit moved(dragged, to);
}

// Clears the marks of every node before marking the current one, so switching leaves no old mark
// behind.
void CategoryTree::setMarksNodes(bool on)
{
    marksNodes_ = on;
    for (QTreeWidgetItemIterator it(this); *it; ++it) {
        QFont f = (*it)->font(0);
        f.setBold(false);
        (*it)->setFont(0, f);
        (*it)->setForeground(0, QBrush());
    }
    if (on && currentItem()) {
        QFont f = currentItem()->font(0);
        f.setBold(true);
        currentItem()->setFont(0, f);
        currentItem()->setForeground(0, QColor(255, 0, 0));
    }
    updateImages();
}

// currentKeyChanged goes out last, after the marks have moved, and carries an empty key when no
// node is current.
void CategoryTree::markCurrent(QTreeWidgetItem* cur, QTreeWidgetItem* prev)
{
    if (!marksNodes_) {
        emit currentKeyChanged(keyOf(cur));
        return;
    }
    if (prev) {
        QFont f = prev->font(0);
        f.setBold(false);
        prev->setFont(0, f);
        prev->setForeground(0, QBrush());
    }
    if (cur) {
        QFont f = cur->font(0);
        f.setBold(true);
        cur->setFont(0, f);
        cur->setForeground(0, QColor(255, 0, 0));
    }
    emit currentKeyChanged(keyOf(cur));
}

// Goes by the child counts of the moment, so it must run again after nodes are linked or marking
// is switched; with marking off an empty icon removes the image.
void CategoryTree::updateImages()
{
    const QIcon inner = style()->standardIcon(QStyle::SP_DirIcon);
    const QIcon leaf = style()->standardIcon(QStyle::SP_FileIcon);
    for (QTreeWidgetItemIterator it(this); *it; ++it)
        (*it)->setIcon(0, !marksNodes_ ? QIcon() : (*it)->childCount() ? inner : leaf);
}

} // namespace kav
