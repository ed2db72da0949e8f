#pragma once

class QApplication;

namespace kav {

// Before the application object exists: dates and file sizes that Qt's
// standard dialogs take from the system (a file dialog's "modified" and
// "size" columns) are written the Chinese way, unless the environment
// already fixes every category.
void prepareLocaleEnvironment();

// Chinese standard buttons and dialogs, one font that covers Chinese, and
// the program's style (menu buttons with room for their arrow), for the
// program and for widget tests alike.
void setupApplication(QApplication& app);

} // namespace kav
