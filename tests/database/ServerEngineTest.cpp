#include "database/ConnectString.h"
#include "database/ForwardCursor.h"
#include "database/Installation.h"
#include "database/NetworkFolder.h"
#include "database/QueryRecordSet.h"
#include "database/RecordSetTest.h"
#include "database/TableRecordSet.h"
#include "database/Transaction.h"

#include "database/SqlDialect.h"
#include "demo/DemoEmployers.h"
#include "results/NoteLock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

namespace kora::test {
namespace {

// Every row of a query as "a|b" lines joined by "; ", no value as "-".
std::string rowsOf(Database& db, const std::string& sql)
{
    Statement query = db.prepare(sql);
    std::string text;
    while (query.step()) {
        text += text.empty() ? "" : "; ";
        for (int column = 0; column < query.columnCount(); ++column) {
            const Value value = query.column(column);
            text += (column ? "|" : "") + (value.isNull() ? "-" : value.toString());
        }
    }
    return text;
}

struct Case
{
    const char* sql; // run first when check is given
    const char* check;
    const char* expected;
};

// The forms of SQL the callers write, as they write them, with what each
// gives on the four companies of RecordSetTest.
const Case kCases[] = {
    {"SELECT NAME1 FROM PRIME ORDER BY NAME1", nullptr,
     "acme widgets; MILLER & SONS; SMITH TOOL CO; Zenith Labs"},
    // No value sorts first, or last when descending; equal names keep no order of their own.
    {"SELECT COUNTYNAME FROM PRIME ORDER BY CountySort, FILE", nullptr,
     "-; Allegheny; allegheny; Bucks"},
    {"SELECT FILE FROM PRIME ORDER BY COUNTYNAME DESC, FILE DESC LIMIT 2", nullptr,
     "1000002; 1000002"},
    {"SELECT COUNT(*) FROM PRIME WHERE NAME1 = 'ZENITH LABS' AND CountySort = 'ALLEGHENY'", nullptr,
     "1"},
    {"SELECT NAME1 FROM PRIME WHERE NAME1 >= 'a' AND NAME1 <= 'b'", nullptr, "acme widgets"},
    {"SELECT NAME1 FROM PRIME WHERE NAME1 LIKE 'smith%'", nullptr, "SMITH TOOL CO"},
    {"SELECT FILE, [MOD] FROM PRIME WHERE [MOD] NOT = 9.886 AND [MOD] > 0.9 ORDER BY FILE", nullptr,
     "1000001|0.95; 1000002|1.25"},
    {"SELECT MONTH(EXPIRE), DAY(EXPIRE), MONTH(NAME2), DAY('2024-1') FROM PRIME WHERE FILE = "
     "'1000001'",
     nullptr, "12|31|-|-"},
    {"SELECT FILE FROM PRIME WHERE (MONTH(EXPIRE)*100+DAY(EXPIRE)) BETWEEN 0101 AND 0630 ORDER "
     "BY MONTH(EXPIRE), DAY(EXPIRE), NAME1",
     nullptr, "1000002; 1000002"},
    {"SELECT FILE || SEQUENCE, substr(NAME1, 1, 4) FROM PRIME WHERE 1 ORDER BY FILESEQ DESC",
     nullptr, "100000301|MILL; 100000202|Zeni; 100000201|acme; 100000101|SMIT"},
    {"SELECT COUNT(*) FROM (SELECT * FROM PRIME WHERE [MOD] BETWEEN 0 AND 1 ORDER BY NAME1)",
     nullptr, "2"},
    {"SELECT FILE FROM PRIME WHERE (+FILE, +SEQUENCE) IN (SELECT FILE, SEQUENCE FROM PRIME "
     "WHERE NAME1 = 'acme WIDGETS')",
     nullptr, "1000002"},
    {"SELECT rowid FROM PRIME WHERE rowid = (SELECT MAX(rowid) FROM PRIME)", nullptr, "4"},
    {"SELECT \"DESC\" FROM CLASSLIST WHERE 0", nullptr, ""},
    {"SELECT DESCRIPTION FROM MERIT WHERE CODE = '9.886'", nullptr, "Debit"},
    {"SELECT NOTES FROM NOTES WHERE NOTES > ''", nullptr, ""},
    {"DELETE * FROM PRIME WHERE FILE NOT = '1000002'", "SELECT COUNT(*) FROM PRIME", "2"},
    {"INSERT INTO SICCODES (CODE, [DESC]) VALUES ('0100', 'Crops')",
     "SELECT CODE, [desc] FROM SICCODES", "0100|Crops"},
    {"INSERT OR REPLACE INTO LOADEDFILES (NAME, IDENTITY) VALUES ('DATAPA.DAT', 'b')",
     "SELECT NAME, IDENTITY FROM LOADEDFILES", "DATAPA.DAT|b"},
    {"INSERT INTO NOTES (FILE, SEQUENCE, NOTES) SELECT FILE, SEQUENCE, ' ' FROM PRIME WHERE 1 "
     "ON CONFLICT DO NOTHING",
     "SELECT COUNT(*) FROM NOTES", "4"},
    {"INSERT INTO CLASS (FILE, SEQUENCE, FILESEQ, CLASS) VALUES ('1000001', '01', "
     "'100000101', '0005') ON CONFLICT (\"FILE\", \"SEQUENCE\", \"CLASS\") DO UPDATE SET "
     "FILESEQ = excluded.FILESEQ",
     "SELECT FILE, CLASS FROM CLASS", "1000001|0005"},
    {"UPDATE PRIME SET Omit = 'X' WHERE FILE = '1000003'",
     "SELECT NAME1 FROM PRIME WHERE OMIT = 'x'", "MILLER & SONS"},
    {"PRAGMA mmap_size=0", "SELECT COUNT(*) FROM VERSION", "1"},
};

TEST_P(RecordSetTest, RunsTheCallersStatementsAlike)
{
    Schema::createIfMissing(db(), Schema::loadedFilesTable());
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.sql);
        if (!c.check) {
            EXPECT_EQ(rowsOf(db(), c.sql), c.expected);
            continue;
        }
        Transaction step(db());
        db().execute(c.sql);
        EXPECT_EQ(rowsOf(db(), c.check), c.expected);
    }
}

TEST_P(RecordSetTest, ReadsValuesWithTheirTypes)
{
    Statement query = db().prepare("SELECT [MOD], COUNT(*) OVER (), NAME1, NAME2, EXPIRE, "
                                   "ASSOCIATES FROM PRIME WHERE FILE = ? AND SEQUENCE = ?");
    query.bindAll({"1000001", Value()});
    EXPECT_FALSE(query.step());
    query.reset();
    query.bind(1, "1000001").bindText(2, "01");
    ASSERT_TRUE(query.step());
    EXPECT_EQ(query.column(0), Value(0.95));
    EXPECT_EQ(query.column(1), Value(1));
    EXPECT_EQ(query.column(2), Value("SMITH TOOL CO"));
    EXPECT_EQ(query.text(2), "SMITH TOOL CO");
    EXPECT_TRUE(query.column(3).isNull());
    EXPECT_EQ(query.column(4), Value("2024-12-31"));
    EXPECT_TRUE(query.column(5).isNull());
    EXPECT_EQ(query.columnName(0), "MOD");
    EXPECT_EQ(query.columnName(2), "NAME1");
    EXPECT_FALSE(query.step());

    Statement update = db().prepare("UPDATE PRIME SET [MOD] = ?, ASSOCIATES = ? WHERE FILE = ?");
    EXPECT_EQ(update.bindAll({0.123456789012345, true, "1000002"}).run(), 2);
    EXPECT_EQ(state().value("SELECT MAX([MOD]) + 0 FROM PRIME WHERE ASSOCIATES = 1"),
              Value(0.123456789012345));
}

// The list reads the rows it shows by id, one statement read whole again and
// again with other ids: each run gives its own rows, none of an earlier run's.
TEST_P(RecordSetTest, ReadsAWholeResultAgainWithOtherValues)
{
    Statement rows = db().prepare("SELECT FILE, NAME1 FROM PRIME WHERE rowid IN (?, ?) ORDER BY "
                                  "FILE, SEQUENCE");
    rows.readWholeResult();
    const std::vector<std::pair<std::vector<Value>, std::string>> runs = {
        {{1, 2}, "1000001 SMITH TOOL CO; 1000002 acme widgets"},
        {{4, 4}, "1000003 MILLER & SONS"},
        {{7, 8}, ""},
        {{3, 1}, "1000001 SMITH TOOL CO; 1000002 Zenith Labs"}};
    for (const auto& [ids, expected] : runs) {
        rows.bindAll(ids);
        std::string text;
        while (rows.step())
            text += (text.empty() ? "" : "; ") + rows.column(0).toString() + " " +
                    rows.column(1).toString();
        rows.reset();
        EXPECT_EQ(text, expected);
    }
}

// A pass over more rows than the server sends at once, with other statements
// run between its rows and a transaction ended in the middle of it.
TEST_P(RecordSetTest, CursorsInterleaveWithOtherStatements)
{
    {
        Transaction load(db());
        for (int i = 0; i < 1200; ++i)
            add(std::to_string(2000000 + i), "01", "Company " + std::to_string(i), Value(),
                "2026-01-01", i);
        load.commit();
    }
    ForwardCursor companies(db(), "SELECT FILE, [MOD] FROM PRIME WHERE FILE >= '2' ORDER BY FILE");
    Statement notes = db().prepare("INSERT INTO NOTES (FILE, SEQUENCE, NOTES) VALUES (?, '01', ?)");
    Statement count = db().prepare("SELECT COUNT(*) FROM NOTES");
    Transaction writing(db());
    int seen = 0;
    double total = 0;
    while (companies.next()) {
        if (seen == 700)
            writing.commit();
        ++seen;
        total += companies.field("MOD").toDouble();
        if (seen % 300 == 0) {
            notes.reset();
            notes.bindAll({companies.field("FILE"), "noted"}).run();
            count.reset();
            ASSERT_TRUE(count.step());
            EXPECT_EQ(count.column(0).toInteger(), seen / 300);
        }
    }
    EXPECT_EQ(seen, 1200);
    EXPECT_EQ(total, 1199.0 * 1200 / 2);
    EXPECT_FALSE(companies.next());
    EXPECT_EQ(state().value("SELECT COUNT(*) FROM NOTES"), Value(4));

    // A query left after its first row, and one refused, leave no
    // transaction open behind them: what follows is seen at once by another
    // connection.
    {
        Statement many = db().prepare("SELECT A.FILE FROM PRIME AS A, PRIME AS B "
                                      "ORDER BY A.FILE DESC");
        ASSERT_TRUE(many.step());
    }
    EXPECT_THROW(db().prepare("SELECT NOSUCHFIELD FROM PRIME").step(), DbError);
    db().execute("DELETE FROM NOTES");
    Database other = db().reader();
    Statement notesLeft = other.prepare("SELECT COUNT(*) FROM NOTES");
    ASSERT_TRUE(notesLeft.step());
    EXPECT_EQ(notesLeft.column(0).toInteger(), 0);
}

TEST_P(RecordSetTest, KeepsTransactionsWholeAndTellsAUniqueViolation)
{
    EXPECT_FALSE(db().inTransaction());
    {
        Transaction outer(db());
        EXPECT_TRUE(db().inTransaction());
        EXPECT_FALSE(db().hasChangedRows());
        {
            Transaction inner(db());
            add("3000001", "01", "Kept", Value(), "2026-01-01", 1.0);
            EXPECT_TRUE(db().hasChangedRows());
            inner.commit();
        }
        {
            Transaction abandoned(db());
            add("3000002", "01", "Dropped", Value(), "2026-01-01", 1.0);
        }
        EXPECT_TRUE(db().hasChangedRows());
        outer.commit();
    }
    EXPECT_FALSE(db().hasChangedRows());
    EXPECT_EQ(companies(), 5);
    try {
        add("3000001", "01", "Again", Value(), "2026-01-01", 1.0);
        FAIL() << "a second row with the same key was stored";
    } catch (const DbError& error) {
        EXPECT_EQ(error.kind(), DbError::Kind::UniqueViolation);
    }
    {
        Transaction failing(db());
        add("3000003", "01", "Written", Value(), "2026-01-01", 1.0);
        EXPECT_THROW(db().execute("UPDATE NOSUCHTABLE SET X = 1"), DbError);
    }
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(companies(), 5);

    // A rollback takes the rows a statement was reading; letting the
    // statement go afterwards leaves the next transaction whole.
    db().begin();
    EXPECT_FALSE(db().hasChangedRows());
    {
        // More rows than come at once: the statement is still reading.
        Statement reading = db().prepare("SELECT P.FILE FROM PRIME P, SALES, EMPLOYEES, MERIT");
        EXPECT_TRUE(reading.step());
        db().rollback();
        db().begin();
    }
    add("3000004", "01", "After", Value(), "2026-01-01", 1.0);
    db().commit();
    EXPECT_EQ(companies(), 6);
}

// Changes sent as loads send them: what comes after them sees them, and one
// that fails fails its transaction, named, however many follow it.
TEST_P(RecordSetTest, SentChangesAreSeenAndTheirFailureTold)
{
    Statement insert =
        db().prepare("INSERT INTO PRIME (FILE, SEQUENCE, NAME1) VALUES (?, '01', ?)");
    auto sendAll = [&](const char* name, int failingAt, int count = 1200) {
        for (int i = 0; i < count; ++i) {
            insert.reset();
            insert.bindAll({std::to_string(i == failingAt ? 4000000 : 4000000 + i), name}).send();
        }
    };
    {
        Transaction load(db());
        sendAll("Sent", -1);
        EXPECT_EQ(state().value("SELECT COUNT(*) FROM PRIME WHERE NAME1 = 'Sent'"), Value(1200));
        EXPECT_TRUE(db().hasChangedRows());
        load.commit();
    }
    try {
        Transaction failing(db());
        db().execute("DELETE FROM PRIME WHERE NAME1 = 'Sent' AND FILE > '4000000'");
        sendAll("Failing", 1100);
        failing.commit();
        FAIL() << "a second row with the same key was stored";
    } catch (const DbError& error) {
        EXPECT_EQ(error.kind(), DbError::Kind::UniqueViolation);
        // The server tells it later than the change that failed, but of that change.
        if (GetParam() == Engine::Server) {
            EXPECT_NE(std::string(error.what()).find("INSERT INTO PRIME"), std::string::npos)
                << error.what();
        }
    }
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(state().value("SELECT COUNT(*) FROM PRIME WHERE NAME1 = 'Sent'"), Value(1200));

    // A failure read where it cannot be thrown, as a statement goes, is
    // thrown by the commit.
    try {
        Transaction failing(db());
        db().execute("DELETE FROM PRIME WHERE NAME1 = 'Sent' AND FILE > '4000000'");
        {
            Statement reading = db().prepare("SELECT FILE FROM PRIME");
            EXPECT_TRUE(reading.step());
            sendAll("Failing", 5, 10);
        }
        failing.commit();
        FAIL() << "a second row with the same key was stored";
    } catch (const DbError& error) {
        EXPECT_EQ(error.kind(), DbError::Kind::UniqueViolation);
    }
    EXPECT_EQ(state().value("SELECT COUNT(*) FROM PRIME WHERE NAME1 = 'Sent'"), Value(1200));

    // Rows written in bulk that the server refuses fail the transaction by
    // its commit at the latest, though the writer did not wait to be told.
    try {
        Transaction failing(db());
        const auto writer = db().rowWriter("PRIME", {"FILE", "SEQUENCE", "NAME1"});
        writer->add({Value("4000000"), Value("01"), Value("Written")});
        writer->finish();
        db().execute("UPDATE PRIME SET NAME1 = 'Changed' WHERE NAME1 = 'Sent'");
        failing.commit();
        FAIL() << "a second row with the same key was stored";
    } catch (const DbError& error) {
        EXPECT_EQ(error.kind(), DbError::Kind::UniqueViolation) << error.what();
    }
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(state().value("SELECT COUNT(*) FROM PRIME WHERE NAME1 = 'Sent'"), Value(1200));
}

TEST_P(RecordSetTest, ReadsTablesByIndexAndWritesThroughThem)
{
    TableRecordSet prime(db(), "PRIME");
    prime.setIndex("KEY3");
    std::string names;
    for (prime.moveFirst(); !prime.eof(); prime.moveNext())
        names += prime.field("NAME1").toString() + "; ";
    EXPECT_EQ(names, "MILLER & SONS; SMITH TOOL CO; Zenith Labs; acme widgets; ");
    prime.seek(">=", {"alleGHENY"});
    EXPECT_EQ(prime.field("NAME1").toString(), "SMITH TOOL CO");
    prime.movePrevious();
    EXPECT_EQ(prime.field("NAME1").toString(), "MILLER & SONS");
    prime.setIndex("PRIMARY");
    prime.seek("=", {"1000002", "02"});
    prime.edit();
    prime.setField("Omit", "X");
    prime.update();
    EXPECT_EQ(prime.field("OMIT").toString(), "X");
    EXPECT_THROW(prime.setIndex("KEY9"), DbError);
    EXPECT_THROW(TableRecordSet(db(), "NOSUCHTABLE"), DbError);

    QueryRecordSet found(db(), "SELECT FILE, NAME1, [MOD], COUNTYNAME FROM PRIME ORDER BY FILE, "
                               "SEQUENCE");
    ASSERT_TRUE(found.findFirst("NAME1 = 'ZENITH LABS' AND [MOD] > 9"));
    EXPECT_EQ(found.position(), 2);
    ASSERT_TRUE(found.findPrevious("COUNTYNAME IS NULL OR [MOD] < 1"));
    EXPECT_EQ(found.position(), 0);
    EXPECT_FALSE(found.findNext("COUNTYNAME = 'Chester'"));
}

// Each note lock of a company excludes every other, on its own connection.
TEST_P(RecordSetTest, LocksACompanysNoteForOneHolderAtATime)
{
    Database other(state().path(), state().connect());
    NoteLock mine(db());
    NoteLock theirs(other);
    ASSERT_TRUE(mine.tryLock("1000001", "01"));
    EXPECT_FALSE(theirs.tryLock("1000001", "01"));
    EXPECT_TRUE(theirs.tryLock("1000002", "01"));
    EXPECT_FALSE(mine.tryLock("1000002", "01"));
    EXPECT_FALSE(mine.isLocked());
    theirs.unlock();
    EXPECT_TRUE(mine.tryLock("1000002", "01"));
    other.close();
    EXPECT_TRUE(NoteLock(db()).tryLock("1000001", "01"));
}

// Companies of equal keys come in the order they were loaded on both
// engines, also after the server has moved changed rows elsewhere.
TEST_P(RecordSetTest, GivesEqualKeysInTheOrderTheyWereLoaded)
{
    for (const char* file : {"2000009", "2000001", "2000005", "2000003"})
        add(file, "01", "SAME NAME", "Bucks", "2026-03-01");
    db().execute("UPDATE PRIME SET Omit = 'Y' WHERE FILE IN ('2000009', '2000001')");
    EXPECT_EQ(rowsOf(db(), "SELECT FILE FROM PRIME WHERE NAME1 = 'SAME NAME' ORDER BY NameSort"),
              "2000009; 2000001; 2000005; 2000003");
    EXPECT_EQ(rowsOf(db(), "SELECT P.FILE FROM PRIME AS P WHERE P.CountySort = 'BUCKS' ORDER BY "
                           "MONTH(EXPIRE), DAY(EXPIRE), NAME1"),
              "2000009; 2000001; 2000005; 2000003; 1000002");
    EXPECT_EQ(rowsOf(db(), "SELECT FILE FROM PRIME WHERE COUNTYNAME = 'Bucks' AND rowid > 1"),
              "1000002; 2000009; 2000001; 2000005; 2000003");
}

// The message of the DbError that work throws, marked when the connection is gone.
std::string failureOf(const std::function<void()>& work)
{
    try {
        work();
    } catch (const DbError& error) {
        return (error.kind() == DbError::Kind::Disconnected ? "disconnected: " : "") +
               std::string(error.what());
    }
    return "no failure";
}

// Names sort alike on both engines: NOCASE folds only ASCII letters, and so
// does the server's text type under its byte-order collation.
TEST(ServerEngine, SortsTheDemoNamesAsTheFileDoes)
{
    KORA_SKIP_WITHOUT_SERVER();
    StateDatabase file("PA");
    StateDatabase server("PA", Engine::Server);
    DemoRandom random(7);
    DemoEmployers employers("PA", std::chrono::sys_days(std::chrono::year(2026) / 1 / 15),
                            DemoGeography::forState("PA"), random);
    std::vector<std::vector<Value>> rows;
    for (int group = 0; group < 400; ++group) {
        const auto made = employers.makeGroup(std::to_string(1000000 + group));
        for (int member = 0; member < 3; ++member) {
            const auto employer = employers.makeEmployer(made, member);
            rows.push_back(
                {made.file, employer.sequence, employer.name, employer.street, employer.contact});
        }
    }
    rows.push_back({"9000001", "01",
                    "\xc3\x89"
                    "cole d'\xc3\xa9t\xc3\xa9",
                    "_ Street", "Zo\xc3\xab"});
    rows.push_back({"9000002", "01", "ecole", "[Street]", Value()});
    const std::string order = "SELECT NAME1, STREET, CONTACT, FILE FROM PRIME ORDER BY NameSort, "
                              "STREET DESC, CONTACT, rowid";
    std::string sorted[2];
    int engine = 0;
    for (StateDatabase* state : {&file, &server}) {
        Transaction load(state->db());
        Statement insert = state->db().prepare(
            "INSERT INTO PRIME (FILE, SEQUENCE, NAME1, NameSort, STREET, CONTACT) VALUES (?, ?, "
            "?, ?3, ?, ?)");
        for (const auto& row : rows) {
            insert.reset();
            insert.bindAll(row).run();
        }
        load.commit();
        for (ForwardCursor names(state->db(), order); names.next();)
            sorted[engine] += names.field(0).toString() + "|" + names.field(1).toString() + "|" +
                              names.field(2).toString() + "|" + names.field(3).toString() + "\n";
        ++engine;
    }
    EXPECT_GT(sorted[0].size(), 30000u);
    EXPECT_EQ(sorted[0], sorted[1]);
}

TEST(ServerEngine, NamesTheServerWithoutItsPasswordWhenItFails)
{
    EXPECT_EQ(serverTextWithoutPassword("PG;host=db1 password='se cr\\'et' dbname=kora "
                                        "PASSWORD = x user=agent"),
              "host=db1 dbname=kora user=agent");
    EXPECT_EQ(serverTextWithoutPassword("PG;postgresql://agent:secret@db1/kora"),
              "postgresql://agent@db1/kora");
    EXPECT_TRUE(isServerConnect("PG;service=kora"));
    EXPECT_FALSE(isServerConnect(";PWD=PG;"));

    const std::string unreachable = failureOf([] {
        Database("KORAPA.MDB", "PG;host=/nonexistent/socket/folder password=hidden dbname=kora");
    });
    EXPECT_NE(unreachable.find("host=/nonexistent/socket/folder dbname=kora"), std::string::npos)
        << unreachable;
    EXPECT_NE(unreachable.find("/nonexistent/socket/folder"), std::string::npos);
    EXPECT_EQ(unreachable.find("hidden"), std::string::npos) << unreachable;
    // A server that fails is told as such, never as a file of another release.
    EXPECT_THROW(Installation::hasVersionRow("KORAPA.MDB", "PG;host=/nonexistent/socket/folder"),
                 DbError);
    EXPECT_NE(failureOf([] { Database("KORAI.MDB", "PG;dbname=kora"); }).find("KORAI.MDB"),
              std::string::npos);
}

TEST(ServerEngine, RefusesALoginAMissingStateAndALostConnection)
{
    KORA_SKIP_WITHOUT_SERVER();
    TestServer server;
    const std::string refused =
        failureOf([&] { Database("KORAPA.MDB", server.connect() + " user=nosuchagent"); });
    EXPECT_NE(refused.find("nosuchagent"), std::string::npos) << refused;

    try {
        Database("KORANJ.MDB", server.connect());
        FAIL() << "opened a state the server does not hold";
    } catch (const DbError& error) {
        EXPECT_EQ(error.kind(), DbError::Kind::NotFound);
        EXPECT_NE(std::string(error.what()).find("kora_nj"), std::string::npos) << error.what();
    }

    Schema::createStateDatabase("KORANJ.MDB", server.connect(), "NJ");
    Database db("KORANJ.MDB", server.connect());
    db.execute("UPDATE kora_meta SET version = 2");
    const std::string newer = failureOf([&] { Database("KORANJ.MDB", server.connect()); });
    EXPECT_NE(newer.find("(" + server.connect().substr(3) +
                         ") holds the state NJ (schema "
                         "kora_nj) in layout version 2; this program reads version 1"),
              std::string::npos)
        << newer;
    db.execute("UPDATE kora_meta SET version = 1");

    // Cut while a statement reads its rows: the rows at hand are read, the next
    // chunk and the next statement fail as lost; a new connection works.
    Statement reading = db.prepare("SELECT n FROM generate_series(1, 600) AS n");
    ASSERT_TRUE(reading.step());
    Database killer = db.reader();
    killer
        .prepare("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE "
                 "application_name = 'kora' AND datname = current_database() AND pid <> "
                 "pg_backend_pid()")
        .run();
    for (int row = 2; row <= 500; ++row)
        ASSERT_TRUE(reading.step());
    const std::string lost = "disconnected: The connection to the server (" +
                             server.connect().substr(3) + ") was lost: ";
    EXPECT_EQ(failureOf([&] { reading.step(); }).substr(0, lost.size()), lost);
    EXPECT_EQ(failureOf([&] { db.execute("SELECT 1"); }).substr(0, lost.size()), lost);
    EXPECT_EQ(Database("KORANJ.MDB", server.connect()).prepare("SELECT COUNT(*) FROM SALES").step(),
              true);
}

TEST(ServerEngine, MakesTheStatesSchemaFromTheSameTables)
{
    KORA_SKIP_WITHOUT_SERVER();
    StateDatabase state("NY", Engine::Server);
    auto value = [&](const std::string& sql) { return state.value(sql).toString(); };
    EXPECT_EQ(value("SELECT product || version FROM kora_meta"), "KORA1");
    EXPECT_EQ(value("SELECT current_schema()"), "kora_ny");
    EXPECT_EQ(value("SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = "
                    "'kora_ny' AND table_name <> 'kora_meta'"),
              std::to_string(Schema::stateTables("NY").size()));
    EXPECT_EQ(value("SELECT data_type FROM information_schema.columns WHERE table_name = "
                    "'prime' AND column_name = 'namesort'"),
              "USER-DEFINED");
    EXPECT_TRUE(state.db().tableExists("Addresses"));
    EXPECT_FALSE(state.db().tableExists("kora_nothing"));

    Database reader = state.db().reader();
    EXPECT_EQ(reader.prepare("SELECT COUNT(*) FROM SALES").step(), true);
    EXPECT_THROW(reader.execute("DELETE * FROM SALES"), DbError);
}

TEST(ServerEngine, InterruptsARunningStatement)
{
    KORA_SKIP_WITHOUT_SERVER();
    StateDatabase state("PA", Engine::Server);
    Statement slow = state.db().prepare("SELECT pg_sleep(30)");
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        state.db().interrupt();
    });
    const auto started = std::chrono::steady_clock::now();
    EXPECT_THROW(slow.step(), DbError);
    stopper.join();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    EXPECT_EQ(state.value("SELECT COUNT(*) FROM SALES"), Value(10));
}

// A closed connection is kept for the next open as a new session would be:
// nothing of its work left (locks, statements, settings); one the server has
// ended meanwhile is replaced by a new connection.
TEST(ServerEngine, KeepsClosedConnectionsResetAndReplacesEndedOnes)
{
    KORA_SKIP_WITHOUT_SERVER();
    StateDatabase state("NJ", Engine::Server);
    const auto valueOf = [](Database& db, const std::string& sql) {
        Statement statement = db.prepare(sql);
        EXPECT_TRUE(statement.step());
        return statement.column(0).toString();
    };
    std::string session;
    {
        Database db(state.StateDatabase::path(), state.connect());
        session = valueOf(db, "SELECT pg_backend_pid()");
        valueOf(db, "SELECT pg_advisory_lock(7)");
        valueOf(db, "SELECT set_config('search_path', 'public', false)");
        Statement open = db.prepare("SELECT n FROM generate_series(1, 600) AS n");
        ASSERT_TRUE(open.step());
    }
    {
        Database again(state.StateDatabase::path(), state.connect());
        EXPECT_EQ(valueOf(again, "SELECT pg_backend_pid()"), session);
        EXPECT_EQ(valueOf(again, "SELECT COUNT(*) FROM pg_locks WHERE locktype = 'advisory' AND "
                                 "pid = pg_backend_pid()"),
                  "0");
        EXPECT_EQ(valueOf(again, "SELECT COUNT(*) FROM SALES"), "10");
        EXPECT_EQ(valueOf(again, "SELECT n FROM generate_series(1, 600) AS n"), "1");
    }
    EXPECT_EQ(valueOf(state.db(), "SELECT pg_terminate_backend(" + session + ")"), "1");
    Database after(state.StateDatabase::path(), state.connect());
    EXPECT_NE(valueOf(after, "SELECT pg_backend_pid()"), session);
    EXPECT_EQ(valueOf(after, "SELECT COUNT(*) FROM SALES"), "10");
}

// A state file on a network folder opens with the rollback journal: the
// write-ahead log needs every user on one host.
TEST(NetworkFolder, OpensStateFilesThereWithTheRollbackJournal)
{
    EXPECT_TRUE(NetworkFolder::isNetworkType(0x6969, ""));
    EXPECT_TRUE(NetworkFolder::isNetworkType(0xFF534D42, ""));
    EXPECT_TRUE(NetworkFolder::isNetworkType(0xFE534D42, ""));
    EXPECT_TRUE(NetworkFolder::isNetworkType(0x65735546, "fuse.sshfs"));
    EXPECT_FALSE(NetworkFolder::isNetworkType(0x65735546, "fuse.gvfsd-fuse"));
    EXPECT_FALSE(NetworkFolder::isNetworkType(0xEF53, ""));

    StateDatabase local("PA");
    EXPECT_FALSE(NetworkFolder::holds(local.folder().path()));
    EXPECT_EQ(local.value("PRAGMA journal_mode"), Value("wal"));
    setenv("KORA_NETWORK_FOLDER", "1", 1);
    StateDatabase shared("PA");
    // A file another user holds in write-ahead mode still opens.
    EXPECT_NO_THROW(Database(local.path(), local.connect()));
    unsetenv("KORA_NETWORK_FOLDER");
    EXPECT_EQ(shared.value("PRAGMA journal_mode"), Value("delete"));
}

struct Translation
{
    const char* original;
    const char* translated;
};

class PostgresTranslation : public ::testing::TestWithParam<Translation>
{
};

TEST_P(PostgresTranslation, KeepsTheMeaningOnTheServer)
{
    EXPECT_EQ(SqlDialect::translate(GetParam().original, SqlDialect::Target::Postgres),
              GetParam().translated);
}

INSTANTIATE_TEST_SUITE_P(
    Statements, PostgresTranslation,
    ::testing::Values(
        Translation{"SELECT [DESC], \"NameSort\" FROM T WHERE A = ? AND B = ?3 AND C = ?",
                    "SELECT \"desc\", \"namesort\" FROM T WHERE A = $1 AND B = $3 AND C = $4"},
        Translation{"SELECT * FROM T WHERE N = '[A] ? \"B\" ORDER BY' ORDER BY A, B DESC LIMIT 1",
                    "SELECT * FROM T WHERE N = '[A] ? \"B\" ORDER BY' ORDER BY A NULLS FIRST, B "
                    "DESC NULLS LAST LIMIT 1"},
        Translation{"SELECT * FROM T ORDER BY MONTH(E), F(G, H) DESC",
                    "SELECT * FROM T ORDER BY MONTH(E) NULLS FIRST, F(G, H) DESC NULLS LAST"},
        Translation{"DELETE * FROM T WHERE 1", "DELETE FROM T WHERE TRUE"},
        Translation{"SELECT 1 FROM T WHERE A BETWEEN 0 AND 1 AND 0 OR (X AND 1)",
                    "SELECT 1 FROM T WHERE A BETWEEN 0 AND 1 AND FALSE OR (X AND TRUE)"},
        Translation{"SELECT COUNT(*) FROM (SELECT * FROM T) WHERE (+A, +B) IN (SELECT A, B FROM "
                    "(SELECT A, B FROM U) AS V)",
                    "SELECT COUNT(*) FROM (SELECT * FROM T) AS kora_rows_1 WHERE (A, B) IN (SELECT "
                    "A, B FROM (SELECT A, B FROM U) AS V)"},
        Translation{"INSERT OR IGNORE INTO T (A) VALUES (?);",
                    "INSERT INTO T (A) VALUES ($1) ON CONFLICT DO NOTHING"},
        Translation{"INSERT OR REPLACE INTO CLASSLIST ([CLASS], \"DESC\") VALUES ('1', 'x')",
                    "INSERT INTO CLASSLIST (\"class\", \"desc\") VALUES ('1', 'x') ON CONFLICT "
                    "(\"class\") DO UPDATE SET \"desc\" = excluded.\"desc\""},
        Translation{"PRAGMA mmap_size", "SELECT NULL WHERE FALSE"},
        // Text fields of PRIME sort by their lowered text; numbers, expressions
        // and the select list's own names as they stand.
        Translation{"SELECT P.FILE FROM PRIME AS P WHERE A = ? ORDER BY NAME1 LIMIT 2",
                    "SELECT P.FILE FROM PRIME AS P WHERE A = $1 ORDER BY lower(NAME1::text "
                    "COLLATE ucs_basic) NULLS FIRST, P.rowid NULLS FIRST LIMIT 2"},
        Translation{"SELECT NAME2 AS CITY FROM PRIME ORDER BY CITY, p.Zip DESC, [MOD], "
                    "substr(NAME1, 2)",
                    "SELECT NAME2 AS CITY FROM PRIME ORDER BY CITY NULLS FIRST, lower(p.Zip::text "
                    "COLLATE ucs_basic) DESC NULLS LAST, \"mod\" NULLS FIRST, substr(NAME1, 2) "
                    "NULLS FIRST, PRIME.rowid NULLS FIRST"},
        // A statement that ends its order in the row id itself keeps it.
        Translation{"SELECT rowid, NAME1 FROM PRIME WHERE ZIP = ? ORDER BY NAME1, rowid",
                    "SELECT rowid, NAME1 FROM PRIME WHERE ZIP = $1 ORDER BY lower(NAME1::text "
                    "COLLATE ucs_basic) NULLS FIRST, rowid NULLS FIRST"},
        // Ranges of a ranged field compare sort keys, so that its index
        // serves them; a range of another field, or with other bounds, stays.
        Translation{"SELECT FILESEQ FROM CLASS AS C WHERE C.CLASS BETWEEN '8a' AND ?2 OR Zip "
                    "not  BETWEEN ? AND 'B' OR CITY BETWEEN '1' AND '2' OR ZIP BETWEEN A AND 'B'",
                    "SELECT FILESEQ FROM CLASS AS C WHERE lower(C.CLASS::text COLLATE ucs_basic) "
                    "BETWEEN lower('8a'::text COLLATE ucs_basic) AND lower($2::text COLLATE "
                    "ucs_basic) OR lower(Zip::text COLLATE ucs_basic) not  BETWEEN lower($3::text "
                    "COLLATE ucs_basic) AND lower('B'::text COLLATE ucs_basic) OR CITY BETWEEN '1' "
                    "AND '2' OR ZIP BETWEEN A AND 'B'"},
        // A walk along the first names reads them as a table of their own.
        Translation{
            "SELECT rowid, NAME1 FROM PRIME WHERE rowid IN (SELECT rowid FROM PRIME ORDER "
            "BY NameSort, rowid LIMIT 5000) AND (ZIP = 'AND' OR EXISTS (SELECT 1 FROM "
            "CLASS AS C WHERE C.FILE = PRIME.FILE)) ORDER BY NameSort, rowid",
            "SELECT rowid, NAME1 FROM (SELECT *, lower(NameSort::text COLLATE ucs_basic) AS "
            "kora_walk_1 FROM PRIME ORDER BY kora_walk_1 NULLS FIRST, rowid NULLS FIRST "
            "LIMIT 5000) AS PRIME WHERE (ZIP = 'AND' OR EXISTS (SELECT 1 FROM CLASS AS C "
            "WHERE C.FILE = PRIME.FILE)) ORDER BY kora_walk_1 NULLS FIRST, rowid NULLS "
            "FIRST"},
        Translation{"SELECT rowid FROM PRIME WHERE rowid IN (SELECT rowid FROM PRIME ORDER BY "
                    "NameSort) AND ZIP = '1'",
                    "SELECT rowid FROM PRIME WHERE rowid IN (SELECT rowid FROM PRIME ORDER BY "
                    "NameSort NULLS FIRST) AND ZIP = '1' ORDER BY PRIME.rowid NULLS FIRST"},
        Translation{"SELECT * FROM PRIME WHERE N = 'ORDER BY'", "SELECT * FROM PRIME WHERE N = "
                                                                "'ORDER BY' ORDER BY PRIME.rowid "
                                                                "NULLS FIRST"}));

// Statements that group, count, combine or already end in the row id keep
// their order on SQLite; any other SELECT of PRIME gets the row id last.
TEST(SqliteTranslation, OrdersEqualKeysOfCompaniesByRowId)
{
    auto translated = [](const char* sql) { return SqlDialect::translate(sql); };
    EXPECT_EQ(translated("SELECT rowid, NameSort FROM PRIME ORDER BY NameSort;"),
              "SELECT rowid, NameSort FROM PRIME ORDER BY NameSort, PRIME.rowid;");
    EXPECT_EQ(translated("select * from prime p, MODS M where p.FILE = M.FILE"),
              "select * from prime p, MODS M where p.FILE = M.FILE ORDER BY p.rowid");
    for (const char* alone :
         {"SELECT COUNT(*) FROM PRIME WHERE A = 1", "SELECT DISTINCT ZIP FROM PRIME",
          "SELECT ZIP FROM PRIME GROUP BY ZIP ORDER BY ZIP",
          "SELECT * FROM PRIME ORDER BY NAME1 DESC, rowid DESC",
          "SELECT * FROM (SELECT * FROM PRIME) ORDER BY NAME1", "SELECT * FROM MODS ORDER BY FILE",
          "INSERT INTO T SELECT * FROM PRIME"})
        EXPECT_EQ(translated(alone), alone);
}

} // namespace
} // namespace kora::test
