#include "core/schema/schema_ops.h"

#include "core/db/data_module.h"
#include "core/db/db.h"
#include "core/db/db_faults.h"
#include "core/db/set_check.h"
#include "core/schema/schema_catalog.h"
#include "core/schema/table_builder.h"

#include <QFile>
#include <QHash>
#include <QSet>

namespace kav {

const QStringList& accountSetTables()
{
#define KAV_TABLE_NAME(Part, table) QStringLiteral(#table),
    static const QStringList names { KAV_ACCOUNT_SET_TABLES(KAV_TABLE_NAME) };
#undef KAV_TABLE_NAME
    return names;
}

const QStringList& basicDataTables()
{
    static const QStringList names {
        QStringLiteral("qmv_goodsclass"),
        QStringLiteral("qmv_goods"),
        QStringLiteral("qmv_color"),
        QStringLiteral("qmv_dw"),
        QStringLiteral("qmv_ggxh"),
        QStringLiteral("qmv_ckxx"),
        QStringLiteral("qmv_kcsp"),
        QStringLiteral("qmv_ghsxx"),
        QStringLiteral("qmv_ghstype"),
        QStringLiteral("qmv_zone"),
        QStringLiteral("qmv_khxx"),
        QStringLiteral("qmv_khtype"),
        QStringLiteral("qmv_user"),
        QStringLiteral("qmv_admin"),
        QStringLiteral("qmv_company"),
        QStringLiteral("qmv_hyfl"),
        QStringLiteral("qmv_hyxx"),
        QStringLiteral("qmv_hyjbxx"),
        QStringLiteral("qmv_posprint"),
        QStringLiteral("qmv_gnb"),
        QStringLiteral("qmv_posfont"),
        QStringLiteral("qmv_role"),
        QStringLiteral("qmv_mryt"),
        QStringLiteral("qmv_xtcs"),
        QStringLiteral("qmv_dept"),
        QStringLiteral("qmv_plxx"),
    };
    return names;
}

QStringList missingTableDefinitions()
{
    QStringList out;
    for (const QString& t : accountSetTables())
        if (!SchemaCatalog::accountSet().find(t))
            out << t;
    return out;
}

// Looks every definition up before the first statement, so that a missing
// one changes nothing.
static std::vector<const TableDef*> definitionsOf(const QStringList& tables)
{
    std::vector<const TableDef*> defs;
    QStringList missing;
    for (const QString& t : tables) {
        defs.push_back(SchemaCatalog::accountSet().find(t));
        if (!defs.back())
            missing << t;
    }
    if (!missing.isEmpty())
        throw DbError(QStringLiteral("Table definition missing: %1").arg(missing.join(QStringLiteral(", "))));
    return defs;
}

static void buildTables(Db& db, const QStringList& tables)
{
    const auto defs = definitionsOf(tables);
    const Placeholders values = currentPlaceholders();
    for (const TableDef* t : defs)
        buildTable(db, *t, values);
}

void createTable(DataModule& dm, const QString& table)
{
    // One transaction: a drop that went through while the create or a
    // default row then failed would leave the set without the table (the
    // settings row of qmv_xtcs, which every login reads, gone for good).
    Transaction tr(dm.conn());
    buildTables(dm.conn(), { table });
    tr.commit();
}

#define KAV_DEFINE_CREATE(Part, table)                                                                                 \
    void create##Part##Table(DataModule& dm)                                                                           \
    {                                                                                                                  \
        createTable(dm, QStringLiteral(#table));                                                                       \
    }
KAV_ACCOUNT_SET_TABLES(KAV_DEFINE_CREATE)
#undef KAV_DEFINE_CREATE

void createAllTables(DataModule& dm)
{
    // One transaction: table by table, a failure part way would leave an
    // account set with some tables missing or without their default rows.
    Transaction tr(dm.conn());
    buildTables(dm.conn(), accountSetTables());
    tr.commit();
}

void clearDjData(DataModule& dm)
{
    Db& db = dm.conn();
    const QSet<QString> kept(basicDataTables().cbegin(), basicDataTables().cend());
    QStringList cleared;
    for (const QString& t : accountSetTables())
        if (!kept.contains(t))
            cleared << t;
    // Refuses before the first statement when a definition is missing.
    definitionsOf(cleared + QStringList { QStringLiteral("qmv_kcsp") });

    // One transaction: table by table, a failure part way would leave the
    // documents cleared while the ledgers and stock that came from them stay.
    Transaction tr(db);
    db.exec(QStringLiteral("update qmv_goods set g_kc=0,ghs_sn='100001'"));
    buildTables(db, cleared);
    db.exec(QStringLiteral("update qmv_xtcs set cs_cgdj=2"));
    buildTables(db, { QStringLiteral("qmv_kcsp") });
    tr.commit();
}

const QStringList& schemaStamps()
{
    static const QStringList stamps { QStringLiteral("2023-04-30"), QStringLiteral("2023-07-25"),
        QStringLiteral("2023-08-12") };
    return stamps;
}

// True when the probe fails because its table or column does not exist. Any
// other failure (busy, locked, damaged) is not an answer and is raised.
static bool probeMissing(Db& db, const QString& sql)
{
    try {
        db.value(sql);
        return false;
    } catch (const DbError& e) {
        if (e.isMissingObject())
            return true;
        throw;
    }
}

// A step whose failure the upgrade passes over; what the step itself did is
// undone. False when it failed.
template <typename F> static bool guardedStep(Db& db, F step)
{
    try {
        Transaction sp(db);
        step();
        sp.commit();
        return true;
    } catch (const DbError&) {
        return false;
    }
}

// The same for a step whose failure the operator is told of: `what` and the
// database's answer join `failures`.
template <typename F> static void toldStep(Db& db, QStringList& failures, const QString& what, F step)
{
    try {
        Transaction sp(db);
        step();
        sp.commit();
    } catch (const DbError& e) {
        failures << what + QStringLiteral("：") + e.message().section(QLatin1Char('\n'), 0, 0);
    }
}

static QString addColumnStatement(const QString& table, const QString& column, const QString& type)
{
    ColumnDef c;
    c.name = column;
    c.type = type;
    c.kind = columnKindOf(type).value_or(ColumnKind::Text);
    return QStringLiteral("alter table %1 add %2").arg(table, columnDeclaration(c));
}

namespace {

// What brings a file's lookup indexes to those of the table definitions:
// statements that add the missing ones and drop our own ones that the
// definitions no longer name (a narrower index a wider one replaced). Only
// tables the file has are touched; other indexes are left alone.
QStringList indexChanges(Db& db)
{
    const QStringList names = db.tableNames();
    const QSet<QString> tables(names.begin(), names.end());
    QSet<QString> indexes;
    QHash<QString, QStringList> ownByTable;
    for (const auto& [index, table] : db.indexNames()) {
        indexes.insert(index);
        if (index.startsWith(QLatin1String("ix_")))
            ownByTable[table] << index;
    }
    QStringList out;
    for (const QString& name : accountSetTables()) {
        const TableDef* t = SchemaCatalog::accountSet().find(name);
        if (!t || !tables.contains(name.toLower()))
            continue;
        QSet<QString> wanted;
        for (const IndexDef& ix : t->indexes) {
            const QString n = indexName(*t, ix).toLower();
            wanted.insert(n);
            if (!indexes.contains(n))
                out << createIndexStatement(*t, ix);
        }
        for (const QString& own : ownByTable.value(name.toLower()))
            if (!wanted.contains(own))
                out << QStringLiteral("drop index if exists [%1]").arg(own);
    }
    return out;
}

// What brings a file to the table definitions it was not made with: the
// tables it lacks (made with their default rows) and the columns its tables
// lack. The build never rewrites an account set in use, so a set made by an
// earlier build gets here what a later one defines. The changes of the
// stamped steps are theirs alone: a step whose stamp a file has passed is
// not done again.
struct DefinitionChanges {
    QStringList tables;
    QStringList columns; // statements
    bool empty() const { return tables.isEmpty() && columns.isEmpty(); }
};

// "table.column", or "table." for the table itself.
bool ownedByAStep(const QString& table, const QString& column = {})
{
    static const QSet<QString> steps { QStringLiteral("qmv_company.c_note"), QStringLiteral("qmv_rklist.ghs_name"),
        QStringLiteral("qmv_cklist.ghs_name"), QStringLiteral("qmv_tkc.t_xlh"), QStringLiteral("qmv_tkc.") };
    return steps.contains(table + QLatin1Char('.') + column);
}

// Every column of every table of the file, by table, all in lower case: one
// read, where Db::columnNames would be one a table at every login.
QHash<QString, QSet<QString>> columnsOfTables(Db& db)
{
    const Rows r = db.rows(db.isServer()
            ? QStringLiteral("select lower(c.relname), lower(a.attname) from pg_catalog.pg_attribute a "
                             "join pg_catalog.pg_class c on c.oid = a.attrelid "
                             "where c.relkind in ('r', 'p') and c.relnamespace = 'public'::regnamespace "
                             "and a.attnum > 0 and not a.attisdropped")
            : QStringLiteral("select lower(m.name), lower(p.name) from sqlite_master m, pragma_table_info(m.name) p "
                             "where m.type='table' and m.name not like 'sqlite%'"));
    QHash<QString, QSet<QString>> out;
    for (int i = 0; i < r.size(); ++i)
        out[r.text(i, 0)].insert(r.text(i, 1));
    return out;
}

} // namespace

// A table that lacks a column of its definition while it holds one the
// definitions do not know: its schema text is damaged (a flipped bit renamed
// the column; SQLite's integrity check reads no further than the rows) or
// the table was changed by hand. No build made such a table: the
// definitions only ever gained columns, so a set of an earlier build lacks
// columns and holds none of its own. Upgraded over, the "missing" column
// was added beside the renamed one and the values of the old one dropped
// out of the program's view without a word. This holds for the columns the
// stamped steps own as well, whatever the stamp: before their step, the
// serial table lacking its serial column was dropped and made anew (every
// row of serial stock gone), the others got an empty column beside the
// renamed one; after it, the set went on without the column.
QStringList damagedTables(const QHash<QString, QSet<QString>>& columns)
{
    QStringList out;
    for (const QString& name : accountSetTables()) {
        const TableDef* t = SchemaCatalog::accountSet().find(name);
        const auto has = columns.constFind(name.toLower());
        if (!t || has == columns.constEnd())
            continue;
        QStringList missing;
        QSet<QString> unknown = *has;
        for (const ColumnDef& c : t->columns) {
            const QString column = c.name.toLower();
            unknown.remove(column);
            if (!has->contains(column))
                missing << column;
        }
        if (missing.isEmpty() || unknown.isEmpty())
            continue;
        QStringList odd(unknown.cbegin(), unknown.cend());
        odd.sort();
        out << QStringLiteral("表%1的字段与本系统的定义不符：缺少字段%2，却有本系统没有的字段%3。")
                   .arg(name, missing.join(QStringLiteral("、")), odd.join(QStringLiteral("、")));
    }
    return out;
}

namespace {

void refuseDamagedTables(Db& db, const QHash<QString, QSet<QString>>& columns)
{
    const QStringList damaged = damagedTables(columns);
    if (damaged.isEmpty())
        return;
    // Nothing more of the session reaches the file, as when the set's check
    // finds it damaged while in use: a re-login refused here leaves the
    // connection on it while the session goes on under the set before.
    if (!db.isServer())
        *writesStoppedFlag(db.path()) = true;
    throw DbError(damagedSetText(db.path(), damaged), kSetTablesDamaged);
}

DefinitionChanges definitionChanges(const QHash<QString, QSet<QString>>& columns)
{
    DefinitionChanges out;
    for (const QString& name : accountSetTables()) {
        const TableDef* t = SchemaCatalog::accountSet().find(name);
        const QString table = name.toLower();
        if (!t)
            continue;
        const auto has = columns.constFind(table);
        if (has == columns.constEnd()) {
            if (!ownedByAStep(table))
                out.tables << name;
            continue;
        }
        for (const ColumnDef& c : t->columns)
            if (!has->contains(c.name.toLower()) && !ownedByAStep(table, c.name.toLower()))
                out.columns << QStringLiteral("alter table %1 add %2").arg(name, columnDeclaration(c));
    }
    return out;
}

// Sets made by earlier builds carry a backup row of their own making: exit
// backups on and no folder. It stood for "never configured"; left, it would
// now mean "no folder, so no backups", and the exit backups those sets have
// been making would stop without a word. Removed, the first exit stores the
// defaults and backs up beside the program, as on a new set. That row was
// made with the set, the table's first row (id 1), and was never replaced:
// every save of the backup window replaces the row by one of a new id, so a
// row the operator saved is never taken for it.
const QString& shippedBackupRow()
{
    static const QString sql = QStringLiteral("select count(*) from qmv_backup where id=1 and back_auto=0 "
                                              "and back_exit<>0 and back_sj=12 and back_days=15 "
                                              "and coalesce(back_path,'')=''");
    return sql;
}

bool hasShippedBackupRow(Db& db)
{
    try {
        return db.value(shippedBackupRow()).toInt() == 1
            && db.value(QStringLiteral("select count(*) from qmv_backup")).toInt() == 1;
    } catch (const DbError& e) {
        if (e.isMissingObject())
            return false;
        throw;
    }
}

} // namespace

// The 2023-08-12 step makes the serial table anew where it lacks its serial
// column. Dropped and made anew, a table that was there lost every row of
// serial stock without a word; its rows are carried into the new table
// instead (the columns both have, in the order of their ids, which the
// pickers take for the order the serials came in).
static void remakeSerialTableKeepingRows(DataModule& dm)
{
    Db& db = dm.conn();
    const QString table = QStringLiteral("qmv_tkc");
    const TableDef* def = SchemaCatalog::accountSet().find(table);
    const QSet<QString> had = columnsOfTables(db).value(table);
    QStringList kept;
    if (def)
        for (const ColumnDef& c : def->columns)
            if (c.name.compare(QLatin1String("id"), Qt::CaseInsensitive) != 0 && had.contains(c.name.toLower()))
                kept << QLatin1Char('[') + c.name + QLatin1Char(']');
    if (kept.isEmpty()) {
        createTkcTable(dm);
        return;
    }
    const QString list = kept.join(QLatin1Char(','));
    const QString order = had.contains(QStringLiteral("id")) ? QStringLiteral("[id]") : kept.first();
    db.exec(QStringLiteral("create temporary table kav_kept_tkc as select %1 as kav_order, %2 from qmv_tkc")
                .arg(order, list));
    createTkcTable(dm);
    db.exec(QStringLiteral("insert into qmv_tkc (%1) select %1 from kav_kept_tkc order by kav_order").arg(list));
    db.exec(QStringLiteral("drop table kav_kept_tkc"));
}

QHash<QString, QSet<QString>> tableColumns(Db& db)
{
    return columnsOfTables(db);
}

void refuseDamagedTables(DataModule& dm)
{
    refuseDamagedTables(dm.conn(), columnsOfTables(dm.conn()));
}

QString UpgradeResult::message() const
{
    if (failures.isEmpty())
        return {};
    return QStringLiteral("帐套数据库升级时，以下步骤未能完成：\r\n\r\n%1\r\n\r\n"
                          "其余升级已完成，可以继续使用本帐套；请把以上信息告知系统管理员。")
        .arg(failures.join(QStringLiteral("\r\n")));
}

UpgradeResult upgradeDatabase(DataModule& dm)
{
    Db& db = dm.conn();
    const QString stampSql = QStringLiteral("select cs_employdate from qmv_xtcs");
    const QStringList& s = schemaStamps();
    const QHash<QString, QSet<QString>> columns = columnsOfTables(db);
    refuseDamagedTables(db, columns);
    // A current database is left alone without taking the write lock, so a
    // login does not wait for another copy of the program that is writing.
    if (!(db.value(stampSql) < s.last()) && definitionChanges(columns).empty() && indexChanges(db).isEmpty()
        && !hasShippedBackupRow(db))
        return {};
    UpgradeResult res;
    QStringList& failed = res.failures;
    // One transaction: statement by statement, a copy ending between a
    // stamp and its change (a power cut, the process killed) would keep the
    // new stamp without the column it stands for, and no later login would
    // add it again.
    Transaction tr(db);
    // Read once, under the lock: the updates below do not change what the
    // later steps compare.
    const QString stamp = db.value(stampSql);
    const auto setStamp
        = [&](const QString& v) { db.exec(QStringLiteral("update qmv_xtcs set cs_employdate=?"), { v }); };
    const auto addColumnText = [](const QString& table, const QString& column) {
        return QStringLiteral("表%1增加字段%2").arg(table, column);
    };

    // Each step's stamp is written before its change, so a change that fails
    // is not tried again at every login. The change runs on its own: one that
    // fails is undone and told, and the set stays usable with the rest of
    // the upgrade done (a failure that undid the whole upgrade, stamp
    // included, would fail the same way at every login and refuse them all).
    if (stamp < s[0]) {
        setStamp(s[0]);
        toldStep(db, failed, addColumnText(QStringLiteral("qmv_company"), QStringLiteral("c_note")), [&] {
            if (probeMissing(db, QStringLiteral("select c_note from qmv_company")))
                db.exec(addColumnStatement(
                    QStringLiteral("qmv_company"), QStringLiteral("c_note"), QStringLiteral("nvarchar (200)")));
        });
    }
    if (stamp < s[1]) {
        setStamp(s[1]);
        if (probeMissing(db, QStringLiteral("select ghs_name from qmv_rklist"))) {
            // Each list keeps its column when the other's fails; after a failure the
            // second is not tried.
            for (const QString& t : { QStringLiteral("qmv_rklist"), QStringLiteral("qmv_cklist") }) {
                if (!guardedStep(db, [&] {
                        db.exec(addColumnStatement(t, QStringLiteral("ghs_name"), QStringLiteral("nvarchar (128)")));
                    }))
                    break;
            }
        }
    }
    if (stamp < s[2]) {
        setStamp(s[2]);
        if (probeMissing(db, QStringLiteral("select t_xlh from qmv_tkc")))
            guardedStep(db, [&] { remakeSerialTableKeepingRows(dm); });
    }
    // Tables and columns defined after the file was made, read again under
    // the lock; each on its own, so one that fails keeps the others.
    const DefinitionChanges defined = definitionChanges(columnsOfTables(db));
    for (const QString& table : defined.tables)
        toldStep(db, failed, QStringLiteral("建立表%1").arg(table), [&] { buildTables(db, { table }); });
    for (const QString& statement : defined.columns)
        toldStep(db, failed, statement, [&] { db.exec(statement); });
    // Files made before an index was defined get it here, read again under
    // the lock. An index on a column an old file lacks is passed over.
    for (const QString& statement : indexChanges(db))
        guardedStep(db, [&] { db.exec(statement); });
    if (hasShippedBackupRow(db))
        db.exec(QStringLiteral("delete from qmv_backup"));
    tr.commit();
    return res;
}

void removeDatabaseFile(const QString& path)
{
    for (const QString& suffix : { QString(), QStringLiteral("-wal"), QStringLiteral("-shm") })
        QFile::remove(path + suffix);
}

void buildAccountSet(Db& db, MissingDefinitions missing)
{
    QStringList tables = accountSetTables();
    if (missing == MissingDefinitions::SkipMissing) {
        for (const QString& t : missingTableDefinitions())
            tables.removeOne(t);
    }
    Transaction tr(db);
    buildTables(db, tables);
    tr.commit();
}

void makeAccountSetFile(const QString& path, MissingDefinitions missing)
{
    removeDatabaseFile(path);
    Db db;
    db.open(path, false);
    buildAccountSet(db, missing);
    db.close();
}

} // namespace kav
