#pragma once

class QApplication;

namespace kav {

// Chinese standard buttons and one font that covers Chinese, for the program
// and for widget tests alike.
void setupApplication(QApplication& app);

}  // namespace kav
