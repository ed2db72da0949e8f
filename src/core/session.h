#pragma once

#include "core/db/data_module.h"
#include "core/system_settings.h"

#include <QString>

namespace kav {

// Who is logged in to which account set; replaced as a whole by each login.
struct LoginSession {
    QString a_sn;       // operator code
    QString a_name;     // operator login name
    QString r_sn;       // role code; "100001" is the administrator role
    QString zt_dbname;  // account-set file under data/
    QString zt_name;    // account-set name
};

// Values a form leaves for the dialog it opens, and the dialog's answers.
struct DialogSlots {
    QString openMode;
    QString callerForm;
    QString seleSn;
    QString djContext;
    QString curKhSn;
    QString curGhsSn;
    QString callerMode;
    QString unCheckResult;
    QString dateChgMode;    // "cgjh" pending document, "jthcx" approved document
    QString dateChgDjh;     // the document a date change works on; its number afterwards
    // The header row (`id`) of the document in dateChgDjh or seleSn as the
    // opener's list read it: the dialog acts on that row only (a newer
    // document under the same number is another one). 0: read by number.
    qint64 docId = 0;
    QString dlgResultText;  // a payment or collection dialog's saved amount
    bool tmpVisible = false;
    QString zdthRequested;  // number of a receipt or sale to return whole
    QString zdlyRequested;  // number of a receipt to issue whole to a department
    QString prinSeleKind;
    QString dlgFlag;
    QString picName;
    QString picSavedPath;
    QString queryGoodsSn;   // a goods code the stock window hands to the ledger detail
};

inline const QString kAdminRole = QStringLiteral("100001");

// The process-wide state, passed by reference instead of scattered globals.
class Session {
public:
    explicit Session(const QString& programDir) : dm_(programDir) {}

    DataModule& dm() { return dm_; }
    Db& db() { return dm_.conn(); }
    const QString& programDir() const { return dm_.programDir(); }
    bool isAdminRole() const { return login.r_sn == kAdminRole; }

    LoginSession login;
    SystemSettings settings;
    DialogSlots dlg;
    // "1" once the operator confirmed the grid-layout hint; the next layout
    // command then saves instead of showing the hint again.
    QString gridLayoutOk;

private:
    DataModule dm_;
};

}  // namespace kav
