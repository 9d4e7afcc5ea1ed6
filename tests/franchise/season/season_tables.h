// A franchise database with every table of the schema's franchise place, empty, as the default database of the
// engine for one test.
#pragma once

#include "content/database/builder.h"
#include "support/source_tree.h"
#include "tdb/database.h"

#include <gtest/gtest.h>

#include <memory>

namespace franchise {

class SeasonTables : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(tdb::DbInit(tdb::kGameDbConfig), tdb::DbResult::Ok);
        schema_ = std::make_unique<content::Schema>(test::SourceTree() / "content" / "schema");
        database_ = std::make_unique<content::DatabaseBuilder>(*schema_, content::Place::Franchise);
        ASSERT_EQ(tdb::DbUsePush(database_->Database()), tdb::DbResult::Ok);
    }

    void TearDown() override
    {
        (void)tdb::DbUsePop();
        database_.reset();
        tdb::DbShutdown();
    }

    content::DatabaseBuilder& Tables() { return *database_; }

private:
    std::unique_ptr<content::Schema> schema_;
    std::unique_ptr<content::DatabaseBuilder> database_;
};

}  // namespace franchise
