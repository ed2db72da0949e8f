#pragma once

#include "accounts/voucher.h"
#include "core/lookups.h"

#include <QDate>
#include <QString>

#include <utility>
#include <vector>

class QWidget;

namespace kav {

class Prompt;
class Session;

// Previews a voucher template (report/<file>) with the voucher's variables,
// the company's data and the currency symbol of the settings.
void previewVoucher(Session& session, Prompt& prompt, QWidget* parent, const QString& file, const Voucher& v);

// Previews a list template over the rows of `query`, with the period as the
// variables date1 and date2; `dataSet` names the rows' data set when the
// template reads another than the line data set. Nothing is printed for an
// empty list.
void previewPeriodList(Session& session, Prompt& prompt, QWidget* parent, const QString& file, const SqlQuery& query,
    const QDate& from, const QDate& to, const QString& dataSet = {},
    std::vector<std::pair<QString, QString>> variables = {});

} // namespace kav
