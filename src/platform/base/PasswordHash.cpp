/*
 * Makes and checks Argon2id password hashes through libsodium. Hashing and checking both
 * upper-case the password before encoding it, and must go on doing so alike, or stored hashes
 * would stop matching.
 */
#include "platform/base/PasswordHash.h"

#include "platform/base/AppContext.h"

#include <sodium.h>

#include <stdexcept>

namespace platform {

namespace {

struct Cost {
    unsigned long long ops;
    size_t mem;
};

// Lives in the application context, so a reset brings back the interactive cost.
struct CostSetting {
    bool lowest = false;
};

Cost cost()
{
    if (AppContext::instance().get<CostSetting>().lowest)
        return {crypto_pwhash_argon2id_OPSLIMIT_MIN, crypto_pwhash_argon2id_MEMLIMIT_MIN};
    return {crypto_pwhash_argon2id_OPSLIMIT_INTERACTIVE, crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE};
}

void initSodium()
{
    // Calling this repeatedly is fine: sodium_init returns 1 when already initialised, and just a
    // negative result means failure.
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium cannot be initialised");
}

} // namespace

void setLowestPasswordCost(bool lowest) { AppContext::instance().get<CostSetting>().lowest = lowest; }

QString hashPassword(const QString& password)
{
    initSodium();
    const QByteArray plain = password.toUpper().toUtf8();
    const Cost c = cost();
    char out[crypto_pwhash_argon2id_STRBYTES];
    if (crypto_pwhash_argon2id_str(out, plain.constData(), static_cast<unsigned long long>(plain.size()), c.ops, c.mem) != 0)
        throw std::runtime_error("the password hash cannot be made (out of memory)");
    return QString::fromLatin1(out);
}

bool verifyPassword(const QString& password, const QString& stored)
{
    if (!isPasswordHash(stored))
        return false;
    initSodium();
    const QByteArray plain = password.toUpper().toUtf8();
    const QByteArray hash = stored.toLatin1();
    // Salt and cost are read from the stored string, so a hash verifies whichever cost it was made
    // with.
    return crypto_pwhash_argon2id_str_verify(hash.constData(), plain.constData(),
                                             static_cast<unsigned long long>(plain.size())) == 0;
}

bool isPasswordHash(const QString& text)
{
    // STRBYTES includes the terminating zero, so the text itself must be shorter.
    return text.startsWith(QLatin1String(crypto_pwhash_argon2id_STRPREFIX))
           && text.size() < int(crypto_pwhash_argon2id_STRBYTES);
}

} // namespace platform
