#pragma once

#include "core/db/db.h"
#include "core/lookups.h"

#include <QDate>
#include <QString>

#include <functional>
#include <utility>
#include <vector>

namespace kav {

class Prompt;
class Session;

// The configuration sheets the front desk stored: those saved without
// submitting can be recalled into the front desk, deleted or submitted as an
// approved sales bill; submitted ones are only shown. Each action re-reads the
// sheet's state inside its transaction, so that two operators never both
// recall, delete or submit one sheet.
class SavedSheets {
public:
    SavedSheets(Session& session, Prompt& prompt);

    // Sheets of every operator dated in the range whose customer name, short
    // code or number contains the key, newest first.
    SqlQuery listQuery(const QDate& from, const QDate& to, const QString& key) const;
    // The lines of one sheet with their goods and category.
    static SqlQuery linesQuery(const QString& djh);

    // What the front desk takes over from a recalled sheet.
    struct Recalled {
        QString djh, khSn, khName, ckName, uName;
    };
    // The sheet's lines become the operator's buffer (replacing whatever the
    // operator was assembling) and the saved sheet is gone. False when
    // refused, declined or no longer there.
    bool recall(const QString& djh, Recalled& out);
    bool remove(const QString& djh);
    // The sheet is still saved and not submitted (another operator may have
    // recalled, deleted or submitted it since the list was read).
    bool isSaved(const QString& djh) const;
    // Submits the saved sheet as an approved sales bill with the amounts the
    // sheet was stored with (settled in full, its discount kept on the bill);
    // then `reopen` (the window's list and lines) and "提交成功".
    bool submit(const QString& djh, const std::function<void()>& reopen = {});

    std::vector<std::pair<QString, QString>> printVariables(const QString& djh);
    Rows printRows(const QString& djh);

private:
    Session& s_;
    Prompt& p_;
    Db& db_;
};

} // namespace kav
