/*
 * Decides under which data set names a report's rows are bound, and which figures the report may
 * show. A fixed table gives the names for the shipped templates; for any other file they are
 * gathered from the loaded template and the caller. bindPrintRows then sets the same rows under
 * each name found, so the template must be loaded before it is called. The guard functions install
 * filters on the report that are asked about fields and variables by name.
 */
#include "posting/print/print_data_sets.h"

#include <QFileInfo>
#include <QSet>

namespace kav {

namespace {

// Template file -> the data sets it reads (the names its master bands run
// over and its fields name), for every template the program ships. Document
// templates read their lines as frxDBDataset1; list templates mostly under
// their own name. Kept in step with the templates by a test.
const std::vector<TemplateDataSets>& table()
{
    // Built once, on first use, and kept until the program ends, so the references and pointers
    // handed out below stay valid. An entry with an empty list is a template that reads no rows at
    // all, which is not the same as a file missing from the table.
    static const std::vector<TemplateDataSets> t = {
        { "bmbfd.fr3", { "frxDBDataset1" } },
        { "bmbfd2.fr3", { "frxDBDataset1" } },
        { "bmlycx.fr3", { "bmlycx" } },
        { "bmlyd.fr3", { "frxDBDataset1" } },
        { "bmlyd2.fr3", { "frxDBDataset1" } },
        { "bmlydjb.fr3", { "bmlydjb" } },
        { "bmlydsh.fr3", { "bmlydsh" } },
        { "bmlyhzb.fr3", { "bmlyhzb" } },
        { "bmlyhzbbm.fr3", { "bmlyhzbbm" } },
        { "bmlymxb.fr3", { "bmlymxb" } },
        { "bmthd.fr3", { "frxDBDataset1" } },
        { "bmthd2.fr3", { "frxDBDataset1" } },
        { "bmthdjb.fr3", { "frxDBDataset1" } },
        { "bmthdsh.fr3", { "frxDBDataset1" } },
        { "bmthhzb.fr3", { "frxDBDataset1" } },
        { "bmthmxb.fr3", { "frxDBDataset1" } },
        { "bsby.fr3", { "frxDBDataset1" } },
        { "bsby2.fr3", { "frxDBDataset1" } },
        { "bsbydjb.fr3", { "bsbydjb" } },
        { "bsbydsh.fr3", { "bsbydsh" } },
        { "bsbyhzb.fr3", { "bsbyhzb" } },
        { "bsbymxb.fr3", { "bsbymxb" } },
        { "cfd.fr3", { "frxDBDataset1" } },
        { "cfd2.fr3", { "frxDBDataset1" } },
        { "cgd.fr3", { "frxDBDataset1" } },
        { "cgd2.fr3", { "frxDBDataset1" } },
        { "cgjh.fr3", { "frxDBDataset1" } },
        { "cgjh2.fr3", { "frxDBDataset1" } },
        { "cgjhdjb.fr3", { "frxDBDataset1" } },
        { "cgjhdsh.fr3", { "frxDBDataset1" } },
        { "cgjhhzb.fr3", { "frxDBDataset1" } },
        { "cgjhmxb.fr3", { "frxDBDataset1" } },
        { "cgth.fr3", { "frxDBDataset1" } },
        { "cgth2.fr3", { "frxDBDataset1" } },
        { "cgthdjb.fr3", { "frxDBDataset1" } },
        { "cgthdsh.fr3", { "frxDBDataset1" } },
        { "cgthhzb.fr3", { "frxDBDataset1" } },
        { "cgthmxb.fr3", { "frxDBDataset1" } },
        { "ckgl.fr3", { "frxDBDataset1" } },
        { "cktjb.fr3", { "cktjb" } },
        { "fhcbdjb.fr3", { "fhcbdjb" } },
        { "fhcbhzb.fr3", { "fhcbhzb" } },
        { "fhdzd.fr3", { "fhdzd" } },
        { "fyd.fr3", {} },
        { "fyjsrdsh.fr3", { "fyjsrdsh" } },
        { "fyjsrhzb.fr3", { "fyjsrhzb" } },
        { "fyjsrmxb.fr3", { "fyjsrmxb" } },
        { "ghsgl.fr3", { "frxDBDataset1" } },
        { "goodsprice.fr3", { "frxDBDataset1" } },
        { "jthcxdjb.fr3", { "frxDBDataset1" } },
        { "jthcxhzb.fr3", { "frxDBDataset1" } },
        { "jthmxb.fr3", { "frxDBDataset1" } },
        { "kbd.fr3", { "frxDBDataset1" } },
        { "kbd2.fr3", { "frxDBDataset1" } },
        { "kccx.fr3", { "frxDBDataset1" } },
        { "kcdbd.fr3", { "frxDBDataset1" } },
        { "kcdbd2.fr3", { "frxDBDataset1" } },
        { "kcdbd3.fr3", { "frxDBDataset1" } },
        { "kcdbdjb.fr3", { "frxDBDataset1" } },
        { "kcdbdsh.fr3", { "frxDBDataset1" } },
        { "kcdbhzb.fr3", { "frxDBDataset1" } },
        { "kcdbmxb.fr3", { "frxDBDataset1" } },
        { "kcpdd.fr3", { "frxDBDataset1" } },
        { "kcpddjb.fr3", { "kcpddjb" } },
        { "kcpddsh.fr3", { "kcpddsh" } },
        { "kcpdmxb.fr3", { "kcpdmxb" } },
        { "khgl.fr3", { "frxDBDataset1" } },
        { "khjh.fr3", { "frxDBDataset1" } },
        { "pzmb.fr3", { "frxDBDataset1" } },
        { "qmvtjhzb.fr3", { "qmvtjhzb" } },
        { "qmvtjmxb.fr3", { "qmvtjmxb" } },
        { "rktjb.fr3", { "rktjb" } },
        { "scrkd.fr3", { "frxDBDataset1" } },
        { "scrkd2.fr3", { "frxDBDataset1" } },
        { "scrkdjb.fr3", { "scrkdjb" } },
        { "scrkdsh.fr3", { "scrkdsh" } },
        { "scrkhzb.fr3", { "scrkhzb" } },
        { "scrkmxb.fr3", { "scrkmxb" } },
        { "sctkd.fr3", { "frxDBDataset1" } },
        { "sctkd2.fr3", { "frxDBDataset1" } },
        { "sctkdjb.fr3", { "sctkdjb" } },
        { "sctkdsh.fr3", { "sctkdsh" } },
        { "sctkhzb.fr3", { "sctkhzb" } },
        { "sctkmxb.fr3", { "sctkmxb" } },
        { "shdzd.fr3", { "shdzd" } },
        { "sjtxkc.fr3", { "sjtxkc" } },
        { "spxs.fr3", { "frxDBDataset1" } },
        { "spxs2.fr3", { "frxDBDataset1" } },
        { "spxs4.fr3", { "frxDBDataset1" } },
        { "spxsdjb.fr3", { "frxDBDataset1" } },
        { "spxsdsh.fr3", { "frxDBDataset1" } },
        { "spxshzb.fr3", { "frxDBDataset1" } },
        { "spxsmxb.fr3", { "frxDBDataset1" } },
        { "spxxgl.fr3", { "frxDBDataset1" } },
        { "thtjb.fr3", { "thtjb" } },
        { "tktjb.fr3", { "tktjb" } },
        { "txm.fr3", { "frxDBDataset1" } },
        { "user.fr3", { "frxDBDataset1" } },
        { "wxd.fr3", { "frxDBDataset1", "frxDBDataset6" } },
        { "wxdclxx.fr3", { "wxdclxx" } },
        { "wxdpjxx.fr3", { "wxdpjxx" } },
        { "wxdwxjl.fr3", { "wxdwxjl" } },
        { "wxdyhxx.fr3", { "wxdyhxx" } },
        { "xjyhd.fr3", {} },
        { "xjyhdsh.fr3", { "xjyhdsh" } },
        { "xjyhhzb.fr3", { "xjyhhzb" } },
        { "xjyhmxb.fr3", { "xjyhmxb" } },
        { "xsd.fr3", { "frxDBDataset1" } },
        { "xsd2.fr3", { "frxDBDataset1" } },
        { "xsdjcxdjb.fr3", { "frxDBDataset1" } },
        { "xsdjcxhzb.fr3", { "frxDBDataset1" } },
        { "xshh.fr3", { "frxDBDataset1" } },
        { "xsmldjb.fr3", { "xsmldjb" } },
        { "xsmlhzb.fr3", { "xsmlhzb" } },
        { "xsth.fr3", { "frxDBDataset1" } },
        { "xsth2.fr3", { "frxDBDataset1" } },
        { "xsth4.fr3", { "frxDBDataset1" } },
        { "xsthdjb.fr3", { "frxDBDataset1" } },
        { "xsthdsh.fr3", { "frxDBDataset1" } },
        { "xsthhzb.fr3", { "frxDBDataset1" } },
        { "xsthmxb.fr3", { "frxDBDataset1" } },
        { "yfkdj.fr3", { "yfkdj" } },
        { "yfkfk.fr3", { "yfkfk" } },
        { "yfkglhzb.fr3", { "yfkglhzb" } },
        { "yfkglmxb.fr3", { "yfkglmxb" } },
        { "yfkmxb.fr3", { "yfkmxb" } },
        { "yskdj.fr3", { "yskdj" } },
        { "yskglhzb.fr3", { "yskglhzb" } },
        { "yskglmxb.fr3", { "yskglmxb" } },
        { "yskmxb.fr3", { "yskmxb" } },
        { "ysksk.fr3", { "ysksk" } },
        { "ysyffkd.fr3", { "ysyfkd" } },
        { "ysyfskd.fr3", { "ysyfkd" } },
        { "ysyfyfk.fr3", { "ysyfkd" } },
        { "ysyfysk.fr3", { "ysyfkd" } },
        { "ywylrtc.fr3", { "ywylrtc" } },
        { "ywyxsdjb.fr3", { "ywyxsdjb" } },
        { "ywyxshzb.fr3", { "ywyxshzb" } },
        { "ywyxsmxb.fr3", { "ywyxsmxb" } },
        { "ywyxstc.fr3", { "ywyxstc" } },
    };
    return t;
}

} // namespace

// Exposes the whole table, so that it can be compared with the template files; callers get a
// reference and must not expect a copy.
const std::vector<TemplateDataSets>& shippedTemplateDataSets()
{
    return table();
}

// Only the file name counts, without folder and without regard to case: "report/CGJH.FR3" finds
// the entry "cgjh.fr3". An operator's template saved under a shipped name is therefore treated as
// the shipped one. The result is null for an unlisted file, and the caller does not own it.
const TemplateDataSets* templateDataSets(const QString& file)
{
    const QString name = QFileInfo(file).fileName();
    for (const TemplateDataSets& t : table())
        if (name.compare(QString::fromUtf8(t.file), Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

// For a listed file the table alone decides, and neither the loaded bands nor the caller's name
// are looked at. For other files the names are collected in a fixed order, each kept once
// regardless of case.
QStringList printDataSets(const QString& file, const ReportTemplate& loaded, const QString& callerName)
{
    QStringList names;
    if (const TemplateDataSets* t = templateDataSets(file)) {
        for (const char* n : t->dataSets)
            names << QString::fromUtf8(n);
        // Returns even when the list is empty: "fyd.fr3" yields no names, and falling through
        // would bind rows to a template that reads none.
        return names;
    }
    // A template of the operator's own: the line data set, whatever its
    // master bands run over and the caller's name for the rows.
    names << Report::kLineDataSet;
    // Only master bands with a data set name add one. A band over "FRXDBDATASET1" adds nothing if
    // the line data set is already listed in another case, so the same rows are not bound twice
    // under one name.
    for (const Band& b : loaded.bands)
        if (b.type == BandType::MasterData && !b.dataSet.isEmpty() && !names.contains(b.dataSet, Qt::CaseInsensitive))
            names << b.dataSet;
    // The caller's name comes last and may be empty, which means that the caller has none to
    // offer.
    if (!callerName.isEmpty() && !names.contains(callerName, Qt::CaseInsensitive))
        names << callerName;
    return names;
}

// The names depend on the report's current file and template, so a call before loading would bind
// under the wrong names, and loading another template calls for binding again. A template listed
// with two data sets, such as "wxd.fr3", gets these same rows under both; a form that needs
// different rows under one of them has to set that one afterwards.
void bindPrintRows(Report& report, const Rows& rows, const QString& callerName)
{
    for (const QString& name : printDataSets(report.fileName(), report.reportTemplate(), callerName))
        report.setDataSet(name, rows);
}

// Installs the filters that hold figures back while the report is filled. A field shows only if it
// is not in `heldBack` and the rights allow it at this price basis, so `heldBack` can take a field
// away but never grant one. With the Mixed basis no variable filter is installed, and the report's
// variables are left as they were.
void guardPrintFigures(Report& report, const FigureRights& rights, PriceBasis basis, const QStringList& heldBack)
{
    QSet<QString> held;
    // Names are lowered here and again at each lookup, so "G_Dj" in the list also holds back a
    // field the template spells "g_dj".
    for (const QString& f : heldBack)
        held.insert(f.toLower());
    // The filter outlives this call inside the report, so it captures copies of the rights, the
    // basis and the set. A reference to these locals would dangle by the time the report asks.
    report.setFieldGate([rights, basis, held](const QString& field) {
        return !held.contains(field.toLower()) && rights.maySee(field, basis);
    });
    // A document's header figures follow its prices; a list's variables
    // (periods, titles, a voucher's amount) are no goods figure.
    if (basis != PriceBasis::Mixed)
        report.setVariableGate(
            [rights, basis](const QString& variable) { return rights.maySee(printVariableRightOf(variable, basis)); });
}

// Works out the rights from the session at the moment of the call and passes them on, so it has to
// run after the operator has logged in. The other form serves callers that already hold a set of
// rights.
void guardPrintFigures(Report& report, const Session& session, PriceBasis basis, const QStringList& heldBack)
{
    guardPrintFigures(report, figureRights(session), basis, heldBack);
}

} // namespace kav
