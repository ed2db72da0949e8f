#pragma once

#include "core/db/db.h"
#include "core/db/shown_row.h"
#include "posting/kinds/approval_types.h"
#include "posting/kinds/doc_kind.h"
#include "posting/kinds/doc_state.h"

#include <QList>
#include <QString>

#include <optional>

namespace kav {

class Prompt;
class Session;

// The department return's own rules beside its kind (departmentReturnKind):
// every return line gives back part of one line of an approved requisition.
//
// What a requisition line may still give back ("the rest") is its quantity
// less what approved returns gave back (ly_hhsl), less what pending and
// drafted returns already hold; every quantity in the requisition line's own
// unit. What was written off (ly_qxsl) is not subtracted; the lists offer
// only lines whose quantity exceeds what was returned and written off. The picker proposes the rest,
// the line editor refuses more, and the approval refuses a return that asks
// for more than its line has left.
namespace bmth {

inline const QString kOverRest = QStringLiteral("退回数量不能大于剩余数量！");
inline const QString kAskWriteOff
    = QStringLiteral("您的操作将取消当前单据所有未退回的商品，\r\n\r\n将当前单据未退回的商品作为消耗品处理，\r\n\r\n"
                     "无需退回，确认吗？");
// Our text: the approval of a return whose requisition line is no longer
// open for it.
inline const QString kReturnNotOpen = QStringLiteral("退回单%1的商品%2超过领用单%3的剩余数量，不能审核！");

// The rest of requisition line `line`; the return line `except` (the one
// being changed) is not counted as holding anything.
double rest(Session& session, qint64 line, qint64 except = 0);

// The open requisition lines of `warehouse` and `department` (picker lists),
// with goods names, the requisition's handler u_name and header id ly_hid,
// and the rest as `ksl`; `category` limits them to the goods of one
// category (an empty code: the goods without one).
SqlQuery openLinesQuery(Session& session, const QString& warehouse, const QString& department,
    const std::optional<QString>& category = std::nullopt);

// Stages requisition line `line` with its whole rest at the cost of `date` in
// `warehouse` times its unit factor (an automatic pick), also when it is
// staged already. False when nothing is left of it.
bool stageLine(Session& session, qint64 line, const QString& warehouse, const QString& date);

struct Selection {
    int staged = 0;
    qint64 editLine = 0; // one row picked: the line editor stages it
};
// "加入所选商品" over the picked requisition lines, in their order.
Selection addSelection(
    Session& session, Prompt& prompt, const QList<qint64>& lines, const QString& warehouse, const QString& date);

// "整单退回": the rest of every open line of requisition `source` becomes a
// line of the operator's draft `djh` (a fresh number first when another
// operator uses it), in one transaction. `replace` drops the operator's
// lines of the draft first (from the list of open requisitions); the copy
// keeps the requisition's price, unit, barcode, note and, with `replace`,
// its serial numbers. Returns the draft's number. `sourceId`, when the list
// showed it, is the requisition header's id: a requisition deleted and made
// again under the same number is not the one shown.
//
// A requisition taken back or deleted by another PC meanwhile, one with no
// open line left (given back or written off meanwhile), or one whose whole
// rest returns not yet approved already hold, gives nothing back: then nothing is
// written, the draft keeps its lines and number, and `refusal` says why.
inline const QString kNothingLeftToReturn = QStringLiteral("该领用单已经没有剩余的商品可以退回！");
inline const QString kRestInPendingReturns
    = QStringLiteral("该领用单剩余的商品已全部加入未审核的退回单，没有可以退回的商品！");
struct WholeReturn {
    QString djh;
    int lines = 0;
    QString warehouse, department, handler; // the requisition's codes
    QString refusal;
};
WholeReturn wholeReturn(Session& session, const QString& source, const QString& djh, const QString& date, bool replace,
    qint64 sourceId = 0);

// "取消退回": after the question, the rest of every open line of requisition
// `source` counts as consumed.
// `source`: the requisition as the list showed it (by its header row).
bool writeOff(Session& session, Prompt& prompt, const DocRef& source);

// "待退回单据查询": approved requisitions with lines still open, with their
// open quantities zsl, hhsl and dtsl; `f.party` a department name, `f.key`
// searched in the number and the note.
SqlQuery openRequisitionsQuery(Session& session, const QueryFilter& f);
// The open lines of requisition `source`.
SqlQuery openRequisitionLines(Session& session, const QString& source);

// The approval of a return: every line's requisition line must be open for
// what the line gives back (the kind's approval hook).
ApproveResult approveReturn(Session& session, Prompt& prompt, const QString& djh, const ApproveOptions& options = {});

// Scrap documents (报废, prefix LF) share these tables; no window creates
// one, but the return window lists those a set holds among its pending
// returns. Approving one (checkDjBf) marks it approved and posts nothing.
ApproveResult approveScrap(Session& session, Prompt& prompt, const QString& djh, const ApproveOptions& options = {});

} // namespace bmth

// The return line editor: quantity, price, note and serial numbers of one
// return line, always against its requisition line.
class ReturnLineEditor {
public:
    enum class Mode {
        StageAdd, // a new staged row for requisition line `row`
        StageModi, // staged row `row`
        Draft, // return line `row` of the entry tab
        PendingModi, // return line `row` of a pending return
    };
    // `docId`: PendingModi, the pending return's header row as its list read
    // it (0: whichever return holds the line's number).
    ReturnLineEditor(
        Session& session, Mode mode, qint64 row, const QString& warehouse, const QString& date, qint64 docId = 0);

    bool found() const { return found_; }
    // The requisition line shown.
    struct Source {
        qint64 id = 0;
        QString djh, goods, name, model, colour, maker, note, unit, barcode;
        double qty = 0, returned = 0, factor = 1;
        qint64 idck = 0;
    } source;
    QString stock; // 当前库存 in the warehouse
    double rest = 0; // what the line may give back
    // The editor's boxes.
    double qty = 0, price = 0;
    QString note, serials;

    // Serial numbers of the goods that left the warehouse, to choose from.
    SqlQuery serialChoices() const;
    // "确定": checks, then writes by mode. False when refused.
    bool confirm(Prompt& prompt);
    // The last confirm was refused because the return or its line is no
    // longer as the editor read it (approved, deleted or saved by another PC,
    // the line deleted or changed): the editor closes.
    bool documentGone() const { return documentGone_; }

private:
    Session& s_;
    Mode mode_;
    qint64 row_;
    QString warehouse_, date_;
    qint64 docId_ = 0;
    bool found_ = false;
    bool documentGone_ = false;
    // What the editor read of the return line (Draft, PendingModi).
    ShownRow line_;
};

} // namespace kav
