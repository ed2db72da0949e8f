#pragma once

#include "core/session.h"
#include "temp_program.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <ostream>

#include "qt_print.h"

namespace kavtest {

// STOPGAP until the schema engine is on main: makes the tables these tests
// touch with their documented columns. Types: t text, n number, i integer,
// b yes/no.
inline void makeTable(kav::Db& db, const QString& name, const QString& columns)
{
    QStringList cols{QStringLiteral("id INTEGER PRIMARY KEY AUTOINCREMENT")};
    for (const QString& c : columns.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString col = c.section(QLatin1Char(':'), 0, 0);
        const QString t = c.section(QLatin1Char(':'), 1, 1);
        if (t == QLatin1String("n"))
            cols << col + QStringLiteral(" REAL null");
        else if (t == QLatin1String("i"))
            cols << col + QStringLiteral(" int null");
        else if (t == QLatin1String("b"))
            cols << col + QStringLiteral(" bit NOT NULL DEFAULT 0");
        else
            cols << col + QStringLiteral(" varchar(64) COLLATE NOCASE null");
    }
    db.exec(QStringLiteral("create table %1 (%2)").arg(name, cols.join(QStringLiteral(", "))));
}

inline void makeServiceTables(kav::Db& db)
{
    makeTable(db, "qmv_role", "r_sn r_name cggl xsgl scjg scjh kcgl wlzk tjgl rcgl qtcz");
    makeTable(db, "qmv_admin", "a_sn a_name r_sn a_zreoje:n a_pos:b a_pwd a_jy:b a_jyt:i");
    makeTable(db, "qmv_ckxx", "ck_sn ck_name ck_jm ck_fzr ck_aname ck_asn ck_tele ck_address ck_note ck_default:b ck_pos:b");
    makeTable(db, "qmv_user", "u_sn u_name u_jm u_duty u_tele u_address u_note u_tc:n u_cgpl:i u_xspl:i u_cg:b u_xs:b "
                              "u_kc:b u_jy:b u_tcfs:i u_zdlr:n u_tctxt ck_sn ck_name u_fdmc");
    makeTable(db, "qmv_ghsxx", "ghs_sn ghs_name ghs_jm ghs_lxr ghs_tele ghs_address ghs_note ghs_lwje:n ghs_default:b "
                               "ghs_pl:i ck_sn ck_name ghs_forbid:b gt_name z_name");
    makeTable(db, "qmv_khxx", "kh_sn kh_name kh_jm kh_lxr kh_tele kh_address kh_note kh_lwje:n kh_default:b kh_pl:i "
                              "ck_sn ck_name kh_forbid:b kh_uname kh_usn kt_sn kt_name z_name");
    makeTable(db, "qmv_khtype", "kt_sn kt_name kt_default:b");
    makeTable(db, "qmv_zone", "z_sn z_name z_jm z_default:b");
    makeTable(db, "qmv_log", "log_time a_name log_note");
    makeTable(db, "qmv_goodsclass", "gc_sn gc_name gc_jm gc_key:i gc_pid:i gc_cid:i");
    makeTable(db, "qmv_goods", "g_sn g_name g_jm g_jj:n g_sj:n g_sj1:n g_sj2:n g_sj3:n g_sj4:n g_sj5:n g_lsj:n g_kc:n "
                               "g_zhxs:n dw_name2 g_sptm g_pjjj:n gc_cid:i gc_sn dw_name");
    makeTable(db, "qmv_goodsdw", "g_sn dw_name g_sptm g_zhxs:n g_jj:n g_sj:n g_sj1:n g_sj2:n g_sj3:n g_sj4:n g_sj5:n "
                                 "g_lsj:n g_scjj:n g_cbj:n g_pjjj:n");
    makeTable(db, "qmv_goodstm", "g_sn g_tmbz g_sptm");
    makeTable(db, "qmv_khbj", "g_sn kb_bj:n kh_sn kb_bjrq u_sn a_name kb_note");
    makeTable(db, "qmv_kcsp", "kc_sl:n kc_cbj:n kc_zsl:n kc_xssl:n kc_zcb:n g_sn ck_sn");
    makeTable(db, "qmv_lsxsd", "gl_djh kh_sn ck_sn ls_xsrq u_sn a_name ls_status:i");
    makeTable(db, "qmv_lsxssp", "gl_djh g_sn ls_dj:n ls_sl:n a_name dw_name g_zhxs:n");
    makeTable(db, "qmv_lsxssptemp", "gl_djh g_sn a_name");
    makeTable(db, "qmv_posxssp", "gl_djh g_sn a_name");
    makeTable(db, "qmv_pzzc", "gl_djh kh_sn a_name");
    makeTable(db, "qmv_pzzctmp", "gl_djh g_sn a_name");
    makeTable(db, "qmv_ysyfk_dj", "gl_djh k_rq a_name");
    makeTable(db, "qmv_jhsp", "gl_djh g_sn a_name");
    makeTable(db, "qmv_tempspxf", "g_sn a_name");
    makeTable(db, "qmv_tempspxf2", "g_sn a_name");
    makeTable(db, "qmv_htgl", "gl_djh ht_sn ht_rq ht_name ht_jm ht_note ht_path ht_fujian ht_fjname ht_type a_name u_sn "
                              "ghs_sn");
    makeTable(db, "qmv_import", "i_fieldid i_fieldname i_tablename");
}

// A fresh account set with the service tables, the administrator logged in.
class ServicesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        prog.openEmptyAccountSet();
        makeServiceTables(db());
        db().exec("insert into qmv_role (r_sn, r_name, cggl, xsgl, kcgl, wlzk, tjgl, qtcz) values "
                  "('100001', '系统管理员', ?, ?, ?, ?, ?, ?)",
                  {all1(), all1(), all1(), all1(), all1(), all1()});
        db().exec("insert into qmv_admin (a_sn, a_name, r_sn, a_pwd) values ('100001', 'admin', '100001', '')");
        db().exec("insert into qmv_ckxx (ck_sn, ck_name, ck_asn, ck_default) values ('100001', '主仓库', '100001,', 1)");
        loginAs("100001", "admin", "100001");
    }

    static QString all1() { return QString(60, QLatin1Char('1')); }

    void loginAs(const QString& aSn, const QString& aName, const QString& rSn)
    {
        s().login.a_sn = aSn;
        s().login.a_name = aName;
        s().login.r_sn = rSn;
    }
    // The rows of a query as the program shows them: columns joined by "/",
    // rows by ",".
    QString rowsText(const QString& sql, const kav::Params& params = {})
    {
        const kav::Rows r = db().rows(sql, params);
        QStringList rows;
        for (int i = 0; i < r.size(); ++i) {
            QStringList cols;
            for (int c = 0; c < r.columnCount(); ++c)
                cols << r.text(i, c);
            rows << cols.join(QLatin1Char('/'));
        }
        return rows.join(QLatin1Char(','));
    }
    void setSetting(const QString& column, const QString& value) { s().settings.values.insert(column, value); }

    kav::Session& s() { return prog.session(); }
    kav::Db& db() { return prog.db(); }
    TempProgram prog;
};

}  // namespace kavtest
