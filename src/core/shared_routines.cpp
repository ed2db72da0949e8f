/*
 * Runs small database jobs that several parts of the program share, on the connection of the
 * session passed in and with the login name or program folder taken from it. Apart from setSpFzdw,
 * the routines let database errors through to the caller. No transaction is opened here, so
 * routines with several statements can stop halfway unless the caller has one open. deleteHt also
 * removes a file, whose path attachmentFile works out first.
 */
#include "core/shared_routines.h"

#include "core/codes.h"
#include "core/pinyin.h"
#include "core/session.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kav {

void clearTempSpxf(Session& session)
{
    Db& db = session.db();
    db.exec(QStringLiteral("delete from qmv_tempspxf where a_name=?"), { session.login.a_name });
    db.exec(QStringLiteral("delete from qmv_tempspxf2 where a_name=?"), { session.login.a_name });
}

// Both conditions matter: lines another operator holds under the same number stay.
void deletePzzcTmp(Session& session, const QString& number)
{
    session.db().exec(
        QStringLiteral("delete from qmv_pzzctmp where gl_djh=? and a_name=?"), { number, session.login.a_name });
}

// Warehouses that already have a row for the item are left out by the subquery, so a repeated call
// adds nothing and existing stock figures stay untouched.
void checkYhspKc(Session& session)
{
    session.db().exec(QStringLiteral("insert into qmv_kcsp (kc_sl,kc_cbj,kc_xssl,ck_sn,g_sn,kc_zsl) "
                                     "select 0,0,0,ck_sn,?,0 from qmv_ckxx "
                                     "where ck_sn not in (select ck_sn from qmv_kcsp where g_sn=?)"),
        { kYhspSn, kYhspSn });
}

void setSpFzdw(Session& session, const QString& goods)
{
    try {
        Db& db = session.db();
        // The lowest id with a positive factor wins: with factors 0, 12 and 6 in id order, the
        // unit with 12 is taken.
        const Rows r = db.rows(QStringLiteral("select g_zhxs,dw_name from qmv_goodsdw where g_zhxs>0 and g_sn=? "
                                              "order by id limit 1"),
            { goods });
        if (!r.empty()) {
            const QString factor = r.text(0, QStringLiteral("g_zhxs"));
            db.exec(QStringLiteral("update qmv_goods set g_zhxs=?,dw_name2=? where g_sn=?"),
                { factor.isEmpty() ? 1.0 : factor.toDouble(), r.text(0, QStringLiteral("dw_name")), goods });
        } else {
            // Here dw_name is the item's own base unit, so an item whose auxiliary units are gone
            // loses the old secondary unit too.
            db.exec(QStringLiteral("update qmv_goods set dw_name2=dw_name,g_zhxs=1 where g_sn=?"), { goods });
        }
    } catch (const std::exception&) { }
}

void checkAddZone(Session& session, const QString& name)
{
    if (name.isEmpty())
        return;
    Db& db = session.db();
    // The name is not empty at this point, so an empty answer can only mean that no such area was
    // found.
    if (!db.value(QStringLiteral("select z_name from qmv_zone where z_name=?"), { name }).isEmpty())
        return;
    db.exec(QStringLiteral("insert into qmv_zone (z_sn,z_name,z_jm,z_default) values (?,?,?,0)"),
        { getNewSn(session, QStringLiteral("qmv_zone"), QStringLiteral("z_sn")), name, getJm(name) });
}

// Overwrites the supplier and document number the contract had before; an unknown contract number
// changes nothing and raises no error here.
void setHtDj(Session& session, const QString& contract, const QString& supplier, const QString& number)
{
    session.db().exec(
        QStringLiteral("update qmv_htgl set ghs_sn=?,gl_djh=? where ht_sn=?"), { supplier, number, contract });
}

namespace {

// The attachment file of a contract, or "" when it has none that may be
// deleted: the name must be a plain file name, so the file stays inside the
// contract's own folder.
QString attachmentFile(Session& session, const QString& folder, const QString& fileName)
{
    if (folder.isEmpty() || fileName.isEmpty())
        return {};
    if (fileName.contains(QLatin1Char('/')) || fileName.contains(QLatin1Char('\\')) || fileName == QLatin1String(".")
        || fileName == QLatin1String(".."))
        return {};
    QString dir = folder;
    // Folders may be stored with backslashes, so these are turned before the path is tested. A
    // relative folder counts from the program folder, not the working directory: ht\A1 with a.pdf
    // becomes ht/A1/a.pdf below it.
    dir.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (QDir::isRelativePath(dir))
        dir = QDir(session.programDir()).filePath(dir);
    return QDir(dir).filePath(fileName);
}

} // namespace

void deleteHt(Session& session, const QString& contract)
{
    Db& db = session.db();
    // Read before the delete, since the path and name are gone with the row. A contract on the
    // remote server, or one with a null path, yields no row here but is still deleted below.
    const Rows r = db.rows(QStringLiteral("select ht_path,ht_fjname from qmv_htgl "
                                          "where ht_path<>'远程FTP服务器' and ht_sn=? limit 1"),
        { contract });
    // The row goes first, so if this statement throws, the attachment is still on disk.
    db.exec(QStringLiteral("delete from qmv_htgl where ht_sn=?"), { contract });
    if (r.empty() || r.raw(0, QStringLiteral("ht_path")).isNull() || r.raw(0, QStringLiteral("ht_fjname")).isNull())
        return;
    const QString file
        = attachmentFile(session, r.text(0, QStringLiteral("ht_path")), r.text(0, QStringLiteral("ht_fjname")));
    // The isFile test keeps folders and missing files away from the removal.
    if (!file.isEmpty() && QFileInfo(file).isFile())
        QFile::remove(file);
}

QString checkDjRq(Session&, const QString&, const QString&)
{
    return QStringLiteral("ok");
}

QString checkUnShDj(Session&, const QString&)
{
    return QStringLiteral("ok");
}

void monthKcHook(Session&, const QString&, const QString&)
{ }

} // namespace kav
