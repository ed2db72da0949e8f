#pragma once

#include "core/db/db.h"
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
class TemplateManager {
public:
    static const QString kBuiltIn;

    TemplateManager(Session& session, Prompt& prompt);

    SqlQuery listQuery(const QDate& from, const QDate& to, const QString& key) const;
    static SqlQuery linesQuery(const QString& djh);

    // Asks whether the template may replace the front desk's sheet.
    bool confirmImport();

    // The lines a header dialog's caller stores with the header, given the
    // template's number; run in the header's transaction.
    using LinesStep = std::function<void(const QString& djh)>;
    // A new template header, with the lines of `lines` when given; its
    // number, "" when refused. Marked as default it is the operator's only
    // default.
    QString add(const TemplateHeader& h, const LinesStep& lines = {});
    // The header of an existing template, with the lines of `lines` when
    // given; false when refused.
    bool modify(const QString& djh, const TemplateHeader& h, const LinesStep& lines = {});
    TemplateHeader header(const QString& djh);
    bool remove(const QString& djh);
    // A copy of template `copied` named after it with " 粘贴"; the new number.
    QString paste(const QString& copied, const QString& copiedName);
    void togglePublic(const QString& djh);
    void toggleDefault(const QString& djh);

    std::vector<std::pair<QString, QString>> printVariables(const QString& djh, const QString& khSn);
    Rows printRows(const QString& djh);

private:
    bool headerRefused(const TemplateHeader& h);

    Session& s_;
    Prompt& p_;
    Db& db_;
};

// The line editor of one template: its lines are copied into the operator's
// buffer under the template's number, edited there and written back as a
// whole by save.
class TemplateEditor {
public:
    TemplateEditor(Session& session, Prompt& prompt, const QString& djh);

    ConfigBuffer& buffer() { return buffer_; }
    const QString& number() const { return djh_; }
    QString name();
    QString storedTotal();

    // Copies the template's lines whose goods item exists into the buffer.
    void open();
    // Every buffer row of the number, whatever its operator.
    SqlQuery gridQuery() const;
    int lineCount();
    // Asks first.
    bool deleteLine(qint64 id);
    // The buffer replaces the template's lines (after the header dialog).
    void save();
    Rows printRows();

private:
    Session& s_;
    Prompt& p_;
    Db& db_;
    ConfigBuffer buffer_;
    QString djh_;
};

} // namespace kav
