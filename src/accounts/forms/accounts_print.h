#pragma once

#include "accounts/voucher.h"
#include "core/lookups.h"

#include <QByteArray>
#include <QDate>
#include <QString>

#include <utility>
#include <vector>

class QWidget;

namespace kav {

class DataGrid;
class Prompt;
class Session;

// Previews a voucher template (report/<file>) with the voucher's variables,
// the company's data (unless `companyVariables` is false: the voucher a cash
// entry editor prints of what it shows) and the currency symbol of the
// settings. A window that carries a design of its own passes it as
// `builtInDesign`: it previews when the template file is missing.
void previewVoucher(Session& session, Prompt& prompt, QWidget* parent, const QString& file, const Voucher& v,
    bool companyVariables = true, const QByteArray& builtInDesign = {});

// Previews a list template over the rows the grid shows, under the data-set
// name the template reads, with the period as the variables date1 and date2.
// Nothing is printed for an empty list. A window that carries a design of
// its own passes it as `builtInDesign`: it prints when the file is missing.
void previewPeriodList(Session& session, Prompt& prompt, QWidget* parent, const QString& file, const DataGrid& grid,
    const QDate& from, const QDate& to, const QString& dataSet, std::vector<std::pair<QString, QString>> variables = {},
    const QByteArray& builtInDesign = {});

} // namespace kav
