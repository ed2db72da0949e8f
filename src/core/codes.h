#pragma once

#include "core/db/db.h"

#include <QDate>
#include <QString>

namespace kav {

class Session;

// Master codes, document numbers, goods-class and goods codes. Every number is
// computed from what the tables hold (largest plus one); nothing is reserved,
// so callers check isDjhUsedByOther just before saving and take a new number
// when it answers yes.

// Next master code of `table`.`column`: the largest plus 1, "100001" for the
// first. Throws when the largest code is not an integer.
QString getNewSn(Session& session, const QString& table, const QString& column);
// The same in the account-set registry (opened around the read when closed).
QString getNewSnZt(Session& session, const QString& table, const QString& column);

// A document number: prefix + yymmdd of the date + a counter from 10001.
// `table` is where drafts of the document are written (as a rule its line
// table); sales numbers also count the front-desk and point-of-sale tables,
// receivable and payable numbers the party-ledger documents.
QString getNewDjh(Session& session, const QString& table, const QString& column, const QString& prefix);
// `date` begins with "yyyy-MM-dd"; throws std::invalid_argument otherwise.
QString getNewDjhByDate(
    Session& session, const QString& table, const QString& column, const QString& prefix, const QString& date);

// Is `number` taken by rows in `table` other than the logged-in operator's own
// drafts (or, for sales numbers, by a front-desk or point-of-sale line)?
bool isDjhUsedByOther(Session& session, const QString& table, const QString& column, const QString& number);

// Code of a new goods class whose row (key `gcKey`, with its parent) exists:
// 4 digits from "1000" at the top level, the parent's code + 3 digits from
// "100" below it.
QString getNewGcSn(Session& session, int gcKey);
// Proposed code of a new goods item of the class with number `classNumber`
// (gc_cid): the number right-padded with "0" to 3 characters, then a running
// number, 8 digits in all.
QString getNewSpSn(Session& session, const QString& classNumber);

// Completes a new goods-class row: its code, its short code and gc_cid = gc_key.
void saveNewGcValue(Session& session, int gcKey);
// Renames a goods class and renews its short code.
void saveGcName(Session& session, int gcKey, const QString& name);

// id of the first row whose `column` equals `value`, "" when none.
QString getFirstId(Session& session, const QString& table, const QString& column, const QString& value);
bool isValueExists(Session& session, const QString& table, const QString& column, const QString& value);
// Does "select <column> from <table> <condition>" give a non-empty value? The
// condition is written by the caller with ? placeholders for its values.
bool isRecExists(
    Session& session, const QString& table, const QString& column, const QString& condition, const Params& params = {});

// The part of the helpers above that other services share.
namespace codes_detail {
// Throws DbError unless `name` is a plain identifier, then returns it.
const QString& identifier(const QString& name);
// Decimal integer of a stored code; throws std::runtime_error when it is none.
qint64 toInteger(const QString& text);
// "x%" with the LIKE wildcards of `prefix` escaped (use with escape '\').
QString likePrefix(const QString& prefix);
} // namespace codes_detail

} // namespace kav
