#pragma once

#include "core/figure_rights.h"
#include "core/lookups.h"
#include "report/report_variables.h"

#include <QString>
#include <QStringList>

namespace kav {

class Report;
class Session;
struct CompanyInfo;
struct DocKind;

// How a stored document is bound to its report template. A printing form
//   1. loads the template (report/<file>), which resets the report's variables;
//   2. binds the lines under the names the template reads:
//                         SqlQuery q = getPrinSpSql(session, number, "CJ");
//                         bindPrintRows(report, db.rows(q.sql, q.params));  (print_data_sets.h)
//   3. applies the header: report.applyVariables(setPrinDjHead(session, number, "cgjh"));
//   4. previews or prints.
// Variables are returned as plain data: a quote or a bracket in a customer's
// name prints as typed and never ends or changes an expression.

// Header keys of setPrinDjHead, as the registered kinds name them
// (PostingKind::printing): "cgjh" purchase receipt, "cgth" purchase return,
// "spxs" sales bill, "xsth" sales return, "xshh" goods exchange, "cgd"
// purchase order, "spdd" sales order, "kcdb" transfer, "kcpd" stocktake,
// "spcf" split, "spkb" bundle, "spbs" loss, "spby" overflow, "khjh" customer
// loan or its return, "SC" production receipt or return, "LY" department
// requisition or return.
QStringList prinDjHeadKinds();

// The header variables of one saved document, put together by the kind's
// printing hook (posting/print/print_head.h): company data, the header's
// warehouse, handler, dates, notes and amounts, the partner, the amounts in
// Chinese capitals and the partner's balance before and after the document.
// For the trading documents and orders (cgjh, cgth, spxs, xsth, xshh, cgd,
// spdd, khjh) replaceAll is set, so the template's own variables are dropped;
// the stock kinds add to them. A number without a header row gives empty
// values. Throws std::invalid_argument for an unknown kind.
ReportVariables setPrinDjHead(Session& session, const QString& number, const QString& kind);

// Line keys of getPrinSpSql, as the registered kinds name them (a kind's
// code unless it names another): "CJ", "CT", "XS", "XT", "XH", "CD", "XD", "DB",
// "BS", "BY", "CF", "KB", "PD", "khjh", "SC", "ST", "LY", "LT".
QStringList prinSpKinds();

// The statement of the printed lines of one document (the data set
// frxDBDataset1), in the print order of the settings. Purchase receipts ("CJ")
// and sales bills ("XS") are padded with blank rows up to the next multiple of
// the fixed page size (cs_cs006 / cs_cs005) through the operator's rows of
// qmv_tempspxf; the blank rows carry only the document number. Every call logs the print ("打印采购进货单", ...). Runs
// in one transaction. Throws std::invalid_argument for an unknown kind.
SqlQuery getPrinSpSql(Session& session, const QString& number, const QString& kind);

// How the printed figures of a document whose lines have the key `lineKind`
// ("CJ", or a kind's code) are priced: purchase and stock documents at cost,
// sales at sale prices (Mixed for a key no kind prints).
PriceBasis printedPrices(const Session& session, const QString& lineKind);

// How a document kind's lines, pickers and prints are priced: as its printed
// lines, else by its price columns ("xs" sale prices, other kinds costs).
PriceBasis documentPrices(const Session& session, const DocKind& kind);

// A document's print holds back what its operator may not see, its lines and
// its header's figures (guardPrintFigures, print_data_sets.h), as its kind is
// priced.
void guardDocumentPrint(Report& report, const Session& session, const QString& lineKind);

// The five company variables comName, comTele, comLxr, comAddress, comNote,
// which list prints set as well.
ReportVariables companyVariables(const CompanyInfo& company);

} // namespace kav
