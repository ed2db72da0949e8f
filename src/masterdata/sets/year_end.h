#pragma once

#include "core/db/shown_row.h"

#include <functional>

#include <QDate>
#include <QDateTime>
#include <QString>

namespace kav {

class Prompt;
class Session;

// The settlement TF_Nzjs of the logged-in account set at a date: a summary
// of the documents up to that date in qmv_nj, the documents themselves, the
// log, the due registrations and the expenses up to it deleted, and the
// ledger rows up to it replaced by one carry-over row per goods item and
// warehouse, party and cash account holding the running balance at that date.
class YearEndSettlement {
public:
    YearEndSettlement(Session& session, Prompt& prompt)
        : session_(session)
        , prompt_(prompt)
    { }

    // 31 December of the year before `today`.
    static QDate defaultDate(const QDate& today = QDate::currentDate());
    // "将删除： <date> 及该日期之前的全部数据！"
    static QString hintText(const QDate& date);
    // The grid of past settlements.
    static QString listSql();

    // btn_OKClick: questions, the optional backup beside the program, then
    // the settlement as one transaction. True when it ran to the end.
    // `listAgain` runs once the settlement is written, before "结算完成！" is
    // shown, so the window lists the new settlement under that message;
    // `started` runs once both questions are answered yes, before anything
    // is backed up or written.
    bool settle(const QDate& date, bool withBackup, const QDateTime& now = QDateTime::currentDateTime(),
        const std::function<void()>& listAgain = {}, const std::function<void()>& started = {});
    // 删除: asks, then deletes the summary row as the list showed it (its id,
    // settlement day, date and item); refused when another PC deleted or
    // changed it.
    bool deleteRow(const ShownRow& row);
    static const QStringList& listColumns();

    // The carry-over mark of every row the settlement rewrites.
    static const QString& carryOverMark();

private:
    QString backup(const QDateTime& now);
    void summarise(const QString& d, const QString& date, const QDate& today);
    void deleteDocuments(const QString& d);
    void carryOverLedgers(const QString& d);

    Session& session_;
    Prompt& prompt_;
};

inline const QString kNzjsDone = QStringLiteral("结算完成！");

} // namespace kav
