#pragma once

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

    Session& session_;
    Prompt& prompt_;
    CategoryTree* tree_;
    GoodsClassTree* logic_;
    QMenu* menu_;
    QList<QAction*> actions_;
    QList<std::pair<QAction*, bool>> nodeActions_; // with their own enabled state
    bool dragging_ = false;
};

} // namespace kav
