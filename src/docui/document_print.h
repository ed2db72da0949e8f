#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace kav {

class Prompt;
class Report;
class Session;

// One saved document to print: its number, the header kind of setPrinDjHead
// ("cgjh", "spxs", ...), the line kind of getPrinSpSql ("CJ", "XS", ...) and
// the template file under report/ (empty: the one the settings chose for the
// kind, ReportFiles).
struct DocumentPrint {
    QString number;
    QString headerKind;
    QString lineKind;
    QString templateFile;
};

// The template file the settings chose for a header kind ("spxs" ->
// ReportFiles.spxs, "SC" with line kind "ST" -> ReportFiles.sctk, ...); empty
// for kinds the settings do not choose.
QString documentTemplate(const Session& session, const DocumentPrint& doc);

// Loads the template, the document's lines (frxDBDataset1) and its header
// variables into `report`, in the order the binding needs (template first).
// Throws ReportError for a missing or unreadable template.
void bindStoredDocument(Report& report, Session& session, const DocumentPrint& doc);

// What a printing form does for a saved document: the choice of template
// variant first when the settings ask for it (sales bills, purchase
// receipts), then the binding, then the preview, or the print without dialog
// when `direct`. A template that cannot be read is told to the operator.
// `preview`, when set, takes the bound report instead of the preview window.
void printStoredDocument(Session& session, Prompt& prompt, QWidget* parent, DocumentPrint doc, bool direct = false,
    const std::function<void(Report&)>& preview = {});

} // namespace kav
