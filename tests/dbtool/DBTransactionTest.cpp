// Transactions on a plain connection: all or nothing, nesting joined and
// counted, memory changes only after the outermost commit.
#include "data/DBTool.h"
#include "data/DBTransaction.h"
#include "engine/FileUtils.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs DBTransaction guards and the transaction calls of DBTool against a real database file. The
// fixture gives each test its own directory and an empty table t, so row counts start at zero. A
// test writes through db, then commits, rolls back or abandons the transaction, and compares the
// rows left in t with the callbacks that ran. The second fixture reuses this set-up for write
// results, serials and the statement observer.
class DBTransactionTest : public ::testing::Test {
protected:
    // Declared before db, so it is destroyed after it: the connection goes first, then the
    // directory holding its file.
    testsupport::TempDir dir;
    DBTool db;

    void SetUp() override {
        // The path must be set before initDB, which gets only a bare file name. FileUtils is a
        // process-wide singleton, so each test points it at its own directory.
        engine::FileUtils::getInstance()->setWritablePath(dir.path() + "/");
        db.initDB("tx.db");
        db.insertData("CREATE TABLE t(v INTEGER)");
    }
    int rows() { return db.getDataCount("SELECT * FROM t"); }
};

TEST_F(DBTransactionTest, CommitKeepsEveryWriteAndThenApplies) {
    std::vector<int> applied;
    {
        DBTransaction tx(db);
        ASSERT_TRUE(tx.active());
        db.insertData("INSERT INTO t VALUES(1)");
        db.insertData("INSERT INTO t VALUES(2)");
        tx.afterCommit([&] { applied.push_back(1); });
        EXPECT_TRUE(applied.empty());
        EXPECT_TRUE(tx.commit());
    }
    // Read after the guard's scope has ended, so this also shows that the destructor undoes
    // nothing once commit has succeeded.
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(applied, std::vector<int>{1});
}

TEST_F(DBTransactionTest, ScopeExitWithoutCommitRollsBackAndDropsApply) {
    bool applied = false;
    {
        DBTransaction tx(db);
        db.insertData("INSERT INTO t VALUES(1)");
        tx.afterCommit([&] { applied = true; });
    }
    EXPECT_EQ(rows(), 0);
    EXPECT_FALSE(applied);
    EXPECT_FALSE(db.inTransaction());
}

TEST_F(DBTransactionTest, FailedWriteDoomsTheWholeTransaction) {
    bool applied = false;
    DBTransaction tx(db);
    db.insertData("INSERT INTO t VALUES(1)");
    // No table has this name, so the write fails. Its result is ignored here; the failure has to
    // be remembered until commit, which then returns false.
    db.insertData("INSERT INTO missing VALUES(1)");
    tx.afterCommit([&] { applied = true; });
    EXPECT_FALSE(tx.commit());
    // tx is still alive here, so the rollback has to come from the failed commit and not from the
    // guard's destructor.
    EXPECT_EQ(rows(), 0);
    EXPECT_FALSE(applied);
}

TEST_F(DBTransactionTest, NestedGuardsJoinAndOnlyTheOuterCommitCounts) {
    std::vector<std::string> order;
    {
        DBTransaction outer(db);
        db.insertData("INSERT INTO t VALUES(1)");
        {
            DBTransaction inner(db);
            db.insertData("INSERT INTO t VALUES(2)");
            inner.afterCommit([&] { order.push_back("inner"); });
            // The inner commit reports success although nothing is final yet: its callback stays
            // queued until outer commits.
            EXPECT_TRUE(inner.commit());
        }
        outer.afterCommit([&] { order.push_back("outer"); });
        EXPECT_TRUE(order.empty());
        EXPECT_TRUE(db.inTransaction());
        EXPECT_TRUE(outer.commit());
    }
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(order, (std::vector<std::string>{"inner", "outer"}));
}

TEST_F(DBTransactionTest, InnerRollbackUndoesTheOuterToo) {
    DBTransaction outer(db);
    db.insertData("INSERT INTO t VALUES(1)");
    {
        DBTransaction inner(db);
        db.insertData("INSERT INTO t VALUES(2)");
    }  // inner dropped uncommitted
    // The inner guard's destructor has already spoiled the joined transaction, so this commit
    // fails and row 1 is lost along with row 2.
    EXPECT_FALSE(outer.commit());
    EXPECT_EQ(rows(), 0);
}

TEST_F(DBTransactionTest, ApplyOutsideATransactionRunsAtOnce) {
    bool applied = false;
    db.afterCommit([&] { applied = true; });
    EXPECT_TRUE(applied);
    // With no transaction open there is nothing to commit, and the call returns false.
    EXPECT_FALSE(db.commit());
}

TEST_F(DBTransactionTest, ClosingWithATransactionOpenRollsBack) {
    // Uses begin directly, so no guard is left to end the transaction after the connection is
    // closed.
    db.begin();
    db.insertData("INSERT INTO t VALUES(1)");
    db.closeDB();
    db.initDB("tx.db");
    EXPECT_FALSE(db.inTransaction());
    EXPECT_EQ(rows(), 0);
}

}  // namespace

namespace {

class DBTransactionSeamTest : public DBTransactionTest {};

TEST_F(DBTransactionSeamTest, AfterWriteWaitsInsideAndSkipsFailuresOutside) {
    std::vector<std::string> applied;
    // The first argument is the write's result. Outside a transaction, true runs the callback at
    // once and false drops it.
    db.afterWrite(true, [&] { applied.push_back("kept"); });
    db.afterWrite(false, [&] { applied.push_back("failed"); });
    EXPECT_EQ(applied, std::vector<std::string>{"kept"});
    {
        DBTransaction tx(db);
        db.afterWrite(db.insertData("INSERT INTO t VALUES(1)"), [&] { applied.push_back("in"); });
        EXPECT_EQ(applied.size(), 1u);
        EXPECT_TRUE(tx.commit());
    }
    EXPECT_EQ(applied, (std::vector<std::string>{"kept", "in"}));
    {
        DBTransaction tx(db);
        db.afterWrite(db.insertData("INSERT INTO missing VALUES(1)"), [&] { applied.push_back("doomed"); });
        EXPECT_FALSE(tx.commit());
    }
    EXPECT_EQ(applied.size(), 2u);
}

TEST_F(DBTransactionSeamTest, SerialsNameOneOuterTransactionAndAreNotReused) {
    EXPECT_EQ(db.transactionSerial(), 0u);
    db.begin();
    const unsigned long long first = db.transactionSerial();
    EXPECT_NE(first, 0u);
    db.begin();
    EXPECT_EQ(db.transactionSerial(), first);  // joined
    // Two begins need two commits; the serial is expected to be 0 after the second.
    db.commit();
    db.commit();
    EXPECT_EQ(db.transactionSerial(), 0u);

    DBTool other;  // another connection continues the count
    other.initDB("other.db");
    other.begin();
    EXPECT_GT(other.transactionSerial(), first);
    other.rollback();
    db.begin();
    EXPECT_GT(db.transactionSerial(), first);
    db.rollback();
}

TEST_F(DBTransactionSeamTest, ObserverSeesEveryWriteInOrder) {
    std::vector<std::string> seen;
    db.setStatementObserver([&](const std::string& sql) { seen.push_back(sql); });
    {
        DBTransaction tx(db);
        db.insertData("INSERT INTO t VALUES(1)");
        db.execBound("INSERT INTO t VALUES(?)", {"2"});
        tx.commit();
    }
    db.getDataCount("SELECT count(*) FROM t");  // reads are not seen
    // An empty function removes the observer, so the insert of 3 is not recorded.
    db.setStatementObserver({});
    db.insertData("INSERT INTO t VALUES(3)");
    // The guard's own BEGIN IMMEDIATE and COMMIT are seen too, and a bound write shows its
    // placeholder, not the value 2.
    EXPECT_EQ(seen, (std::vector<std::string>{"BEGIN IMMEDIATE", "INSERT INTO t VALUES(1)",
                                              "INSERT INTO t VALUES(?)", "COMMIT"}));
}

}  // namespace
