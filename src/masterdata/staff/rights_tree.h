#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

namespace kav {

// One group of the rights tree: its caption, the role column that keeps its
// flags and its items, position 1 first. The position of an item is what every
// hasRight call names. An empty item is a position the tree does not offer:
// it shows no node and is stored as "0".
struct RightsGroup {
    QString text;
    QString column;
    QStringList items;
};

// The whole tree, in the order the role editor shows it. The one list of the
// rights the program knows.
const std::vector<RightsGroup>& rightsTree();

// The flag string of each module column (qmv_role), "1" granting an item.
using RoleRights = QHash<QString, QString>;

// Keys of the item nodes of a check tree ("cggl:1"), and of the group nodes ("cggl").
QString rightKey(const QString& column, int position);

// The flag strings for the ticked item keys: exactly one character per item of
// each group ("1" ticked, "0" not); keys that name no item (group nodes) add
// nothing.
RoleRights rightsFromKeys(const QStringList& checkedKeys);
// The item keys whose flag is "1" in the stored strings; a string shorter than
// its group leaves the items past its end unticked.
QStringList keysFromRights(const RoleRights& rights);
// Every item of the tree ticked: what a new role starts with.
QStringList allRightKeys();

} // namespace kav
