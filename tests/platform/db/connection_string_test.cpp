// Reading connection strings: every accepted form, and clear refusals of the rest.
#include "platform/db/connection_string.h"

#include <gtest/gtest.h>

#include <array>

using qmx44::db::Backend;
using qmx44::db::ConnectionSpec;
using qmx44::db::parseConnectionString;

namespace {

struct Good {
    const char *name;
    const char *text;
    Backend backend;
    const char *path;
    const char *host;
    int port;
    const char *user;
    const char *password;
    const char *database;
    const char *odbc;
};

const Good kGood[] = {
    {"plain_path", "/var/lib/qmx44/empresa.sqlite", Backend::Sqlite, "/var/lib/qmx44/empresa.sqlite", "", -1, "", "",
     "", ""},
    {"sqlite_prefix", "sqlite:/tmp/a b/x.db", Backend::Sqlite, "/tmp/a b/x.db", "", -1, "", "", "", ""},
    {"sqlite_memory", "sqlite::memory:", Backend::Sqlite, ":memory:", "", -1, "", "", "", ""},
    {"postgres_tcp", "postgresql://cxp:s%40cr%3At@db.example.com:5433/empresa", Backend::Postgres, "", "db.example.com",
     5433, "cxp", "s@cr:t", "empresa", ""},
    {"postgres_socket", "postgresql://postgres@/postgres?host=/tmp/qmx44-pg.x1&port=1234", Backend::Postgres, "",
     "/tmp/qmx44-pg.x1", 1234, "postgres", "", "postgres", ""},
    // Pieces that toString() once wrote into a string that read otherwise or not at all.
    {"sqlite_question_in_path", "sqlite:/tmp/a?b.db?", Backend::Sqlite, "/tmp/a?b.db", "", -1, "", "", "", ""},
    {"plain_double_slash", "//srv/share/x.db", Backend::Sqlite, "//srv/share/x.db", "", -1, "", "", "", ""},
    {"postgres_ipv6_zone", "postgresql://u@[fe80::1%25ab]:5432/db", Backend::Postgres, "", "fe80::1%ab", 5432, "u", "",
     "db", ""},
    // A '/' in the password: once read as a host and a database.
    {"postgres_slash_in_password", "postgresql://clerk:ab/cd@db/x", Backend::Postgres, "", "db", -1, "clerk", "ab/cd",
     "x", ""},
    {"odbc_string", "ODBC:DRIVER={ODBC Driver 18 for SQL Server};SERVER=srv;DATABASE=emp", Backend::Odbc, "", "", -1,
     "", "", "", "DRIVER={ODBC Driver 18 for SQL Server};SERVER=srv;DATABASE=emp"},
};

class ConnectionStringTest : public ::testing::TestWithParam<Good> {};

// Guards against a connection string read into the wrong back-end or wrong pieces (e.g.
// the socket folder of the test server taken for a file name), one that cannot be handed
// on (tests give child processes the string of their database), and passwords shown in
// messages.
TEST_P(ConnectionStringTest, ReadsEachPieceAndWritesBackWhatItRead)
{
    const Good &g = GetParam();
    const ConnectionSpec spec = parseConnectionString(QString::fromUtf8(g.text));
    EXPECT_EQ(int(g.backend), int(spec.backend));
    EXPECT_EQ(QString::fromUtf8(g.path), spec.path);
    EXPECT_EQ(QString::fromUtf8(g.host), spec.host);
    EXPECT_EQ(g.port, spec.port);
    EXPECT_EQ(QString::fromUtf8(g.user), spec.user);
    EXPECT_EQ(QString::fromUtf8(g.password), spec.password);
    EXPECT_EQ(QString::fromUtf8(g.database), spec.database);
    EXPECT_EQ(QString::fromUtf8(g.odbc), spec.odbc);

    const ConnectionSpec again = parseConnectionString(spec.toString());
    EXPECT_EQ(spec.toString(), again.toString());
    EXPECT_EQ(spec.password, again.password);
    EXPECT_EQ(spec.host, again.host);
    if (!spec.password.isEmpty()) {
        EXPECT_FALSE(spec.display().contains(QStringLiteral("cr%3At")));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ConnectionStringTest, ::testing::ValuesIn(kGood),
                         [](const auto &p) { return std::string(p.param.name); });

// Guards against nonsense taken for a file name (creating a stray database), an error
// that does not say what is wrong, and a password reaching a message, standard error or
// the log (the refusal of a string quotes it, masked).
TEST(ConnectionStringRefusalTest, IsRefusedNamingTheProblemButNoPassword)
{
    const std::pair<const char *, const char *> cases[] = {
        {"sqlite:", "archivo"},
        {"mysql://h/db", "mysql"},
        {"postgresql://u@host:5432", "nombre de la base"},
        {"postgresql://u@host:54x2/db", "54x2"},
        {"sqlite:/tmp/x.db?cache=shared", "cache=shared"},
        {"postgresql://h/db?lock_timeout=15 seconds", "lock_timeout"},
        {"postgresql://u:s3cret@[::1/db", "***"},
        {"postgresql://host:5x/db?password=s3cret", "***"},
        {"mysql://u:s3cret@h/db", "***"},
        {"postgresql://u:s3/cret@host:54x2/db", "***"},
    };
    for (const auto &[text, mentions] : cases) {
        try {
            parseConnectionString(QString::fromUtf8(text));
            ADD_FAILURE() << "accepted " << text;
        } catch (const qmx44::RuntimeError &e) {
            const QString why = e.description();
            EXPECT_TRUE(why.contains(QString::fromUtf8(mentions))) << why.toStdString();
            EXPECT_FALSE(why.contains(QStringLiteral("s3")) || why.contains(QStringLiteral("cret")))
                << why.toStdString();
        }
    }
}

// Guards against a password shown where a connection is displayed, an ODBC string's
// included, which is otherwise shown as it was written.
TEST(ConnectionStringSecretsTest, DisplayShowsNoPassword)
{
    EXPECT_EQ(parseConnectionString(QStringLiteral("postgresql://clerk:s3/cret@db/x")).display(),
              QStringLiteral("postgresql://clerk@db/x"));
    for (const char *text : {"odbc:DSN=x;Pwd={s3;cret};UID=u", "odbc:DSN=x;PWD={s3}}cret};UID=u"}) {
        const ConnectionSpec spec = parseConnectionString(QString::fromUtf8(text));
        EXPECT_FALSE(spec.display().contains(QStringLiteral("s3"))) << spec.display().toStdString();
        EXPECT_FALSE(spec.display().contains(QStringLiteral("cret"))) << spec.display().toStdString();
        EXPECT_TRUE(spec.display().contains(QStringLiteral("UID=u"))) << spec.display().toStdString();
        EXPECT_EQ(spec.toString(), QString::fromUtf8(text).replace(QStringLiteral("ODBC:"), QStringLiteral("odbc:")));
    }
}

// Guards against qmx44's own session limits read in the wrong unit or handed to libpq,
// which refuses unknown keys.
TEST(ConnectionStringSessionLimitsTest, AreReadInMillisecondsAndKeptFromLibpq)
{
    const ConnectionSpec spec = parseConnectionString(QStringLiteral(
        "postgresql://h/db?lock_timeout=5s&statement_timeout=2min&idle_in_transaction_session_timeout=250"));
    EXPECT_EQ((std::array{spec.lockTimeoutMs, spec.statementTimeoutMs, spec.idleInTransactionTimeoutMs}),
              (std::array{5000, 120000, 250}));
    EXPECT_TRUE(spec.options.isEmpty());
}

} // namespace
