// Stored passwords: Argon2id hashes of the upper-cased password.
#include "platform/base/PasswordHash.h"

#include <gtest/gtest.h>

using platform::hashPassword;
using platform::isPasswordHash;
using platform::verifyPassword;

namespace {

// Sets the lowest cost for one scope and puts the harness's setting back.
class CostSetting {
public:
    explicit CostSetting(bool lowest) { platform::setLowestPasswordCost(lowest); }
    ~CostSetting() { platform::setLowestPasswordCost(true); }
};

} // namespace

TEST(PasswordHash, VerifiesWithoutRegardToCase)
{
    CostSetting cost(true);
    const QString stored = hashPassword(QStringLiteral("Secret1"));
    EXPECT_TRUE(isPasswordHash(stored));
    EXPECT_FALSE(stored.contains(QLatin1String("Secret1"), Qt::CaseInsensitive));

    struct Case { const char* typed; bool accepted; };
    const Case cases[] = {
        {"Secret1", true}, {"SECRET1", true}, {"secret1", true},
        {"Secret2", false}, {"Secret", false}, {"Secret1 ", false}, {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(verifyPassword(QString::fromUtf8(c.typed), stored), c.accepted) << c.typed;

    // A fresh salt each time: equal passwords do not give equal hashes.
    EXPECT_NE(hashPassword(QStringLiteral("Secret1")), stored);
    // Letters beyond ASCII are upper-cased too.
    EXPECT_TRUE(verifyPassword(QStringLiteral("ÉTÉ"), hashPassword(QStringLiteral("été"))));
}

TEST(PasswordHash, TextThatIsNoHashNeverVerifies)
{
    for (const char* stored : {"", "SECRET1", "$argon2i$v=19$m=8,t=1,p=1$AAAA$AAAA", "$argon2id$broken"}) {
        EXPECT_FALSE(verifyPassword(QStringLiteral("SECRET1"), QString::fromUtf8(stored))) << stored;
    }
    EXPECT_FALSE(isPasswordHash(QStringLiteral("SECRET1")));
    EXPECT_FALSE(isPasswordHash(QString()));
}

TEST(PasswordHash, CostComesFromTheSetting)
{
    {
        CostSetting cost(true);
        const QString cheap = hashPassword(QStringLiteral("a"));
        EXPECT_TRUE(cheap.contains(QLatin1String("$m=8,t=1,")));
        EXPECT_TRUE(verifyPassword(QStringLiteral("A"), cheap));
    }
    // Without the setting the interactive cost applies (64 MiB, 2 passes),
    // whatever the environment says: no program's cost can be lowered by it.
    CostSetting cost(false);
    qputenv("CORVANE_PASSWORD_COST", "test");
    const QString real = hashPassword(QStringLiteral("a"));
    EXPECT_TRUE(real.contains(QLatin1String("$m=65536,t=2,"))) << real.toStdString();
    EXPECT_TRUE(verifyPassword(QStringLiteral("a"), real));
    qunsetenv("CORVANE_PASSWORD_COST");
}
