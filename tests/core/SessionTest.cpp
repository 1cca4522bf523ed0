#include "core/Session.h"

#include <gtest/gtest.h>

namespace {

TEST(Session, DialectValuesFollowTheDataSource)
{
    core::Session& s = core::session();
    s.setDialect(false);
    EXPECT_FALSE(s.IsAccess);
    EXPECT_TRUE(s.IsSQLServer);
    EXPECT_EQ(s.SQLDateDelimiter, "'");
    EXPECT_EQ(s.SQLDeleteVerb, "DELETE ");
    EXPECT_EQ(s.SQLTrue, "1");
    EXPECT_EQ(s.SQLFalse, "0");

    s.setDialect(true);
    EXPECT_TRUE(s.IsAccess);
    EXPECT_FALSE(s.IsSQLServer);
    EXPECT_EQ(s.SQLDateDelimiter, "#");
    EXPECT_EQ(s.SQLDeleteVerb, "DELETE * ");
    EXPECT_EQ(s.SQLTrue, "TRUE");
    EXPECT_EQ(s.SQLFalse, "FALSE");
}

} // namespace
