#pragma once

class QApplication;

namespace kav {

// Before the application object exists: dates that Qt's standard dialogs
// take from the system (a file dialog's "modified" column) are written the
// Chinese way, unless the environment already fixes every category.
void prepareLocaleEnvironment();

// Chinese standard buttons and dialogs and one font that covers Chinese, for
// the program and for widget tests alike.
void setupApplication(QApplication& app);

} // namespace kav
