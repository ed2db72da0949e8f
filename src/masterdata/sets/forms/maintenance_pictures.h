#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>

namespace kav {

// The pictures of the maintenance panel's buttons and of the tip of the day,
// painted by the program itself (no picture files to ship or lose).

// The size a maintenance button shows its picture at.
inline constexpr QSize kMaintenanceIconSize { 32, 32 };
// The size of the tip window's picture.
inline constexpr QSize kTipPictureSize { 64, 64 };

// The picture of the maintenance button `button` (btn_Menu6_Btn9 ...); a
// null icon for a name that is no button of the panel.
QIcon maintenanceIcon(const QString& button);

// The tip window's picture: a lit bulb.
QPixmap tipPicture();

} // namespace kav
