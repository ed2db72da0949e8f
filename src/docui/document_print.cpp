/*
 * Prints or previews one saved document. printStoredDocument settles the template, has
 * bindStoredDocument fill a fresh report, and sends it to the printer, the caller's preview or the
 * standard window.
 */
#include "docui/document_print.h"
#include "posting/print/print_data_sets.h"
#include "widgets/report/report_windows.h"

#include "core/prompt.h"
#include "core/session.h"
#include "docui/prin_sele.h"
#include "posting/kinds/posting_kind.h"
#include "posting/print/print_binding.h"
#include "report/report.h"

namespace kav {

QString documentTemplate(const Session& session, const DocumentPrint& doc)
{
    // The lines name the kind: a return prints its own lines under its
    // family's header.
    const PostingKind* k = findPostingKind(doc.lineKind);
    // chosenTemplate is a pointer to a member of reportFiles, so each kind names its own setting.
    // An unknown kind, or one without such a setting, gives an empty name.
    return k && k->chosenTemplate ? session.settings.reportFiles.*(k->chosenTemplate) : QString();
}

void bindStoredDocument(Report& report, Session& session, const DocumentPrint& doc)
{
    // A template named by the caller wins over the settings.
    const QString file = doc.templateFile.isEmpty() ? documentTemplate(session, doc) : doc.templateFile;
    guardDocumentPrint(report, session, doc.lineKind);
    // Loading resets the variables, so the header comes after it.
    report.loadFromFile(reportTemplatePath(session.programDir(), file));
    const SqlQuery lines = getPrinSpSql(session, doc.number, doc.lineKind);
    bindPrintRows(report, session.db().rows(lines.sql, lines.params));
    report.applyVariables(setPrinDjHead(session, doc.number, doc.headerKind));
    report.setExportName(doc.number);
}

void printStoredDocument(Session& session, Prompt& prompt, QWidget* parent, DocumentPrint doc, bool direct,
    const std::function<void(Report&)>& preview)
{
    const PostingKind* k = findPostingKind(doc.lineKind);
    const bool asks = k && !k->printChoiceSetting.isEmpty() && session.settings.flag(k->printChoiceSetting);
    if (!direct && asks) {
        // Tells the choice window which kind it is for, and is cleared afterwards so that no later
        // window sees it.
        session.dlg.prinSeleKind = doc.headerKind;
        TF_PrinSele choice(session, parent, &prompt);
        choice.exec();
        session.dlg.prinSeleKind.clear();
        // Looked up again because the choice may have changed the settings; it replaces any
        // template the caller passed.
        doc.templateFile = documentTemplate(session, doc);
    }
    try {
        Report report;
        bindStoredDocument(report, session, doc);
        if (direct)
            printReport(report, parent, false);
        else if (preview)
            preview(report);
        else
            previewReport(report, parent);
    } catch (const ReportError& e) {
        prompt.info(e.message());
    }
}

} // namespace kav
