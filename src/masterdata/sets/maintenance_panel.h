#pragma once

#include <QString>

#include <vector>

namespace kav {

class Session;

// One picture button of the maintenance panel TF_Xtwh.
struct MaintenanceButton {
    QString button; // btn_Menu6_Btn9 ...
    QString caption;
    QString form; // the window it opens
    int qtczRight; // position in qtcz; 0: the administrator role only
};

const std::vector<MaintenanceButton>& maintenanceButtons();
const MaintenanceButton* findMaintenanceButton(const QString& button);

// "" when the logged-in operator may open the button's window, else the
// refusal to show.
QString maintenanceRefusal(Session& session, const MaintenanceButton& b);

} // namespace kav
