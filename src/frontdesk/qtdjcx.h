#pragma once

#include "core/db/db.h"
#include "core/db/shown_row.h"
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

    // The columns of a sheet the list shows; an action keeps them as read
    // (by the sheet's id) and goes on only while the sheet is still so.
    static const QStringList kColumns;
    // The sheet as a list that reads it now shows it.
    ShownRow sheetRow(const QString& djh) const;

    // What the front desk takes over from a recalled sheet.
    struct Recalled {
        QString djh, khSn, khName, ckName, uName;
    };
    // The sheet's lines become the operator's buffer in place of the front
    // desk's sheet `replacing` (its number; the operator's other front desks
    // keep theirs) and the saved sheet is gone. False when refused, declined
    // or no longer as shown.
    bool recall(const ShownRow& sheet, const QString& replacing, Recalled& out);
    bool recall(const QString& djh, Recalled& out) { return recall(sheetRow(djh), QString(), out); }
    bool remove(const ShownRow& sheet);
    bool remove(const QString& djh) { return remove(sheetRow(djh)); }
    // The sheet is still saved and not submitted (another operator may have
    // recalled, deleted or submitted it since the list was read).
    bool isSaved(const QString& djh) const;
    // The sheet is still as the list showed it.
    bool isAsShown(const ShownRow& sheet) const;
    // Submits the saved sheet as an approved sales bill with the amounts the
    // sheet was stored with (settled in full, its discount kept on the bill);
    // then `reopen` (the window's list and lines) and "提交成功".
    bool submit(const ShownRow& sheet, const std::function<void()>& reopen = {});
    bool submit(const QString& djh, const std::function<void()>& reopen = {}) { return submit(sheetRow(djh), reopen); }

    std::vector<std::pair<QString, QString>> printVariables(const QString& djh);
    Rows printRows(const QString& djh);

private:
    Session& s_;
    Prompt& p_;
    Db& db_;
};

} // namespace kav
