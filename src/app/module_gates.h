#pragma once

#include <QString>

#include <vector>

namespace kav {

class Prompt;
class Session;

// One module button of the main window: which rights open it, which form it
// shows, whether that form is kept for the rest of the run, and what a
// refused operator is told after "您没有权限进行".
struct ModuleGate {
    enum class Check { Rights, AdminOnly, None };
    enum class Chain { None, PurchaseReceipt, SalesBill };

    QString button;   // documented button name
    QString panel;    // menu panel caption, or "top" for the top bar
    QString caption;  // button text
    Check check = Check::Rights;
    QString module;   // rights column of qmv_role
    std::vector<int> positions;
    QString form;     // form class name
    bool kept = true;
    QString refusal;  // module text of the refusal message
    Chain chain = Chain::None;
};

// Every module button of the main window, in panel order.
const std::vector<ModuleGate>& moduleGates();
const ModuleGate* findGate(const QString& button);

// The stock picture shown on every panel opens the stock query.
const ModuleGate& stockPictureGate();

// The refusals of the module buttons, told as information. dispMsg:
// "您没有权限进行" + text + "\r\n\r\n或者没有可用的仓库。", the text being the
// module's name and "！"; dispMsg2: the button is for the administrator role.
void dispMsg(Prompt& prompt, const QString& text);
void dispMsg2(Prompt& prompt);
inline const QString kNotProvidedMessage = QStringLiteral("此功能尚未提供");

// The right test of a button: asks the rights check position by position,
// stopping at the first that grants; on refusal tells the operator and
// answers false.
bool passGate(Session& session, const ModuleGate& gate, Prompt& prompt);

}  // namespace kav
