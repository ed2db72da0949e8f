#pragma once

#include "core/db/shown_row.h"
#include "core/lookups.h"
#include "posting/kinds/doc_state.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <utility>
#include <vector>

namespace kav {

class Prompt;
class Session;

// Texts of the repair orders.
namespace wxgl_texts {
inline const QString stateOpen = QStringLiteral("维修中");
inline const QString stateDone = QStringLiteral("已维修");
inline const QString stateCancelled = QStringLiteral("已取消");
inline const QString notTaken = QStringLiteral("未取走");
inline const QString pickupOpen = QStringLiteral("未完成");
inline const QString pickupDone = QStringLiteral("已完成");
inline const QString settled = QStringLiteral("己结算");
inline const QString unsettled = QStringLiteral("未结算");
inline const QString settleNone = QStringLiteral("无");
inline const QString askCancel = QStringLiteral("当前的维修状态：“已取消”，该单据将转入维修查询界面存档，确认吗？");
inline const QString askDelete = QStringLiteral("您确定要删除当前选中的单据吗！");
inline const QString askDeleteLine = QStringLiteral("您确定要删除当前选中的配件吗！");
inline const QString onlyOrderViewWithdraw = QStringLiteral("撤回维修单操作只能在“单据表”进行。");
inline const QString onlyOrderViewState = QStringLiteral("修改状态操作只能在“单据表”进行。");
inline const QString notOpen = QStringLiteral("该维修单已经取件或取消，不能再修改！");
inline const QString gone = QStringLiteral("该维修单已经不存在！");
QString askWithdraw(const QString& number);
} // namespace wxgl_texts

// The filter bar of either tab of the workbench.
struct RepairFilter {
    QDate from;
    QDate to;
    QString number; // order number or product
    QString customer; // contact, phone, customer name or address
    QString request; // the customer's repair-request number
    QString repairState; // "" or "所有状态": any
    QString settleState; // "" or "所有状态": any
    QString technician; // "" or "所有人员": any
};

// What the state dialog saves.
struct RepairState {
    QString zt; // repair state
    QString qz; // pickup state "未完成" / "已完成"
    QString jszt; // settlement state
    QString jsrq; // settlement date text
    QDateTime qjrq; // pickup time
};

// The repair workbench's logic: the lists, the fees kept in step with the
// lines, the state dialog, the customer's pickup with its postings, the
// withdrawal of an archived order, deletion and the order sheet.
class RepairOrders {
public:
    RepairOrders(Session& session, Prompt& prompt);

    enum class View { Orders, Lines, Material };

    SqlQuery openQuery(const RepairFilter& f) const;
    SqlQuery archivedQuery(const RepairFilter& f, View view) const;
    // The lines of one order, parts and services, with the goods' names.
    static SqlQuery linesQuery(const QString& number);

    // Parts fee and labour fee from the lines; the total and the amount
    // received follow them.
    void updateFees(const QString& number);

    // The columns of an order the workbench lists and its actions depend on:
    // the state, the fees and what the pickup posts with. An action on an
    // order keeps them as the list read them (a ShownRow by the order's id)
    // and goes on only while the order is still so; otherwise the operator is
    // told and nothing is written.
    static const QStringList kShownColumns;
    // The order as a window that reads it now shows it (none when there is no
    // such order).
    ShownRow shown(const QString& number) const;

    // "删除" of the workbench: the open order and its lines, after the question.
    bool deleteOrder(const ShownRow& order);
    bool deleteOrder(const QString& number) { return deleteOrder(shown(number)); }
    // "删除" of the line panel: one line of an open order, after the question;
    // the fees follow. The line as the panel showed it (RepairLines::kLineColumns).
    bool deleteLine(const ShownRow& line);
    bool deleteLine(qint64 lineId);

    // Is the order open (on the first tab)?
    bool isOpen(const QString& number) const;
    // Inside the caller's transaction: the order is still the one shown, open
    // (`open`) or archived as shown, and, with `whole`, every column shown as
    // read; otherwise `prompt` (when given) is told why (gone, no longer open,
    // no longer archived, changed).
    bool stillShown(const ShownRow& order, bool open, bool whole, Prompt* prompt) const;

    enum class Outcome {
        Saved, // the state is written; the order stays open
        Cancelled, // archived as cancelled
        PickedUp, // archived as picked up, its payment and parts sale posted
        Declined, // a question answered No: nothing written
        Refused, // a check refused; its message is shown; nothing written
        Stale, // deleted or changed on another PC since it was read: told, nothing written
    };
    // The state dialog of an open order ("wxgl_zt" and "wxgl_qz"). With the
    // repair state "已取消" (after its question) the order is archived as
    // cancelled and nothing is posted. Otherwise, in the pickup mode
    // (`pickupAllowed`), the pickup state "已完成" settles and posts the order
    // (archived as picked up). The state, the archiving and every posting
    // are one transaction, on the order as `order` shows it.
    Outcome saveState(const ShownRow& order, const RepairState& st, bool pickupAllowed,
        const QDateTime& now = QDateTime::currentDateTime());
    Outcome saveState(const QString& number, const RepairState& st, bool pickupAllowed,
        const QDateTime& now = QDateTime::currentDateTime())
    {
        return saveState(shown(number), st, pickupAllowed, now);
    }
    // "wxgl_zt2": settlement state and date of an archived order.
    bool saveSettlement(const ShownRow& order, const QString& jszt, const QString& jsrq);
    bool saveSettlement(const QString& number, const QString& jszt, const QString& jsrq)
    {
        return saveSettlement(shown(number), jszt, jsrq);
    }

    // "撤回": the parts sale's approval is taken back first, then the
    // order's own postings go and it is open again, all in one transaction;
    // a refused sales un-approval leaves everything as it was.
    bool withdraw(const ShownRow& order);
    bool withdraw(const QString& number) { return withdraw(shown(number)); }

    // The order sheet: part lines, service lines (one row "无" when there is
    // none) and the variables.
    struct Sheet {
        Rows parts;
        Rows services;
        std::vector<std::pair<QString, QString>> variables;
    };
    Sheet sheet(const QString& number) const;
    // The company's data as the list reports show it, and the period.
    std::vector<std::pair<QString, QString>> listVariables(const QDate& from, const QDate& to) const;

    // Report files.
    static QString sheetReport() { return QStringLiteral("wxd.fr3"); }
    static QString openListReport() { return QStringLiteral("wxdyhxx.fr3"); }
    static QString archivedReport(View v);

private:
    struct Split {
        bool hasParts = false;
        double partsPaid = 0;
        double servicePaid = 0;
        double serviceDue = 0;
    };
    Split splitPayment(const Rows& order) const;
    void postService(const Rows& order, const Split& split);
    QString postPartsSale(const Rows& order, const QString& when, double paid);

    Session& s_;
    Prompt& p_;
};

} // namespace kav
