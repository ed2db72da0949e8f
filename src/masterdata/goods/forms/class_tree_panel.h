#pragma once

#include "core/db/db.h"
#include "core/db/shown_row.h"

#include <QObject>
#include <QStringList>

#include <utility>

class QAction;
class QMenu;
class QWidget;

namespace kav {

class CategoryTree;
class GoodsClassTree;
class Prompt;
class Session;

// The goods category tree with its pop-up menu (create, rename, delete,
// move up, move down, drag), as the goods list and the category panels of
// the goods dialogs show it. The commands go to GoodsClassTree; the tree is
// then drawn again from the table.
class ClassTreeMenu : public QObject {
    Q_OBJECT
public:
    // Captions of create, rename, delete, move up, move down and drag, in
    // that order (the dialogs and the list give them other accelerators).
    ClassTreeMenu(Session& session, Prompt& prompt, CategoryTree* tree, const QStringList& captions);
    ~ClassTreeMenu() override;

    // Reads the tree again, keeping the current node when it still exists.
    void reload();
    int currentKey() const;
    bool currentIsRoot() const;
    // What the tree read of the current node.
    ShownRow currentNode() const;
    QMenu* menu() const { return menu_; }
    // Puts a further command on a node into the menu before the item at
    // `index`; like the menu's own node commands it is disabled on the root
    // (and stays disabled when it is so already).
    void insertNodeAction(int index, QAction* action);
    // Opens the menu at a point of the tree (a right click selects first).
    void popup(const QPoint& global);

    void createClass();
    void renameClass();
    void deleteClass();
    void moveUp();
    void moveDown();
    void toggleDrag();

signals:
    // A category was created, moved or deleted.
    void changed();
    // A category got a new name.
    void renamed();

private:
    void updateItems();
    // Draws the tree from the table, keeping what it read for the commands.
    void loadTree();
    // What the tree read of the node with that key.
    ShownRow shownNode(const QString& key) const;
    // After a command another PC's change refused: the tree is read again
    // (later, outside the signal that reported the edit).
    void rereadLater();

    Session& session_;
    Prompt& prompt_;
    CategoryTree* tree_;
    GoodsClassTree* logic_;
    QMenu* menu_;
    Rows rows_; // the nodes as the tree shows them
    QList<QAction*> actions_;
    QList<std::pair<QAction*, bool>> nodeActions_; // with their own enabled state
    bool dragging_ = false;
};

} // namespace kav
