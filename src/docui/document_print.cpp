#include "docui/document_print.h"
#include "posting/print_data_sets.h"
#include "widgets/report/report_windows.h"

#include "core/prompt.h"
#include "core/session.h"
#include "docui/prin_sele.h"
#include "posting/print_binding.h"
#include "report/report.h"

namespace kav {

QString documentTemplate(const Session& session, const DocumentPrint& doc)
{
    const ReportFiles& f = session.settings.reportFiles;
    const QString& k = doc.headerKind;
    if (k == QLatin1String("spxs"))
        return f.spxs;
    if (k == QLatin1String("xsth"))
        return f.xsth;
    if (k == QLatin1String("cgjh"))
        return f.cgjh;
    if (k == QLatin1String("cgth"))
        return f.cgth;
    if (k == QLatin1String("kcdb"))
        return f.kcdb;
    if (k == QLatin1String("SC"))
        return doc.lineKind == QLatin1String("ST") ? f.sctk : f.scrk;
    if (k == QLatin1String("LY"))
        return doc.lineKind == QLatin1String("LT") ? f.bmth : f.bmly;
    return QString();
}

void bindStoredDocument(Report& report, Session& session, const DocumentPrint& doc)
{
    const QString file = doc.templateFile.isEmpty() ? documentTemplate(session, doc) : doc.templateFile;
    // Loading resets the variables, so the header comes after it.
    report.loadFromFile(reportTemplatePath(session.programDir(), file));
    const SqlQuery lines = getPrinSpSql(session, doc.number, doc.lineKind);
    bindPrintRows(report, session.db().rows(lines.sql, lines.params));
    report.applyVariables(setPrinDjHead(session, doc.number, doc.headerKind));
}

void printStoredDocument(Session& session, Prompt& prompt, QWidget* parent, DocumentPrint doc, bool direct,
    const std::function<void(Report&)>& preview)
{
    const SystemSettings& st = session.settings;
    const bool sales = doc.headerKind == QLatin1String("spxs") && st.cs_cs010();
    const bool purchase = doc.headerKind == QLatin1String("cgjh") && st.cs_cs011();
    if (!direct && (sales || purchase)) {
        session.dlg.prinSeleKind = sales ? QStringLiteral("spxs") : QStringLiteral("cgjh");
        TF_PrinSele choice(session, parent, &prompt);
        choice.exec();
        session.dlg.prinSeleKind.clear();
        doc.templateFile = sales ? st.reportFiles.spxs : st.reportFiles.cgjh;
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
