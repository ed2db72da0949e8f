/*
 * Gives a goods category tree its pop-up menu, renaming in place and moving by drag. loadTree()
 * keeps the rows it read in rows_ and draws the tree from them; a command looks its node up there
 * and hands GoodsClassTree the row as the user saw it. The tree is then read again whether the
 * command succeeded or not, while changed() and renamed() are emitted only on success. The
 * constructor reads nothing, so the owner has to call reload() once to fill the tree.
 */
#include "masterdata/goods/forms/class_tree_panel.h"

#include "masterdata/goods/goods_class_tree.h"
#include "widgets/category_tree.h"

#include <QAction>
#include <QMenu>

namespace kav {

ClassTreeMenu::ClassTreeMenu(Session& session, Prompt& prompt, CategoryTree* tree, const QStringList& captions)
    : QObject(tree)
    , session_(session)
    , prompt_(prompt)
    , tree_(tree)
    , logic_(new GoodsClassTree(session, prompt))
    , menu_(new QMenu(tree))
{
    // Handlers and captions are paired by index, so this order must match the order of the
    // captions.
    const std::vector<void (ClassTreeMenu::*)()> handlers { &ClassTreeMenu::createClass, &ClassTreeMenu::renameClass,
        &ClassTreeMenu::deleteClass, &ClassTreeMenu::moveUp, &ClassTreeMenu::moveDown, &ClassTreeMenu::toggleDrag };
    for (size_t i = 0; i < handlers.size() && i < size_t(captions.size()); ++i) {
        QAction* a = menu_->addAction(captions.at(int(i)));
        connect(a, &QAction::triggered, this, handlers[i]);
        actions_ << a;
    }
    // The last item is taken for the drag switch, here and in toggleDrag(), so all six captions
    // are needed. With five, "move down" would become the checkable item.
    actions_.last()->setCheckable(true);
    tree_->setContextMenuPolicy(Qt::CustomContextMenu);
    // The commands act on the current node, so the node under the mouse is made current first. A
    // click on empty space keeps the present one.
    connect(tree_, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        if (QTreeWidgetItem* item = tree_->itemAt(p))
            tree_->setCurrentItem(item);
        popup(tree_->viewport()->mapToGlobal(p));
    });
    connect(tree_, &CategoryTree::renamed, this, [this](const QString& key, const QString& text) {
        // The name as edited, over the name the tree showed; refused, the
        // tree shows the stored name again.
        const bool done = logic_->rename(shownNode(key), text);
        // Only queued here, so renamed() goes out before the tree is read again; until then rows_
        // still has the old name.
        rereadLater();
        if (done)
            emit renamed();
    });
    connect(tree_, &CategoryTree::moved, this, [this](const QString& key, const QString& target) {
        const bool done = logic_->drop(shownNode(key), shownNode(target));
        reload();
        if (done)
            emit changed();
    });
}

ClassTreeMenu::~ClassTreeMenu()
{
    delete logic_;
}

void ClassTreeMenu::loadTree()
{
    rows_ = logic_->load();
    tree_->load(rows_);
}

ShownRow ClassTreeMenu::shownNode(const QString& key) const
{
    // A key found in no row gives an empty ShownRow.
    for (int r = 0; r < rows_.size(); ++r)
        if (rows_.text(r, QStringLiteral("gc_key")) == key)
            return shownOf(rows_, r, QStringLiteral("qmv_goodsclass"), GoodsClassTree::nodeColumns());
    return {};
}

void ClassTreeMenu::rereadLater()
{
    // Queued, the call waits for the event loop even in the same thread. With this object as
    // context it is dropped if the object is destroyed first.
    QMetaObject::invokeMethod(
        this, [this] { reload(); }, Qt::QueuedConnection);
}

void ClassTreeMenu::reload()
{
    // Must be read before loadTree() replaces the nodes.
    const QString key = tree_->currentKey();
    loadTree();
    tree_->setRenamable(false);
    tree_->setDragMoves(dragging_, [this](const QString& dragged, const QString& target) {
        return logic_->canDrop(dragged.toInt(), target.toInt());
    });
    tree_->expandAll();
    // Without a former node, or when it is gone, the first top-level node becomes current.
    if (key.isEmpty() || !tree_->selectKey(key))
        tree_->setCurrentItem(tree_->topLevelItem(0));
}

int ClassTreeMenu::currentKey() const
{
    const QString k = tree_->currentKey();
    return k.isEmpty() ? -1 : k.toInt();
}

ShownRow ClassTreeMenu::currentNode() const
{
    return shownNode(tree_->currentKey());
}

bool ClassTreeMenu::currentIsRoot() const
{
    // A parent id of 0 marks the root; text that is empty or not a number also converts to 0.
    return tree_->currentValue(QStringLiteral("gc_pid")).toInt() == 0;
}

void ClassTreeMenu::updateItems()
{
    // Only "创建类别" works on the root.
    const bool root = currentIsRoot();
    // Starts at 1 because item 0 is create; rename, delete, both moves and drag are switched off
    // on the root.
    for (int i = 1; i < actions_.size(); ++i)
        actions_[i]->setEnabled(!root);
    // Uses the state saved on insertion. The action's present state would not do, as this loop
    // changes it and a visit to the root would leave it disabled.
    for (const auto& [action, enabled] : nodeActions_)
        action->setEnabled(enabled && !root);
}

void ClassTreeMenu::insertNodeAction(int index, QAction* action)
{
    // An index past the end yields a null action, and the new one is then appended. Its enabled
    // state is recorded now, so a later change by the owner is overwritten when the menu next
    // opens.
    menu_->insertAction(menu_->actions().value(index), action);
    nodeActions_.push_back({ action, action->isEnabled() });
}

void ClassTreeMenu::popup(const QPoint& global)
{
    if (currentKey() < 0)
        return;
    updateItems();
    menu_->popup(global);
}

void ClassTreeMenu::createClass()
{
    if (currentKey() < 0)
        return;
    // Does not use reload() on success, because the new category is to be selected and not the one
    // it was created from.
    if (const auto key = logic_->createClass(shownNode(tree_->currentKey()))) {
        loadTree();
        tree_->expandAll();
        tree_->selectKey(QString::number(*key));
        emit changed();
    } else {
        reload();
    }
}

void ClassTreeMenu::renameClass()
{
    // This only opens the editor; the new name is stored by the handler of CategoryTree::renamed
    // in the constructor.
    if (currentKey() >= 0 && !currentIsRoot())
        tree_->renameCurrent();
}

void ClassTreeMenu::deleteClass()
{
    if (currentKey() < 0)
        return;
    if (logic_->deleteClass(shownNode(tree_->currentKey()))) {
        // The deleted key must not be looked for again; with no current node reload() goes to the
        // first top-level one.
        tree_->setCurrentItem(nullptr);
        reload();
        emit changed();
    } else {
        reload();
    }
}

void ClassTreeMenu::moveUp()
{
    if (currentKey() < 0)
        return;
    // The result is kept until after the reload, so that receivers of changed() find the tree in
    // its new order.
    const bool done = logic_->moveUp(shownNode(tree_->currentKey()));
    reload();
    if (done)
        emit changed();
}

void ClassTreeMenu::moveDown()
{
    if (currentKey() < 0)
        return;
    const bool done = logic_->moveDown(shownNode(tree_->currentKey()));
    reload();
    if (done)
        emit changed();
}

void ClassTreeMenu::toggleDrag()
{
    // The member decides, not the check mark, which Qt has already flipped when the menu item was
    // clicked. Both therefore agree even when this is called directly.
    dragging_ = !dragging_;
    actions_.last()->setChecked(dragging_);
    tree_->setDragMoves(dragging_, [this](const QString& dragged, const QString& target) {
        return logic_->canDrop(dragged.toInt(), target.toInt());
    });
}

} // namespace kav
