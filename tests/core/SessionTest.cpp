/*
 * Checks that setDialect() switches the session's engine flags, date delimiter, delete verb and
 * boolean words together.
 */
#include "core/Session.h"

#include <gtest/gtest.h>

namespace {

TEST(Session, DialectValuesFollowTheDataSource)
{
    core::Session& s = core::session();
    // Server values are checked first and file database values second, so the second pass also
    // proves that nothing of the first remains.
    for (const bool access : {false, true}) {
        SCOPED_TRACE(access ? "file database" : "server");
        s.setDialect(access);
        EXPECT_EQ(s.IsAccess, access);
        EXPECT_EQ(s.IsSQLServer, !access);
        EXPECT_EQ(s.SQLDateDelimiter, access ? "#" : "'");
        EXPECT_EQ(s.SQLDeleteVerb, access ? "DELETE * " : "DELETE ");
        EXPECT_EQ(s.SQLTrue, access ? "TRUE" : "1");
        EXPECT_EQ(s.SQLFalse, access ? "FALSE" : "0");
    }
}

} // namespace
