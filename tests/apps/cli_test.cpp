// The qmx44 command line run as a separate process: help and usage, run, a start that
// cannot go on giving a clear error, its own status, no writes and a log line; and
// `qmx44 script`: where the script comes from, its command line's exit statuses and which
// component it loads.
#include "platform/db/connection_string.h"
#include "platform/db/open.h"
#include "tests/support/test_db.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <optional>

using namespace qmx44;

namespace {

struct Result {
    int status = -1;
    QString out;
    QString err;
};

class CliTest : public ::testing::Test {
protected:
    // A private home, configuration, data and component folder; QMX44_DB only when
    // `database` is given.
    QProcessEnvironment environment(const std::optional<QString> &database = std::nullopt) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), tmp.filePath(QStringLiteral("home")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), tmp.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), tmp.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("QMX44_LOG_DIR"), tmp.filePath(QStringLiteral("log")));
        env.insert(QStringLiteral("QMX44_COMPONENT_PATH"), components);
        env.remove(QStringLiteral("QMX44_DB"));
        if (database)
            env.insert(QStringLiteral("QMX44_DB"), *database);
        env.remove(QStringLiteral("QMX44_PASSWORD"));
        for (auto it = extraEnvironment.cbegin(); it != extraEnvironment.cend(); ++it)
            env.insert(it.key(), it.value());
        return env;
    }

    // Runs qmx44 in that environment with `input` on standard input.
    Result qmx44(const QStringList &args, const QByteArray &input = {},
                 const std::optional<QString> &database = std::nullopt)
    {
        QProcess p;
        p.setProcessEnvironment(environment(database));
        p.start(QStringLiteral(QMX44_EXECUTABLE), args);
        p.write(input);
        p.closeWriteChannel();
        if (!p.waitForFinished(60000)) {
            p.kill();
            p.waitForFinished();
            ADD_FAILURE() << "qmx44 " << args.join(u' ').toStdString() << " did not finish";
        }
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
    }

    // What is on disk for an SQLite database: its bytes and whether side files exist.
    static QByteArray fingerprint(const QString &path)
    {
        QCryptographicHash h(QCryptographicHash::Sha1);
        QFile f(path);
        if (f.open(QIODevice::ReadOnly))
            h.addData(f.readAll());
        for (const char *side : {"-wal", "-shm", "-journal"})
            h.addData(QByteArray(QFileInfo::exists(path + QLatin1String(side)) ? "1" : "0"));
        return h.result();
    }

    // Writes the user's configuration file with `contents`; returns its path.
    QString writeConfig(const QByteArray &contents)
    {
        const QString conf = tmp.filePath(QStringLiteral("config/qmx44/qmx44.conf"));
        QDir().mkpath(QFileInfo(conf).absolutePath());
        QFile f(conf);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contents);
        return conf;
    }

    QTemporaryDir tmp;
    QString components = tmp.filePath(QStringLiteral("components"));
    QHash<QString, QString> extraEnvironment; // for the next runs
};

// Guards against a wrong command line being taken as success (scripts rely on status 2),
// a command without a help of its own, a help that fails, and an option the manual page
// does not describe.
TEST_F(CliTest, UsageErrorsAndEveryCommandsHelpAndTheManual)
{
    EXPECT_EQ(qmx44({QStringLiteral("nope")}).status, 2);
    EXPECT_EQ(qmx44({QStringLiteral("run"), QStringLiteral("--db")}).status, 2);
    QFile manFile(QStringLiteral(QMX44_MAN_PAGE));
    ASSERT_TRUE(manFile.open(QIODevice::ReadOnly));
    // roff writes a hyphen in an option as "\-".
    const QString manual = QString::fromUtf8(manFile.readAll()).replace(QStringLiteral("\\-"), QStringLiteral("-"));
    static const QRegularExpression commandLine(QStringLiteral("^  ([a-z][a-z-]*) "),
                                                QRegularExpression::MultilineOption);
    static const QRegularExpression option(QStringLiteral("--[a-z]+"));
    QStringList names;
    for (auto it = commandLine.globalMatch(qmx44({QStringLiteral("--help")}).out); it.hasNext();)
        names << it.next().captured(1);
    EXPECT_GE(names.size(), 6) << names.join(u' ').toStdString();
    for (const QString &name : names) {
        const Result help = qmx44({name, QStringLiteral("--help")});
        EXPECT_EQ(help.status, 0) << name.toStdString();
        EXPECT_TRUE(help.out.startsWith(QStringLiteral("usage: qmx44 ") + name)) << help.out.toStdString();
        EXPECT_TRUE(manual.contains(QStringLiteral(".SS ") + name)) << name.toStdString() << " missing in the manual";
        for (auto it = option.globalMatch(help.out); it.hasNext();) {
            const QString o = it.next().captured();
            EXPECT_TRUE(manual.contains(o)) << name.toStdString() << " " << o.toStdString() << " missing in the manual";
        }
    }
}

// Guards against a configured connection with an unquoted comma, which QSettings reads as
// a list, being replaced by the demo database without a word.
TEST_F(CliTest, AConfiguredConnectionReadAsAListIsRefusedNamingTheFile)
{
    const QString conf = writeConfig("[database]\nconnection=postgresql://clerk@a,b/qmx44\n");
    const Result r = qmx44({QStringLiteral("run")});
    EXPECT_EQ(r.status, 3) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(conf)) << r.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(tmp.filePath(QStringLiteral("home/.local/share/qmx44/demo.sqlite"))));
}

// Guards against the sources of the database being taken in the wrong order, an empty
// QMX44_DB hiding the configuration file, the file not being the documented one, a
// missing database (the demo's folder included) not being created on a first start, and
// `run` not loading the component or copying it into the user's folder (where it would
// outlive an upgrade of qmx44).
TEST_F(CliTest, DatabaseComesFromOptionThenEnvironmentThenFileThenDemo)
{
    const QString option = tmp.filePath(QStringLiteral("option.sqlite"));
    const QString variable = tmp.filePath(QStringLiteral("variable.sqlite"));
    const QString configured = tmp.filePath(QStringLiteral("configured.sqlite"));
    const QString demo = tmp.filePath(QStringLiteral("home/.local/share/qmx44/demo.sqlite"));
    struct Case {
        bool option;
        std::optional<QString> variable;
        bool file;
        QString expected;
    };
    const Case cases[] = {{true, variable, true, option},
                          {false, variable, true, variable},
                          {false, QString(), true, configured},
                          {false, std::nullopt, false, demo}};
    for (const Case &c : cases) {
        QFile::remove(tmp.filePath(QStringLiteral("config/qmx44/qmx44.conf")));
        if (c.file)
            writeConfig("[database]\nconnection=\"" + configured.toUtf8() + "\"\n");
        QStringList args{QStringLiteral("run")};
        if (c.option)
            args << QStringLiteral("--db") << option;
        const Result r = qmx44(args, {}, c.variable);
        EXPECT_EQ(r.status, 0) << r.err.toStdString();
        EXPECT_TRUE(r.out.startsWith(QStringLiteral("Database sqlite:") + c.expected + u'\n'))
            << c.expected.toStdString() << "\n"
            << r.out.toStdString();
        EXPECT_TRUE(r.out.contains(QStringLiteral("Component QMX44.Pantalla"))
                    && r.out.contains(QStringLiteral("(loaded)")))
            << r.out.toStdString();
    }
    EXPECT_FALSE(QDir(components).exists());
}

struct StartCase {
    const char *name;
    QStringList args;
    int status;
    const char *error;
    QString untouched; // a file that must be as it was (or still missing)
};

// Guards against a start that cannot go on writing anything (the schema into an empty
// file, a new file left behind, the component registered), failing with the wrong status
// or without saying what to do, and against a password reaching the messages or the log
// (a database of another program, of a newer one or no database at all is refused by the
// schema's own tests).
TEST_F(CliTest, StartFailuresWriteNothingAndTellWhatToDo)
{
    const QString empty = tmp.filePath(QStringLiteral("empty.sqlite"));
    const QString noUsers = tmp.filePath(QStringLiteral("nousers.sqlite"));
    const QString demo = tmp.filePath(QStringLiteral("demo.sqlite"));
    const QString unborn = tmp.filePath(QStringLiteral("unborn.sqlite"));
    ASSERT_TRUE(QFile(empty).open(QIODevice::WriteOnly));
    ASSERT_EQ(qmx44({QStringLiteral("init-db"), noUsers}).status, 0);
    ASSERT_EQ(qmx44({QStringLiteral("init-db"), QStringLiteral("--demo"), demo}).status, 0);
    const QString server = QStringLiteral("postgresql://clerk:s3cr3t@127.0.0.1:1/company");
    const QString run = QStringLiteral("run"), gui = QStringLiteral("gui"), db = QStringLiteral("--db"),
                  user = QStringLiteral("--user");
    const StartCase cases[] = {
        {"no server", {run, db, server}, 3, "cannot reach the database postgresql://clerk@127.0.0.1:1/company", {}},
        {"empty database", {gui, db, empty}, 4, "Create them with: qmx44 init-db sqlite:", empty},
        {"unknown user, run", {run, db, demo, user, QStringLiteral("NADIE")}, 5, "has no user NADIE", demo},
        {"unknown user, new file", {run, db, unborn, user, QStringLiteral("NADIE")}, 5, "has no user", unborn},
        {"nobody to sign in", {gui, db, noUsers}, 5, "has no users", noUsers},
    };
    for (const StartCase &c : cases) {
        const QByteArray before = c.untouched.isEmpty() ? QByteArray() : fingerprint(c.untouched);
        const Result r = qmx44(c.args);
        EXPECT_EQ(r.status, c.status) << c.name << ": " << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("qmx44 %1: ").arg(c.args.first()))
                    && r.err.contains(QLatin1String(c.error)))
            << c.name << ": " << r.err.toStdString();
        if (!c.untouched.isEmpty()) {
            EXPECT_EQ(fingerprint(c.untouched), before) << c.name;
        }
    }
    EXPECT_FALSE(QFileInfo::exists(unborn));
    EXPECT_FALSE(QFileInfo::exists(components));

    // A command's stop, with the database without its password and the status; the start
    // failure itself.
    QFile logFile(tmp.filePath(QStringLiteral("log/qmx44.log")));
    ASSERT_TRUE(logFile.open(QIODevice::ReadOnly));
    const QString log = QString::fromUtf8(logFile.readAll());
    for (const QString &expected : {QStringLiteral(" INFO stop qmx44 " QMX44_VERSION
                                                   " run, database postgresql://clerk@127.0.0.1:1/company, exit "
                                                   "status 3\n"),
                                    QStringLiteral(" ERROR start failed, exit status 5: The database sqlite:") + demo
                                        + QStringLiteral(" has no user NADIE")})
        EXPECT_TRUE(log.contains(expected)) << expected.toStdString() << "\n" << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("s3cr3t"))) << log.toStdString();
}

// ---- qmx44 script ----------------------------------------------------------------------

// Guards against a note typed and not saved being lost with the program: killed while it
// waits for the clerk's next line, the next start offers the draft, types it in again,
// and the note saved is the one typed (a percent stays a percent, an amount an amount).
TEST_F(CliTest, ANoteTypedBeforeAKillIsRecoveredAndSavedAsTyped)
{
    const QString db = tmp.filePath(QStringLiteral("company.sqlite"));
    ASSERT_EQ(qmx44({QStringLiteral("init-db"), QStringLiteral("--demo"), db}).status, 0);
    const QStringList args{QStringLiteral("script"),    QStringLiteral("--db"),  db,
                           QStringLiteral("--user"),    QStringLiteral("CXP01"), QStringLiteral("--today"),
                           QStringLiteral("2024-07-15")};

    QProcess typing;
    typing.setProcessEnvironment(environment());
    typing.start(QStringLiteral(QMX44_EXECUTABLE), args);
    typing.write("open\nclick Nuevo\ntype txt_Co_Folio c2\nenter txt_Co_Folio\ntype txt_Cn_Cve_Causa_Nota PP\n"
                 "type txt_Nc_Referencia REF-7\npage 1\ncell 1 BON_IMPORTE 12.5\ncell 2 BON_PORCENTAJE 10\n"
                 "additional NC_FOLIO_PROVEEDOR NCP-7\nmessages\n");
    QByteArray out;
    while (!out.contains("messages") && typing.waitForReadyRead(30000))
        out += typing.readAllStandardOutput();
    ASSERT_TRUE(out.contains("{\"messages\":[]}")) << out.toStdString();
    typing.kill(); // SIGKILL: nothing of the program's own runs
    typing.waitForFinished();
    const QDir drafts(tmp.filePath(QStringLiteral("data/qmx44/drafts")));
    ASSERT_EQ(drafts.entryList({QStringLiteral("*.json")}).size(), 1);

    const QString note =
        QStringLiteral("SELECT Nc_Referencia AS \"Ref\", Cn_Cve_Causa_Nota_Credito_Proveedor AS \"Causa\", "
                       "Nc_Precio_Descontado_Importe AS \"Bon\" FROM NOTA_CREDITO_PROVEEDOR "
                       "WHERE Nc_Referencia = 'REF-7' ORDER BY Nc_Precio_Descontado_Importe");
    const Result recovered = qmx44(args, ("confirm yes\nopen\nclick Aceptar\nmessages\nquery " + note + "\n").toUtf8());
    EXPECT_EQ(recovered.status, 0) << recovered.err.toStdString();
    const QStringList lines = recovered.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << recovered.out.toStdString();
    EXPECT_FALSE(lines[0].contains(QStringLiteral("\"style\":48"))) << lines[0].toStdString();
    // Row 2's base is 1,240.00: 10 % of it is 124.
    EXPECT_EQ(lines[1].section(QStringLiteral("\"rows\":"), 1).toStdString(),
              "[{\"Ref\":\"REF-7\",\"Causa\":\"PP\",\"Bon\":12.5},{\"Ref\":\"REF-7\",\"Causa\":\"PP\",\"Bon\":124}]}");
    // Saved: the draft is gone.
    EXPECT_EQ(drafts.entryList({QStringLiteral("*.json")}), QStringList());
}

using CliScriptTest = CliTest;

const QByteArray kCount = "query SELECT COUNT(*) AS \"n\" FROM Proveedor\n";

// Guards against standard input being ignored when no file (or "-") is named, and the
// file being ignored when one is.
TEST_F(CliScriptTest, ReadsTheFileOrStandardInput)
{
    const QString expected =
        QStringLiteral("{\"query\":\"SELECT COUNT(*) AS \\\"n\\\" FROM Proveedor\",\"rows\":[{\"n\":5}]}\n");
    EXPECT_EQ(qmx44({QStringLiteral("script"), QStringLiteral("--demo")}, kCount).out, expected);
    EXPECT_EQ(qmx44({QStringLiteral("script"), QStringLiteral("--demo"), QStringLiteral("-")}, kCount).out, expected);
    const QString script = tmp.filePath(QStringLiteral("count.scenario"));
    QFile f(script);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("# comment\n\n" + kCount);
    f.close();
    const Result r = qmx44({QStringLiteral("script"), QStringLiteral("--demo"), script}, "dump\n");
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, expected);
}

struct BadCommandLine {
    const char *name;
    QStringList args;
    int status;
    const char *error;
};

// Guards against a wrong command line or an unusable input running anything, and against
// the two kinds of failure (usage 2, run 1) being confused.
TEST_F(CliScriptTest, BadCommandLinesStopBeforeAnyLineRuns)
{
    const QString db = tmp.filePath(QStringLiteral("seeded.sqlite"));
    ASSERT_EQ(qmx44({QStringLiteral("init-db"), QStringLiteral("--demo"), db}).status, 0);
    const BadCommandLine cases[] = {
        {"impossible date", {QStringLiteral("--today"), QStringLiteral("2024-02-30")}, 2, "--today takes a date"},
        {"user of an in-memory database",
         {QStringLiteral("--user"), QStringLiteral("X")},
         2,
         "--user names who signs in"},
        {"missing file", {tmp.filePath(QStringLiteral("none.scenario"))}, 1, "cannot read"},
        {"demo over data", {QStringLiteral("--db"), db, QStringLiteral("--demo")}, 1, "no se cargan"},
    };
    for (const auto &c : cases) {
        QStringList args{QStringLiteral("script")};
        args += c.args;
        const Result r = qmx44(args, "query SELECT 1 AS \"x\"\n");
        EXPECT_EQ(r.status, c.status) << c.name;
        EXPECT_TRUE(r.out.isEmpty()) << c.name << ": " << r.out.toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.error))) << c.name << ": " << r.err.toStdString();
    }
}

// Guards against a component an older qmx44 left in the user's folder being loaded (it
// corrupts memory) instead of passed over with a warning for the one that came with qmx44,
// against the runner registering that built one (it only uses it), and against a stale
// component being registered.
TEST_F(CliScriptTest, ComponentOfAnotherVersionIsSkipped)
{
    const QString stale = QDir(components).filePath(QFileInfo(QStringLiteral(QMX44_STALE_COMPONENT_FILE)).fileName());
    ASSERT_TRUE(QDir().mkpath(components));
    ASSERT_TRUE(QFile::copy(QStringLiteral(QMX44_STALE_COMPONENT_FILE), stale));
    const Result r = qmx44({QStringLiteral("script"), QStringLiteral("--demo")}, "open\nmessages\n");
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QStringLiteral("{\"messages\":[]}\n"));
    EXPECT_TRUE(
        r.err.contains(QStringLiteral("skipping the component ") + stale
                       + QStringLiteral(": built for qmx44 0.0.1 (build 000000000000), this is qmx44 " QMX44_VERSION)))
        << r.err.toStdString();
    EXPECT_EQ(QDir(components).entryList(QDir::Files), QStringList{QFileInfo(stale).fileName()});

    const Result refused = qmx44({QStringLiteral("register"), QStringLiteral(QMX44_STALE_COMPONENT_FILE)});
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("built for qmx44 0.0.1"))) << refused.err.toStdString();
}

// ---- signing in -------------------------------------------------------------------------

using CliSignInTest = CliTest;

// Guards against an SQLite file that is not a demo letting anyone act as any user (no
// password, a wrong one; whose password matches is the clerks test's), against a signed-in script granting itself
// rights or rewriting the site's settings, and against the walk-through writing into a
// company's file.
TEST_F(CliSignInTest, SqliteFileAsksThePasswordAndKeepsItsSettings)
{
    const QString site = tmp.filePath(QStringLiteral("site.sqlite"));
    ASSERT_EQ(qmx44({QStringLiteral("init-db"), QStringLiteral("--demo"), site}).status, 0);
    // A company's file: the demo mark gone.
    db::open(site, db::OpenMode::Existing)->run(QStringLiteral("DELETE FROM Base_Demostracion"));
    const QString script = QStringLiteral("script"), db = QStringLiteral("--db"), user = QStringLiteral("--user");
    const QByteArray count = "query SELECT COUNT(*) AS \"n\" FROM Usuario\n";

    Result r = qmx44({script, db, site, user, QStringLiteral("GDL01")}, count);
    EXPECT_EQ(r.status, 5);
    EXPECT_TRUE(r.err.contains(QStringLiteral("has no password yet"))) << r.err.toStdString();
    r = qmx44({QStringLiteral("user"), QStringLiteral("passwd"), QStringLiteral("GDL01"), db, site,
               QStringLiteral("--password-stdin")},
              "Guadalajara ñ\n");
    ASSERT_EQ(r.status, 0) << r.err.toStdString();

    r = qmx44({script, db, site, user, QStringLiteral("GDL01")}, count);
    EXPECT_EQ(r.status, 5);
    EXPECT_TRUE(r.err.contains(QStringLiteral("QMX44_PASSWORD"))) << r.err.toStdString();
    extraEnvironment.insert(QStringLiteral("QMX44_PASSWORD"), QStringLiteral("otra"));
    r = qmx44({script, db, site, user, QStringLiteral("GDL01")}, count);
    EXPECT_EQ(r.status, 5);
    EXPECT_TRUE(r.err.contains(QStringLiteral("Wrong user or password"))) << r.err.toStdString();
    r = qmx44({script, db, site}, count);
    EXPECT_EQ(r.status, 5) << r.err.toStdString();

    extraEnvironment.insert(QStringLiteral("QMX44_PASSWORD"), QStringLiteral("Guadalajara ñ"));
    r = qmx44({script, db, site, user, QStringLiteral("GDL01")}, count);
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("\"n\":5"))) << r.out.toStdString();
    r = qmx44({script, db, site, user, QStringLiteral("GDL01")},
              "open\nexec UPDATE Usuario SET Sc_Cve_Sucursal = ''\n" + count);
    EXPECT_EQ(r.status, 2) << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_EQ(db::open(site, db::OpenMode::Existing)
                  ->query(QStringLiteral("SELECT Sc_Cve_Sucursal FROM Usuario WHERE Us_Cve_Usuario = 'GDL01'"))
                  ->field(QStringLiteral("Sc_Cve_Sucursal"))
                  .toString(),
              QStringLiteral("001"));

    const QByteArray before = fingerprint(site);
    r = qmx44({QStringLiteral("gui"), db, site, QStringLiteral("--walkthrough"), tmp.filePath(QStringLiteral("w"))});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("only on a new demo database"))) << r.err.toStdString();
    EXPECT_EQ(fingerprint(site), before);
}

// Guards against a demo file's headless sign-in guessing a user, and against --user being
// taken on an SQLite demo without the user existing.
TEST_F(CliSignInTest, DemoFileNamesItsUser)
{
    const QString demo = tmp.filePath(QStringLiteral("demo.sqlite"));
    ASSERT_EQ(qmx44({QStringLiteral("init-db"), QStringLiteral("--demo"), demo}).status, 0);
    const QByteArray who = "open\nquery SELECT COUNT(*) AS \"n\" FROM Usuario\n";
    Result r = qmx44({QStringLiteral("script"), QStringLiteral("--db"), demo}, who);
    EXPECT_EQ(r.status, 5);
    EXPECT_TRUE(r.err.contains(QStringLiteral("Name the user with --user"))) << r.err.toStdString();
    r = qmx44(
        {QStringLiteral("script"), QStringLiteral("--db"), demo, QStringLiteral("--user"), QStringLiteral("ALM01")},
        who);
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
}

// Guards against a server's clerk acting as another user (--user, an unmapped login); a
// signed-in script's refused lines are the SQLite file's test's, and disabling and
// removing a clerk the clerks test's.
TEST_F(CliSignInTest, ServerLoginIsTheUser)
{
    const auto all = test::backends();
    if (std::find(all.begin(), all.end(), "postgres") == all.end())
        GTEST_SKIP() << "needs a PostgreSQL server (scripts/with-postgres)";
    test::FreshDatabase fresh("postgres", /*demo=*/true);
    const QString admin = fresh.connectionString();
    const auto as = [&](const QString &login, const QString &password) {
        db::ConnectionSpec spec = db::parseConnectionString(admin);
        spec.user = login;
        spec.password = password;
        return spec.toString();
    };
    const QString run = QStringLiteral("run"), db = QStringLiteral("--db");
    Result r = qmx44({QStringLiteral("user"), QStringLiteral("add"), QStringLiteral("cli_clerk"),
                      QStringLiteral("GDL01"), db, admin, QStringLiteral("--password-stdin")},
                     "secreto cli\n");
    ASSERT_EQ(r.status, 0) << r.err.toStdString();

    r = qmx44({run, db, as(QStringLiteral("cli_clerk"), QStringLiteral("secreto cli"))});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("user GDL01: branch 001"))) << r.out.toStdString();
    r = qmx44({run, db, as(QStringLiteral("cli_clerk"), QStringLiteral("secreto cli")), QStringLiteral("--user"),
               QStringLiteral("ADMIN")});
    EXPECT_EQ(r.status, 5);
    EXPECT_TRUE(r.err.contains(QStringLiteral("signs in as GDL01, not as ADMIN"))) << r.err.toStdString();

    fresh.connection().run(QStringLiteral("DROP ROLE IF EXISTS cli_stray"));
    fresh.connection().run(QStringLiteral("CREATE ROLE cli_stray LOGIN PASSWORD 'x' IN ROLE qmx44_clerk"));
    r = qmx44({QStringLiteral("script"), db, as(QStringLiteral("cli_stray"), QStringLiteral("x"))}, "open\n");
    EXPECT_EQ(r.status, 5);
    EXPECT_TRUE(r.err.contains(QStringLiteral("is not mapped to a qmx44 user"))) << r.err.toStdString();
    ASSERT_EQ(qmx44({QStringLiteral("user"), QStringLiteral("remove"), QStringLiteral("cli_clerk"), db, admin}).status,
              0);
    fresh.connection().run(QStringLiteral("DROP ROLE cli_stray"));
}

} // namespace

// Guards against the headless rebate printing something other than one JSON line, a
// refusal ending with status 0 (scripts rely on it), and a cancellation that leaves its
// run shown as live.
TEST_F(CliTest, RebateGrantsShowsAndCancelsARunAsJson)
{
    const QString db = tmp.filePath(QStringLiteral("rebate.sqlite"));
    ASSERT_EQ(qmx44({QStringLiteral("init-db"), QStringLiteral("--demo"), db}).status, 0);
    const auto rebate = [&](QStringList args) {
        const Result r = qmx44(QStringList{QStringLiteral("rebate"), QStringLiteral("--db"), db,
                                           QStringLiteral("--user"), QStringLiteral("CXP01")}
                               + args);
        EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
        return std::make_pair(r.status, QJsonDocument::fromJson(r.out.toUtf8()).object());
    };
    const QStringList grant{QStringLiteral("--supplier=P0001"), QStringLiteral("--from=2024-03-01"),
                            QStringLiteral("--to=2024-04-30"),  QStringLiteral("--cause=BC"),
                            QStringLiteral("--amount=300"),     QStringLiteral("--field=NC_FOLIO_PROVEEDOR=F-1")};
    const auto refused = rebate(grant.mid(0, 5)); // the required additional field missing
    EXPECT_EQ(refused.first, 1);
    EXPECT_TRUE(refused.second.value(QLatin1String("error")).toString().contains(QStringLiteral("obligatorio")));
    const auto [status, run] = rebate(grant);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(run.value(QLatin1String("granted")).toDouble(), 300);
    EXPECT_EQ(run.value(QLatin1String("notes")).toArray().size(), 2);
    const QString folio = run.value(QLatin1String("run")).toString();
    EXPECT_EQ(rebate({QStringLiteral("--cancel"), folio}).first, 0);
    const auto shown = rebate({QStringLiteral("--show"), folio}).second;
    EXPECT_TRUE(shown.value(QLatin1String("cancelled")).toBool());
    EXPECT_TRUE(
        shown.value(QLatin1String("notes")).toArray().at(0).toObject().value(QLatin1String("cancelled")).toBool());
    EXPECT_EQ(rebate({QStringLiteral("--cancel"), folio}).first, 1);
    EXPECT_EQ(qmx44(QStringList{QStringLiteral("rebate"), QStringLiteral("--db"), db} + grant
                    + QStringList{QStringLiteral("--percent=1")})
                  .status,
              2);
}
