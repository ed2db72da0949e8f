#include "core/system_settings.h"

#include "core/rights.h"
#include "core/session.h"
#include "core/text_helpers.h"

#include <QStringList>

namespace kav {

bool SystemSettings::flag(const QString& column) const
{
    return isTrueValue(text(column));
}

int SystemSettings::option(const QString& column) const
{
    bool ok = false;
    const int v = text(column).trimmed().toInt(&ok);
    return ok ? v : -1;
}

double SystemSettings::number(const QString& column) const
{
    return text(column).trimmed().toDouble();
}

namespace {

// An integer field read from a text: null reads as 0, like an empty field.
int fieldInt(const QString& t)
{
    if (t.trimmed().isEmpty())
        return 0;
    bool ok = false;
    const int v = t.trimmed().toInt(&ok);
    if (!ok)
        throw std::runtime_error(QStringLiteral("'%1' is not a valid integer value").arg(t).toStdString());
    return v;
}

const QStringList& xtcsColumns()
{
    static const QStringList cols = [] {
        QStringList out;
#define KAV_XTCS_NAME(name, kind) out << QStringLiteral(#name);
        KAV_XTCS_COLUMNS(KAV_XTCS_NAME)
#undef KAV_XTCS_NAME
        return out;
    }();
    return cols;
}

QString firstRowText(const Rows& r, const QString& col)
{
    // A column that is not there is an error, as reading a missing field is;
    // an empty result reads as null.
    const int c = r.columnIndex(col);
    if (c < 0)
        throw DbError(QStringLiteral("field '%1' not found").arg(col));
    return r.empty() ? QString() : r.text(0, c);
}

void loadCompany(Session& s)
{
    const Rows r = s.dm().openSelect(QStringLiteral("select * from qmv_company"));
    CompanyInfo& c = s.settings.company;
    c.c_name = firstRowText(r, QStringLiteral("c_name"));
    c.c_tele = firstRowText(r, QStringLiteral("c_tele"));
    c.c_lxr = firstRowText(r, QStringLiteral("c_lxr"));
    c.c_address = firstRowText(r, QStringLiteral("c_address"));
    c.c_jc = firstRowText(r, QStringLiteral("c_jc"));
    c.c_note = firstRowText(r, QStringLiteral("c_note"));
}

void loadXtcs(Session& s)
{
    SystemSettings& st = s.settings;
    try {
        const Rows r = s.dm().openSelect(QStringLiteral("select * from qmv_xtcs"));
        // Column by column, so that a column missing from an old database
        // stops here and keeps the later ones as they were.
        for (const QString& col : xtcsColumns())
            st.values.insert(col, firstRowText(r, col));
        st.amountDecimals = fieldInt(st.text(QStringLiteral("cs_xsws")));
        st.qtyDecimals = fieldInt(st.text(QStringLiteral("cs_cbjs")));
        st.formFontSize = fieldInt(st.text(QStringLiteral("cs_cs031"))) + 8;
    } catch (const std::exception&) { }
}

bool inDecimalRange(int n)
{
    return n >= 0 && n <= 8;
}

void normalise(SystemSettings& st)
{
    auto set = [&st](const char* col, const QString& v) { st.values.insert(QString::fromUtf8(col), v); };
    if (st.text(QStringLiteral("cs_zdzk")).isEmpty())
        set("cs_zdzk", QStringLiteral("0"));
    if (st.text(QStringLiteral("cs_jews")).isEmpty())
        set("cs_jews", QStringLiteral("2"));
    if (!inDecimalRange(st.option(QStringLiteral("cs_jews"))))
        set("cs_jews", QStringLiteral("2"));
    if (!inDecimalRange(st.amountDecimals))
        st.amountDecimals = 2;
    if (!inDecimalRange(st.qtyDecimals))
        st.qtyDecimals = 2;
    if (!st.cs_zjews())
        set("cs_jews", QString::number(st.amountDecimals));
    if (st.text(QStringLiteral("cs_djrq")).isEmpty())
        set("cs_djrq", QStringLiteral("0"));
}

void loadRights(Session& s)
{
    SystemSettings& st = s.settings;
    st.canSeeCbj = hasRight(s, RightModule::qtcz, 16);
    st.canModiDjRq = hasRight(s, RightModule::qtcz, 17);
    st.canSeeXsj = hasRight(s, RightModule::qtcz, 18);
    st.canSeeAllPrice = st.canSeeCbj && st.canSeeXsj;
    st.canModiXscbj = hasRight(s, RightModule::xsgl, 15);
}

// Which template each document kind prints with: the retail-price layout when
// retail prices are on, the layouts without prices for an operator who may not
// see them.
void chooseReportFiles(SystemSettings& st)
{
    ReportFiles& f = st.reportFiles;
    // Sales documents: the plain layout, "2" with retail prices, "4" without
    // sale prices (which wins).
    const QString sales = !st.canSeeXsj ? QStringLiteral("4") : st.cs_lsj() ? QStringLiteral("2") : QString();
    f.spxs = QStringLiteral("spxs%1.fr3").arg(sales);
    f.xsth = QStringLiteral("xsth%1.fr3").arg(sales);
    // Valued at cost or at the preset purchase price, a transfer's price and
    // amount are costs: an operator without the cost-price right prints the
    // layout without them ("3"), as for every other document that shows
    // costs (the plain layout told that operator what goods cost).
    f.kcdb = st.text(QStringLiteral("cs_dbdj")) == QLatin1String("1") ? QStringLiteral("kcdbd2.fr3")
        : st.canSeeCbj                                                 ? QStringLiteral("kcdbd.fr3")
                                                                       : QStringLiteral("kcdbd3.fr3");
    // Documents that show costs: "2" is the layout without them.
    const QString cost = st.canSeeCbj ? QString() : QStringLiteral("2");
    const std::pair<QString ReportFiles::*, const char*> costKinds[] = {
        { &ReportFiles::cgjh, "cgjh" },
        { &ReportFiles::cgth, "cgth" },
        { &ReportFiles::bmly, "bmlyd" },
        { &ReportFiles::bmth, "bmthd" },
        { &ReportFiles::scrk, "scrkd" },
        { &ReportFiles::sctk, "sctkd" },
    };
    for (const auto& [field, base] : costKinds)
        f.*field = QString::fromUtf8(base) + cost + QStringLiteral(".fr3");
}

void loadBackup(Session& s)
{
    BackupSettings& b = s.settings.backup;
    b.back_exit = QStringLiteral("0");
    b.back_auto = QStringLiteral("0");
    const Rows r = s.dm().openSelect(QStringLiteral("select * from qmv_backup"));
    b.back_sj = fieldInt(firstRowText(r, QStringLiteral("back_sj")));
    b.back_auto = firstRowText(r, QStringLiteral("back_auto"));
    b.back_exit = firstRowText(r, QStringLiteral("back_exit"));
    if (isTrueValue(b.back_auto))
        b.back_auto = QStringLiteral("1");
    if (isTrueValue(b.back_exit))
        b.back_exit = QStringLiteral("1");
}

void loadJfsz(Session& s)
{
    try {
        const Rows r = s.dm().openSelect(QStringLiteral("select * from qmv_jfsz"));
        JfszSettings& j = s.settings.jfsz;
#define KAV_JFSZ_READ(name) j.name = firstRowText(r, QStringLiteral(#name));
        KAV_JFSZ_COLUMNS(KAV_JFSZ_READ)
#undef KAV_JFSZ_READ
    } catch (const std::exception&) { }
}

} // namespace

void loadSystemSettings(Session& session)
{
    loadCompany(session);
    loadXtcs(session);
    normalise(session.settings);
    loadRights(session);
    chooseReportFiles(session.settings);
    loadBackup(session);
    loadJfsz(session);
}

} // namespace kav
