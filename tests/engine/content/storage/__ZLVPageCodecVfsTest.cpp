/*
 * Runs real SQLite databases through the codec VFS and looks at them from two sides: through
 * connections, and as raw bytes on disk. openKeyed() opens and keys a connection, insertRows()
 * fills it with recognizable text, and expectRows() later proves that everything can still be
 * read. The layout tests recompute SQLite's own checksums over pages deciphered by the OpenSSL
 * oracle. The crash tests fork a child that is killed at a counted write, then reopen its database
 * in the parent.
 */
#include "engine/content/storage/__ZLVPageCodecVfs.h"

#include "engine/content/storage/__ZLVPageCodec.h"

#include "CrashingVfs.h"
#include "OpensslPageOracle.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr size_t kPage = __ZLVPageCodec::kPageSize;
const std::string kSalt(__ZLVPageCodec::kSalt, __ZLVPageCodec::kSaltSize);
const std::string kMarker = "PLAINTEXT-MARKER";

// Byte i is seed * 31 + i * 7 modulo 256, so seed 1 gives 31, 38, 45 and so on, and the small
// seeds used here all differ in the first byte. The zero put in at index 5 would end a C string,
// so a key handled without its length would be cut short.
std::string databaseKey(char seed) {
    std::string key(32, '\0');
    for (size_t i = 0; i < key.size(); ++i) {
        key[i] = static_cast<char>(seed * 31 + i * 7);
    }
    key[5] = '\0'; // any byte values
    return key;
}

// A missing file gives an empty string, which the size checks of the callers then expose.
std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Each byte goes through uint8_t first, since a negative char would spread its sign over the
// higher bits. The bytes 00 00 10 00 give 4096.
uint32_t bigEndian32(const std::string& bytes, size_t at) {
    return (uint32_t(uint8_t(bytes[at])) << 24) | (uint32_t(uint8_t(bytes[at + 1])) << 16) |
           (uint32_t(uint8_t(bytes[at + 2])) << 8) | uint8_t(bytes[at + 3]);
}

class Connection {
public:
    Connection(const std::string& path, const char* vfs) {
        sqlite3_open_v2(path.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, vfs);
    }
    // sqlite3_close() refuses to close while statements are open, so value() has to finalize its
    // own.
    ~Connection() { sqlite3_close(db_); }
    // A copy would close the same handle a second time.
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    sqlite3* db() const { return db_; }
    int exec(const std::string& sql) { return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr); }
    std::string error() const { return sqlite3_errmsg(db_); }
    // The first column of the first row, as text; empty with no row.
    std::string value(const std::string& sql) {
        sqlite3_stmt* statement = nullptr;
        std::string result;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            // SQL NULL comes back as a null pointer with zero bytes. Taking the length from SQLite
            // keeps text with zero bytes whole.
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            result.assign(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(statement, 0)));
        }
        // Runs after a failed prepare too; the statement is null then, which sqlite3_finalize()
        // accepts.
        sqlite3_finalize(statement);
        return result;
    }
    int count(const std::string& table = "t") {
        // A failed query gives "", and the leading "0" turns that into 0 instead of an exception.
        // A count of 300 becomes "0300", which stoi reads in base 10 as 300.
        return std::stoi("0" + value("SELECT count(*) FROM " + table));
    }

private:
    sqlite3* db_ = nullptr;
};

// The key is set straight after opening, before any statement touches the file. An empty key
// leaves the database plain. EXPECT_EQ lets the connection be returned even after a failure, so
// callers can look at its error.
std::unique_ptr<Connection> openKeyed(const std::string& path, const std::string& key,
                                      const char* vfs = __ZLVPageCodecVfs::name()) {
    auto connection = std::make_unique<Connection>(path, vfs);
    EXPECT_EQ(__ZLVPageCodecVfs::key(connection->db(), key.data(), static_cast<int>(key.size())), SQLITE_OK)
        << connection->error();
    return connection;
}

// Rows whose text and blob hold a marker; the blob also holds zero bytes.
void insertRows(Connection& c, int first, int count) {
    ASSERT_EQ(c.exec("CREATE TABLE IF NOT EXISTS t (id INTEGER PRIMARY KEY, body TEXT, data BLOB)"),
              SQLITE_OK)
        << c.error();
    // A single transaction holds all the rows, so after a crash either all of them are there or
    // none. The crash tests rely on this when they count.
    ASSERT_EQ(c.exec("BEGIN"), SQLITE_OK);
    for (int i = first; i < first + count; ++i) {
        std::ostringstream sql;
        // The blob is 11 bytes long: one zero, eight of 0xaa and two more zeros. A value cut at
        // its first zero byte would come back empty.
        sql << "INSERT INTO t VALUES (" << i << ", '" << kMarker << "-" << i << "-" << std::string(150, 'x')
            << "', x'00" << std::string(16, 'a') << "0000')";
        ASSERT_EQ(c.exec(sql.str()), SQLITE_OK) << c.error();
    }
    ASSERT_EQ(c.exec("COMMIT"), SQLITE_OK) << c.error();
}

// Expects ids from 0 to count - 1 and looks at the first text and the last blob. The integrity
// check walks the whole database, so a page that deciphered wrongly elsewhere is noticed as well.
void expectRows(Connection& c, int count) {
    EXPECT_EQ(c.value("PRAGMA integrity_check"), "ok");
    EXPECT_EQ(c.count(), count);
    if (count > 0) {
        EXPECT_EQ(c.value("SELECT body FROM t WHERE id = 0"), kMarker + "-0-" + std::string(150, 'x'));
        EXPECT_EQ(c.value("SELECT hex(data) FROM t WHERE id = " + std::to_string(count - 1)),
                  "00" + std::string(16, 'A') + "0000");
    }
}

// ---- file layout ------------------------------------------------------------------------------

TEST(PageCodecVfsTest, EnciphersTheDatabaseAndItsLog) {
    TempFolder folder;
    const std::string path = folder.file("db.sqlite3");
    const std::string key = databaseKey(1);
    {
        auto c = openKeyed(path, key);
        ASSERT_EQ(c->exec("PRAGMA journal_mode=WAL"), SQLITE_OK);
        // With automatic checkpoints off, the rows stay in the log and are not copied into the
        // database file while the connection is open.
        sqlite3_wal_autocheckpoint(c->db(), 0);
        insertRows(*c, 0, 300);
        // While the connection is open the rows sit in the log.
        const std::string log = fileBytes(path + "-wal");
        // More than the 32-byte log header and one page, so the search below has real content to
        // look through.
        ASSERT_GT(log.size(), 32 + kPage);
        EXPECT_EQ(log.find(kMarker), std::string::npos);
        EXPECT_NE(fileBytes(path + "-shm").size(), 0u);
    }
    // Closing the last connection checkpointed the log, so the rows are now in the database file
    // itself.
    const std::string file = fileBytes(path);
    ASSERT_GE(file.size(), 2 * kPage);
    EXPECT_EQ(file.size() % kPage, 0u);
    // A plain database starts with these 16 bytes; page 1 is enciphered from its very first byte.
    EXPECT_NE(file.compare(0, 16, std::string("SQLite format 3\0", 16)), 0);
    EXPECT_EQ(file.find(kMarker), std::string::npos);

    // Plain SQLite cannot read it.
    Connection plain(path, nullptr);
    EXPECT_EQ(plain.exec("SELECT count(*) FROM t"), SQLITE_NOTADB);

    auto again = openKeyed(path, key);
    expectRows(*again, 300);
    // SQLite keeps this mode in the header on page 1, so the answer also shows that the header
    // came back correctly.
    EXPECT_EQ(again->value("PRAGMA journal_mode"), "wal");
}

TEST(PageCodecVfsTest, KeysThatOpenAFile) {
    TempFolder folder;
    const std::string key = databaseKey(2);
    struct Case {
        const char* name;
        std::string writtenWith; // empty: no codec
        std::string openedWith;
        bool readable;
    };
    const Case cases[] = {
        {"same key", key, key, true},
        {"another key", key, databaseKey(3), false},
        {"no key for a keyed file", key, "", false},
        {"empty key writes a plain file", "", "", true},
        {"a key for a plain file", "", key, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.file(std::string(c.name) + ".sqlite3");
        {
            auto writer = openKeyed(path, c.writtenWith);
            insertRows(*writer, 0, 10);
        }
        // The plain header must be there exactly when the file was written without a key.
        EXPECT_EQ(fileBytes(path).compare(0, 16, std::string("SQLite format 3\0", 16)) == 0,
                  c.writtenWith.empty());
        // Setting a wrong key still returns SQLITE_OK, because it is not tried on the file yet.
        // The first query that reads page 1 brings the error.
        auto reader = openKeyed(path, c.openedWith);
        if (c.readable) {
            expectRows(*reader, 10);
        } else {
            EXPECT_EQ(reader->exec("SELECT count(*) FROM t"), SQLITE_NOTADB);
        }
    }
}

TEST(PageCodecVfsTest, ConnectionsOfOtherVfsCannotBeKeyed) {
    TempFolder folder;
    Connection plain(folder.file("plain.sqlite3"), nullptr);
    const std::string key = databaseKey(4);
    // A valid key of the right length is passed, so the refusal comes from the connection's VFS.
    EXPECT_EQ(__ZLVPageCodecVfs::key(plain.db(), key.data(), 32), SQLITE_MISUSE);
    EXPECT_EQ(__ZLVPageCodecVfs::rekey(plain.db(), key.data(), 32), SQLITE_MISUSE);
}

// Temporary files cannot carry the key, so a connection whose temporary storage cannot be moved to
// memory (SQLite refuses the change inside a transaction that uses it) must not be keyed.
TEST(PageCodecVfsTest, KeyingFailsWhenTemporaryStorageCannotStayInMemory) {
    TempFolder folder;
    Connection c(folder.file("db.sqlite3"), __ZLVPageCodecVfs::name());
    // The open transaction has already written to a temporary table, so SQLite will not let
    // temp_store change until it ends.
    ASSERT_EQ(
        c.exec("PRAGMA temp_store=FILE; CREATE TEMP TABLE scratch(x); BEGIN; INSERT INTO scratch VALUES (1)"),
        SQLITE_OK)
        << c.error();
    const std::string key = databaseKey(6);
    EXPECT_EQ(__ZLVPageCodecVfs::key(c.db(), key.data(), 32), SQLITE_ERROR);
    EXPECT_EQ(c.error(), "Could not keep temporary storage in memory, refusing the key.");
    // 1 stands for FILE: the refused keying leaves the setting as it was.
    EXPECT_EQ(c.value("PRAGMA temp_store"), "1");
}

TEST(PageCodecVfsTest, PageSizeIsFixedOnceKeyed) {
    TempFolder folder;
    auto c = openKeyed(folder.file("db.sqlite3"), databaseKey(5));
    // Asking for another size is an error for a keyed database, while naming the present size is
    // accepted.
    EXPECT_EQ(c->exec("PRAGMA page_size=8192"), SQLITE_ERROR);
    EXPECT_EQ(c->error(), "an enciphered database has pages of 4096 bytes");
    EXPECT_EQ(c->exec("PRAGMA page_size=4096"), SQLITE_OK);
    // 2 stands for MEMORY, which keying has set, so temporary data does not go to a file.
    EXPECT_EQ(c->value("PRAGMA temp_store"), "2");
    insertRows(*c, 0, 5);
    EXPECT_EQ(c->value("PRAGMA page_size"), "4096");
}

// ---- known answers: the files decipher with an independent implementation ---------------------

// SQLite's log checksum (its file format documentation): pairs of 32-bit words, summed into two
// running totals; the words are big-endian when the log's magic number is odd.
void walChecksum(const std::string& bytes, bool bigEndian, uint32_t& s0, uint32_t& s1) {
    // The bytes are read as big-endian first and swapped when the log's words are little-endian.
    auto word = [&](size_t at) {
        uint32_t w = bigEndian32(bytes, at);
        return bigEndian ? w : __builtin_bswap32(w);
    };
    // The length must be a multiple of 8, as the 24, 8 and 4096 bytes passed here are. The totals
    // go in and out by reference, so a checksum runs on from frame to frame, wrapping at 32 bits.
    for (size_t i = 0; i < bytes.size(); i += 8) {
        // s1 uses the s0 just computed, so the two lines cannot be swapped. From 0 and 0, the
        // words 1 and 2 give s0 = 1 and s1 = 3.
        s0 += word(i) + s1;
        s1 += word(i + 4) + s0;
    }
}

TEST(PageCodecVfsTest, FilesDecipherWithOpenSsl) {
    TempFolder folder;
    const std::string path = folder.file("db.sqlite3");
    const std::string key = databaseKey(6);
    const OpensslPageOracle oracle(key, kSalt);
    {
        auto c = openKeyed(path, key);
        ASSERT_EQ(c->exec("PRAGMA journal_mode=WAL"), SQLITE_OK);
        sqlite3_wal_autocheckpoint(c->db(), 0);
        insertRows(*c, 0, 100);
        // Moves the first 100 rows into the database file and empties the log, so the frames read
        // below are those of the next 50 rows with no leftovers behind them.
        ASSERT_EQ(c->exec("PRAGMA wal_checkpoint(TRUNCATE)"), SQLITE_OK);
        insertRows(*c, 100, 50);

        // The log: every frame body, deciphered with the page number of its header, matches the
        // checksum SQLite wrote (over the plain page) in that header.
        const std::string log = fileBytes(path + "-wal");
        const uint32_t magic = bigEndian32(log, 0);
        ASSERT_TRUE(magic == 0x377f0682 || magic == 0x377f0683);
        // The two accepted numbers differ in their lowest bit, which names the byte order of the
        // checksum words.
        const bool bigEndian = magic & 1;
        ASSERT_EQ(bigEndian32(log, 8), kPage);
        uint32_t s0 = 0;
        uint32_t s1 = 0;
        // The checksum starts with the first 24 bytes of the 32-byte log header; the remaining 8
        // bytes store the result.
        walChecksum(log.substr(0, 24), bigEndian, s0, s1);
        const size_t frameSize = 24 + kPage;
        size_t frames = 0;
        // Each frame is 24 bytes of header and one page. The header holds the page number at 0 and
        // the two running totals at 16 and 20.
        for (size_t at = 32; at + frameSize <= log.size(); at += frameSize, ++frames) {
            const uint32_t page = bigEndian32(log, at);
            const std::string plain = oracle.decipher(page, log.substr(at + 24, kPage));
            // The checksum covers just the first 8 bytes of the frame header, followed by the
            // plain page.
            walChecksum(log.substr(at, 8), bigEndian, s0, s1);
            walChecksum(plain, bigEndian, s0, s1);
            // The totals build on each other, so after one mismatch every later frame would differ
            // too; the assertion stops at the first.
            ASSERT_EQ(bigEndian32(log, at + 16), s0) << "frame " << frames;
            ASSERT_EQ(bigEndian32(log, at + 20), s1) << "frame " << frames;
            if (page == 1) {
                EXPECT_EQ(plain.compare(0, 16, std::string("SQLite format 3\0", 16)), 0);
            }
        }
        EXPECT_GT(frames, 2u);
    }
    // The database file: page 1 deciphers to SQLite's header naming 4096-byte pages; the whole file
    // enciphers back to itself page by page and holds the markers only once deciphered.
    const std::string file = fileBytes(path);
    std::string plain;
    for (size_t at = 0; at < file.size(); at += kPage) {
        // SQLite counts pages from 1: offset 0 is page 1 and offset 4096 is page 2.
        const auto page = static_cast<uint32_t>(at / kPage + 1);
        plain += oracle.decipher(page, file.substr(at, kPage));
        EXPECT_EQ(oracle.encipher(page, plain.substr(at, kPage)), file.substr(at, kPage));
    }
    EXPECT_EQ(plain.compare(0, 16, std::string("SQLite format 3\0", 16)), 0);
    // Bytes 16 and 17 hold the page size in big-endian order: 0x10 and 0x00 make 4096.
    EXPECT_EQ(uint8_t(plain[16]), 0x10);
    EXPECT_EQ(uint8_t(plain[17]), 0x00);
    EXPECT_EQ(uint8_t(plain[20]), 0); // no reserved bytes
    // Row 149 was still in the log before the connection closed, so the closing checkpoint must
    // have enciphered it into this file.
    EXPECT_NE(plain.find(kMarker + "-149-"), std::string::npos);
    EXPECT_EQ(file.find(kMarker), std::string::npos);
}

TEST(PageCodecVfsTest, RollbackJournalHoldsEncipheredOriginals) {
    TempFolder folder;
    const std::string path = folder.file("db.sqlite3");
    const std::string key = databaseKey(7);
    const OpensslPageOracle oracle(key, kSalt);
    auto c = openKeyed(path, key);
    ASSERT_EQ(c->exec("PRAGMA journal_mode=PERSIST"), SQLITE_OK);
    insertRows(*c, 0, 100);
    // The transaction stays open while the files are read, so the journal holds the original pages
    // and the database file has not received the changed ones.
    ASSERT_EQ(c->exec("BEGIN; UPDATE t SET body = 'changed' WHERE id < 50;"), SQLITE_OK) << c->error();

    // Records after the 512-byte header: page number, page, checksum (the journal header's
    // initial value plus every 200th byte of the plain page, from the end).
    const std::string journal = fileBytes(path + "-journal");
    const std::string file = fileBytes(path);
    const uint32_t checksumInit = bigEndian32(journal, 12);
    size_t records = 0;
    // A record takes 4104 bytes: a 4-byte page number, the page, and a 4-byte checksum. Page
    // number 0 does not exist, so it marks the end of the records.
    for (size_t at = 512; at + kPage + 8 <= journal.size() && bigEndian32(journal, at) != 0;
         at += kPage + 8, ++records) {
        const uint32_t page = bigEndian32(journal, at);
        const std::string cipher = journal.substr(at + 4, kPage);
        const std::string plain = oracle.decipher(page, cipher);
        uint32_t checksum = checksumInit;
        // Adds the 20 bytes at offsets 3896, 3696 and so on down to 96; the next step would be
        // negative and ends the loop.
        for (int i = static_cast<int>(kPage) - 200; i > 0; i -= 200) {
            checksum += uint8_t(plain[i]);
        }
        EXPECT_EQ(bigEndian32(journal, at + 4 + kPage), checksum) << "page " << page;
        // The original still stands in the database file, enciphered alike.
        EXPECT_EQ(cipher, file.substr((page - 1) * kPage, kPage)) << "page " << page;
        EXPECT_EQ(cipher.find(kMarker), std::string::npos);
    }
    EXPECT_GT(records, 0u);
    // SQLite now restores the pages from the journal through the codec, so the rows must be back
    // as they were first written.
    ASSERT_EQ(c->exec("ROLLBACK"), SQLITE_OK);
    expectRows(*c, 100);
}

// ---- rekeying -----------------------------------------------------------------------------------

TEST(PageCodecVfsTest, Rekey) {
    TempFolder folder;
    const std::string oldKey = databaseKey(8);
    const std::string newKey = databaseKey(9);
    struct Case {
        const char* name;
        const char* journalMode;
        std::string from; // empty: a plain database
        std::string to;   // empty: decipher
    };
    // The pairs cover changing, removing and adding a key, with the key change tried under both
    // kinds of journal.
    const Case cases[] = {
        {"new key, rollback journal", "DELETE", oldKey, newKey},
        {"new key, write-ahead log", "WAL", oldKey, newKey},
        {"decipher", "WAL", oldKey, ""},
        {"encipher a plain database", "DELETE", "", newKey},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.file(std::string(c.name) + ".sqlite3");
        {
            auto connection = openKeyed(path, c.from);
            ASSERT_EQ(connection->exec(std::string("PRAGMA journal_mode=") + c.journalMode), SQLITE_OK);
            insertRows(*connection, 0, 400);
            ASSERT_EQ(__ZLVPageCodecVfs::rekey(connection->db(), c.to.data(), static_cast<int>(c.to.size())),
                      SQLITE_OK)
                << connection->error();
            // The connection goes on with the new key.
            insertRows(*connection, 400, 10);
            expectRows(*connection, 410);
        }
        // Plain header bytes are expected exactly when the target key was empty.
        EXPECT_EQ(fileBytes(path).compare(0, 16, std::string("SQLite format 3\0", 16)) == 0, c.to.empty());
        auto withNew = openKeyed(path, c.to);
        expectRows(*withNew, 410);
        if (c.from != c.to) {
            // After the change the former key, or the lack of one, no longer fits the file.
            auto withOld = openKeyed(path, c.from);
            EXPECT_EQ(withOld->exec("SELECT count(*) FROM t"), SQLITE_NOTADB);
        }
    }
}

TEST(PageCodecVfsTest, RekeyWithTheWrongCurrentKeyKeepsTheOldKey) {
    TempFolder folder;
    const std::string path = folder.file("db.sqlite3");
    const std::string key = databaseKey(10);
    {
        auto c = openKeyed(path, key);
        insertRows(*c, 0, 20);
    }
    // Kept to prove that the refused attempts below do not change a single byte.
    const std::string before = fileBytes(path);
    {
        auto wrong = openKeyed(path, databaseKey(11));
        const std::string other = databaseKey(12);
        // The codec cannot read the database with its present key, so the change fails before any
        // page is rewritten.
        EXPECT_NE(__ZLVPageCodecVfs::rekey(wrong->db(), other.data(), 32), SQLITE_OK);
        EXPECT_EQ(wrong->error(),
                  "Error beginning rekey transaction. Make sure that the current encryption key is correct.");
        // A negative length is refused as misuse, unlike length 0, which asks for a plain
        // database.
        EXPECT_EQ(__ZLVPageCodecVfs::rekey(wrong->db(), other.data(), -1), SQLITE_MISUSE);
    }
    EXPECT_EQ(fileBytes(path), before);
    auto c = openKeyed(path, key);
    expectRows(*c, 20);
}

TEST(PageCodecVfsTest, AttachedDatabaseSharesTheMainKey) {
    TempFolder folder;
    const std::string key = databaseKey(13);
    const std::string auxPath = folder.file("aux.sqlite3");
    {
        auto c = openKeyed(folder.file("main.sqlite3"), key);
        ASSERT_EQ(c->exec("ATTACH '" + auxPath + "' AS aux"), SQLITE_OK) << c->error();
        // No key and a length of -1 ask for the main database's key here, while rekey() treats -1
        // as misuse. The call comes before the first table is created in the attached file.
        ASSERT_EQ(__ZLVPageCodecVfs::attach(c->db(), "aux", nullptr, -1), SQLITE_OK);
        ASSERT_EQ(c->exec("CREATE TABLE aux.t (id INTEGER PRIMARY KEY, body TEXT, data BLOB)"), SQLITE_OK);
        ASSERT_EQ(c->exec("INSERT INTO aux.t VALUES (0, '" + kMarker + "', x'00')"), SQLITE_OK);
    }
    EXPECT_EQ(fileBytes(auxPath).find(kMarker), std::string::npos);
    // Opened by itself with the main key, which shows that the attached file carries that very
    // key.
    auto aux = openKeyed(auxPath, key);
    EXPECT_EQ(aux->value("SELECT body FROM t"), kMarker);
}

// ---- crash safety -------------------------------------------------------------------------------

// Runs `work` in a child process that must die by SIGKILL; true when it did.
template <typename Work> bool killedChild(Work work) {
    // The child gets its own copy of the shim's globals, so its arming and its write counts do not
    // touch the parent.
    const pid_t child = fork();
    if (child == 0) {
        work();
        // _exit() skips destructors and exit handlers, so the child does not run on into the rest
        // of the test program. Its exit code is not a signal, so the caller gets false.
        _exit(3); // survived: the crash point was never reached
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

TEST(PageCodecVfsCrashTest, KilledWriterLeavesTheLastCommittedState) {
    const std::string key = databaseKey(14);
    using Target = CrashingVfs::Target;
    struct Case {
        const char* name;
        const char* journalMode;
        Target target;
        int killAt;
        bool checkpoint; // commit the rows, then die while checkpointing them
    };
    // The last number is the write to die at, counted from the arming. The first and last cases
    // hit the database file, but at different moments: in the middle of a transaction, and while
    // committed rows are being copied out of the log.
    const Case cases[] = {
        {"rollback journal, pages spilled mid-transaction", "DELETE", Target::Database, 3, false},
        {"rollback journal, while journaling", "DELETE", Target::Journal, 6, false},
        {"write-ahead log, mid-transaction", "WAL", Target::Wal, 40, false},
        {"write-ahead log, checkpoint in progress", "WAL", Target::Database, 5, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string path = folder.file("db.sqlite3");
        {
            // The inner block closes this connection before the fork, because SQLite connections
            // must not be carried into a child process.
            auto setup = openKeyed(path, key);
            ASSERT_EQ(setup->exec(std::string("PRAGMA journal_mode=") + c.journalMode), SQLITE_OK);
            insertRows(*setup, 0, 200);
        }
        ASSERT_NE(CrashingVfs::name(), nullptr);
        const bool killed = killedChild([&] {
            auto child = openKeyed(path, key, CrashingVfs::name());
            // With room for 8 pages, SQLite must write changed pages out before the commit. The
            // 2000 rows fill more than 80 pages, so the armed write is reached in the middle of
            // the transaction.
            child->exec("PRAGMA cache_size=8");
            // Without automatic checkpoints, the rows stay in the log until the explicit
            // checkpoint below.
            sqlite3_wal_autocheckpoint(child->db(), 0);
            if (c.checkpoint) {
                insertRows(*child, 200, 2000);
                // Armed after the commit, so the count covers the checkpoint's writes and the rows
                // themselves are already durable in the log.
                CrashingVfs::killAtWrite(c.target, c.killAt);
                child->exec("PRAGMA wal_checkpoint(TRUNCATE)");
            } else {
                // Armed before the transaction starts, so the child dies with none of its 2000
                // rows committed.
                CrashingVfs::killAtWrite(c.target, c.killAt);
                insertRows(*child, 200, 2000);
            }
        });
        ASSERT_TRUE(killed);
        // The parent uses the ordinary codec VFS; opening the file makes SQLite roll back the
        // journal or recover the log that the child left.
        auto reopened = openKeyed(path, key);
        // The 2000 new rows count only where they were committed before the kill: 200 + 2000 =
        // 2200.
        expectRows(*reopened, c.checkpoint ? 2200 : 200);
    }
}

TEST(PageCodecVfsCrashTest, KilledRekeyLeavesTheOldKey) {
    const std::string oldKey = databaseKey(15);
    const std::string newKey = databaseKey(16);
    using Target = CrashingVfs::Target;
    struct Case {
        const char* journalMode;
        Target target;
        int killAt;
    };
    // 500 rows fill more than 20 pages, so the tenth write to the database file comes when some
    // pages are already under the new key and others are not.
    const Case cases[] = {{"DELETE", Target::Database, 10}, {"WAL", Target::Wal, 30}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.journalMode);
        TempFolder folder;
        const std::string path = folder.file("db.sqlite3");
        {
            auto setup = openKeyed(path, oldKey);
            ASSERT_EQ(setup->exec(std::string("PRAGMA journal_mode=") + c.journalMode), SQLITE_OK);
            insertRows(*setup, 0, 500);
        }
        const bool killed = killedChild([&] {
            auto child = openKeyed(path, oldKey, CrashingVfs::name());
            // Armed once the connection is keyed, so the count covers the writes of the key
            // change.
            CrashingVfs::killAtWrite(c.target, c.killAt);
            __ZLVPageCodecVfs::rekey(child->db(), newKey.data(), 32);
        });
        ASSERT_TRUE(killed);
        // The journal or log holds what is needed to return to the old key, so all 500 rows must
        // be readable with it again.
        auto reopened = openKeyed(path, oldKey);
        expectRows(*reopened, 500);
    }
}

} // namespace
