#pragma once

#include <QStringList>

namespace kav {

// The lines grid's menu of the shared document window (sales bill, sales
// order, stock documents): add, change, delete, and the print submenu with
// print and preview. A window with a barcode panel adds the item that shows
// or hides it.
QStringList frameEntryMenu();

} // namespace kav
