#pragma once

#include "core/db/db.h"
#include "core/db/shown_row.h"
#include "core/lookups.h"
#include "frontdesk/pz_buffer.h"

#include <QDate>
#include <QString>

#include <functional>
#include <utility>
#include <vector>

namespace kav {

class Prompt;
class Session;

// What the two template header dialogs edit.
struct TemplateHeader {
    QString name;
    QString note;
    bool gy = true; // public
    bool mr = false; // the operator's default
};

// The configuration templates (kind MB): named lists of part slots the front
// desk starts its sheets from. The built-in "xt0001" is every operator's
// fallback default and cannot be deleted.
//
// Templates are shared by all operators: an action on one keeps its header as
// the window read it (by its id: a newer template under its number is
// another) and goes on only while it is still so; otherwise it is told and
// nothing is written.
class TemplateManager {
public:
    static const QString kBuiltIn;
    // The columns of a template header the manager lists.
    static const QStringList kColumns;
    // The header `djh` as a window that reads it now shows it.
    static ShownRow headerRow(Session& session, const QString& djh);

    TemplateManager(Session& session, Prompt& prompt);

    SqlQuery listQuery(const QDate& from, const QDate& to, const QString& key) const;
    static SqlQuery linesQuery(const QString& djh);

    // Asks whether the template may replace the front desk's sheet.
    bool confirmImport();

    // The lines a header dialog's caller stores with the header, given the
    // template's number; run in the header's transaction, which a false
    // undoes as a whole.
    using LinesStep = std::function<bool(const QString& djh)>;
    // A new template header, with the lines of `lines` when given; its
    // number, "" when refused. Marked as default it is the operator's only
    // default.
    QString add(const TemplateHeader& h, const LinesStep& lines = {});
    // The header of an existing template as the dialog read it (`shown`),
    // with the lines of `lines` when given; only what the operator changed is
    // written. False when refused.
    bool modify(const ShownRow& shown, const TemplateHeader& h, const LinesStep& lines = {});
    bool modify(const QString& djh, const TemplateHeader& h, const LinesStep& lines = {})
    {
        return modify(headerRow(s_, djh), h, lines);
    }
    TemplateHeader header(const QString& djh);
    bool remove(const ShownRow& shown);
    bool remove(const QString& djh) { return remove(headerRow(s_, djh)); }
    // A copy of template `copied` (as the manager showed it when it was
    // copied) named after it with " 粘贴"; the new number, "" when refused.
    QString paste(const ShownRow& copied);
    QString paste(const QString& copied, const QString& copiedName);
    // The flag turned from what the manager showed.
    bool togglePublic(const ShownRow& shown);
    bool togglePublic(const QString& djh) { return togglePublic(headerRow(s_, djh)); }
    bool toggleDefault(const ShownRow& shown);
    bool toggleDefault(const QString& djh) { return toggleDefault(headerRow(s_, djh)); }
    // The last write was refused because another PC changed, deleted or
    // replaced what it was made on (the window then reads again).
    bool refusedAsStale() const { return stale_; }

    std::vector<std::pair<QString, QString>> printVariables(const QString& djh, const QString& khSn);
    Rows printRows(const QString& djh);

private:
    bool headerRefused(const TemplateHeader& h);
    // The yes/no column `flag` turned from what the manager showed.
    bool toggle(const ShownRow& shown, const QString& flag);
    // rowStillShown, noting a refusal as stale.
    bool stillShown(const ShownRow& shown);

    Session& s_;
    Prompt& p_;
    Db& db_;
    bool stale_ = false;
};

// The line editor of one template: its lines are copied into the operator's
// buffer under the template's number, edited there and written back as a
// whole by save. Two operators editing one template each edit their own
// rows, and a save goes on only while the template's lines are still those
// the editor opened on: a second editor saving after the first is told, and
// the template neither doubles its lines nor loses the first one's.
class TemplateEditor {
public:
    TemplateEditor(Session& session, Prompt& prompt, const QString& djh);

    ConfigBuffer& buffer() { return buffer_; }
    const QString& number() const { return djh_; }
    QString name();
    QString storedTotal();

    // Copies the template's lines whose goods item exists into the buffer.
    // False (told) when the template is gone.
    bool open();
    // The operator's buffer rows of the number.
    SqlQuery gridQuery() const;
    int lineCount();
    // Asks first.
    bool deleteLine(qint64 id);
    // The buffer replaces the template's lines (after the header dialog,
    // inside its transaction); false (told) when another PC deleted the
    // template or saved its lines since the editor opened.
    bool save();
    bool refusedAsStale() const { return stale_; }
    Rows printRows();

private:
    Session& s_;
    Prompt& p_;
    Db& db_;
    ConfigBuffer buffer_;
    QString djh_;
    ShownRow header_; // the template as the editor opened it
    ShownRows lines_; // its lines then
    bool stale_ = false;
};

} // namespace kav
