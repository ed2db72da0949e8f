#include "core/db/db.h"
#include "core/schema/schema_catalog.h"
#include "core/schema/schema_ops.h"

#include <gtest/gtest.h>

using kav::SchemaCatalog;

TEST(SchemaCatalog, ReadsTheCompiledInDefinitions)
{
    const SchemaCatalog& c = SchemaCatalog::accountSet();
    EXPECT_TRUE(c.sources().contains("goods.tables")) << c.sources().join(",").toStdString();
    ASSERT_NE(c.find("qmv_goods"), nullptr);
    EXPECT_NE(SchemaCatalog::registry().find("qmv_xtzt"), nullptr);
}

