/*
 * Builds the registry tables from their catalog definitions, in a database already open or in a
 * new file.
 */
#include "core/schema/registry.h"

#include "core/db/db.h"
#include "core/schema/schema_catalog.h"
#include "core/schema/schema_ops.h"
#include "core/schema/table_builder.h"

namespace kav {

void createRegistryTables(Db& zt)
{
    const SchemaCatalog& c = SchemaCatalog::registry();
    const Placeholders values = currentPlaceholders();
    Transaction tr(zt);
    for (const QString& name : c.tableNames())
        buildTable(zt, c.table(name), values);
    // Reached only when every table is built; an exception from buildTable skips the commit.
    tr.commit();
}

void makeRegistryFile(const QString& path)
{
    removeDatabaseFile(path);
    Db zt;
    zt.open(path, false);
    createRegistryTables(zt);
    zt.close();
}

} // namespace kav
