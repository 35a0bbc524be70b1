// A grant runs in a child process that is killed with SIGKILL right after
// its k-th write statement, for every k until the grant completes. The
// database opened afterwards holds the whole grant or none of it: none while
// the commit had not run, all once it had.
#include "GrantFixture.h"

#include <csignal>
#include <cstdio>
#include <functional>
#include <iterator>
#include <sys/wait.h>
#include <unistd.h>

namespace economytest {
namespace {

// Proves that a grant is stored completely or not at all when the process dies in the middle. Each
// entry of kGrants prepares a starting state in the parent and then runs in forked children that
// work on the same database file. The parent keeps a copy of that file, restores it before each
// child, and compares a text snapshot of the affected tables with the ones taken before and after
// an undisturbed run. No connection may be open while the file is copied or a child is forked.
constexpr int kHero = kGrantHero;
constexpr int kItemA = kGrantItemA;

// Grant refers to the class in a function type before the class is defined.
class GrantCrashTest;

struct Grant {
    const char* name;
    // Runs in the parent with the database open: the state the grant starts from.
    std::function<void(GrantCrashTest*)> prepare;
    // Runs in the child; true when the grant was kept.
    std::function<bool()> run;
};

// Gives the first match, so with two items of one template it is the one added earlier; null when
// there is none.
USER_GOODS_INFO* itemOfTemplate(int gid) {
    for (USER_GOODS_INFO& item : userGoodsList) {
        if (item.gid == gid) return &item;
    }
    return nullptr;
}

class GrantCrashTest : public GrantFixture, public ::testing::WithParamInterface<int> {
public:
    // Public because the prepare functions in kGrants call it from outside the class.
    void addItem(int gid) { ASSERT_TRUE(Game_Unpack::insertUserGoods(gid, 0)); }
    void addHero() { exec(userDB, "insert into my_fight_npc(id,star) values(" + std::to_string(kHero) + ",1)"); }

protected:
    std::string path(const char* suffix = "") const { return dir_.file(std::string(DB_USER) + suffix); }

    // Everything any of the grants writes, in one line.
    std::string snapshot() {
        // Opening the file after a kill also lets SQLite roll back a transaction left unfinished,
        // so the queries see the state a restarted game would see.
        userDB = new DBTool();
        userDB->initDB(DB_USER);
        std::string line;
        // group_concat over an empty table gives NULL; ifnull turns it into an empty text so that
        // snapshots stay comparable.
        for (const char* sql : {
                 "select money||','||gold||','||tlz from user",
                 "select tlz_time||','||festival_paynum from user_setting",
                 "select ifnull(group_concat(gid||':'||state),'') from user_goods",
                 "select ifnull(group_concat(id||':'||atk_arm||':'||def_arm||':'||jz_arm||':'||hs_arm),'') "
                 "from my_fight_npc",
                 "select ifnull(group_concat(id||':'||state||':'||rmb),'') from user_net_pay",
             }) {
            line += firstValue(userDB, sql) + " | ";
        }
        testsupport::GameDataEnv::closeDatabase(userDB);
        return line;
    }

    void keepPristine() {
        // Closing first leaves the file complete for the copy, and keeps the child from inheriting
        // an open SQLite connection, which must not be carried across fork.
        testsupport::GameDataEnv::closeDatabase(userDB);
        testsupport::GameDataEnv::closeDatabase(gameDB);
        ASSERT_TRUE(testsupport::writeFile(path(".pristine"), testsupport::readFile(path())));
    }

    void restorePristine() {
        // A journal left by the previous killed child would otherwise be applied to the freshly
        // restored file and spoil it.
        for (const char* suffix : {"-journal", "-wal", "-shm"}) std::remove(path(suffix).c_str());
        ASSERT_TRUE(testsupport::writeFile(path(), testsupport::readFile(path(".pristine"))));
    }

    struct Run {
        bool completed = false;  // the child finished the grant unkilled
        bool kept = false;       // ...and the grant said it was kept
        std::string lastStatement;
    };

    // The grant in a child killed after its k-th write statement.
    Run runChild(const Grant& grant, int cutAfter) {
        int pipeFds[2];
        EXPECT_EQ(::pipe(pipeFds), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(pipeFds[0]);
            // The child opens its own connection; the lists in memory are its private copy of what
            // prepare left in the parent.
            userDB = new DBTool();
            userDB->initDB(DB_USER);
            int count = 0;
            const int out = pipeFds[1];
            // The statement goes into the pipe before the kill, and bytes already written there
            // survive the process. The parent can thus tell what was executed last.
            userDB->setStatementObserver([&count, cutAfter, out](const std::string& sql) {
                const std::string line = sql + "\n";
                if (::write(out, line.data(), line.size()) < 0) ::_exit(3);
                // The count starts at 1, so a cutAfter of 0 never matches and the grant runs to
                // its end. SIGKILL cannot be caught, so no destructor or rollback runs in the
                // child.
                if (++count == cutAfter) ::kill(::getpid(), SIGKILL);
            });
            const bool kept = grant.run();
            ::_exit(kept ? 0 : 1);
        }
        ::close(pipeFds[1]);
        // The parent has closed its own write end, so read returns 0 once the child is gone; with
        // that end open the loop would wait forever. Reading before waitpid also keeps the child
        // from blocking on a full pipe.
        std::string written;
        char buffer[512];
        ssize_t n;
        while ((n = ::read(pipeFds[0], buffer, sizeof(buffer))) > 0) written.append(buffer, static_cast<size_t>(n));
        ::close(pipeFds[0]);
        int status = 0;
        EXPECT_EQ(::waitpid(child, &status, 0), child);
        Run run;
        if (WIFEXITED(status)) {
            run.completed = true;
            run.kept = WEXITSTATUS(status) == 0;
        } else {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;
        }
        // Without the trailing newline the last one found separates the final statement: BEGIN, an
        // update and COMMIT yield COMMIT.
        if (!written.empty()) written.pop_back();
        const size_t lastLine = written.rfind('\n');
        run.lastStatement = lastLine == std::string::npos ? written : written.substr(lastLine + 1);
        return run;
    }
};

const Grant kGrants[] = {
    {"reward of coins, premium, two items and a hero", [](GrantCrashTest*) {}, grantReward},
    {"stamina refill",
     [](GrantCrashTest*) {
         // One millisecond past three whole intervals, which makes the refill return 3. The clock
         // captures the value by copy because it is still used after prepare has returned.
         const int64_t now = userSetting.tlz_time + 3 * 300000 + 1;
         Tool::setClockForTest([now] { return now; });
     },
     [] { return Game_Unpack::sysTimeAddTLZ() == 3; }},
    {"delivered pay record with the festival sum",
     [](GrantCrashTest*) {
         // With the festival running, delivery has to change the festival sum along with the pay
         // record.
         userSetting.festival_state = 1;
         USER_NET_PAY_INFO r;
         r.id = 77;
         r.bidx = 20;
         Game_Unpack::insertUserNetPay(r);
     },
     [] { return Game_Unpack::setUserNetPayDelivered(userNetPayInfoMap[77]); }},
    {"equip over a worn item",
     [](GrantCrashTest* t) {
         t->addHero();
         t->addItem(kItemA);
         t->addItem(kItemA);
         USER_GOODS_INFO* worn = itemOfTemplate(kItemA);
         // The first item is put on with nothing worn before, so the tested step is the swap to
         // the second item, the last in the list.
         Game_Unpack::updateUserNPCArming(kHero, worn, nullptr);
         worn->state = 1;
     },
     [] {
         USER_GOODS_INFO* worn = itemOfTemplate(kItemA);
         USER_GOODS_INFO* next = &userGoodsList.back();
         return Game_Unpack::updateUserNPCArming(kHero, next, worn);
     }},
};

TEST_P(GrantCrashTest, EveryCutLeavesAllOrNothing) {
    const Grant& grant = kGrants[GetParam()];
    SCOPED_TRACE(grant.name);
    grant.prepare(this);
    keepPristine();
    const std::string before = snapshot();

    restorePristine();
    // The undisturbed run supplies the state expected after a commit.
    const Run full = runChild(grant, 0);
    ASSERT_TRUE(full.completed && full.kept);
    const std::string after = snapshot();
    // If both snapshots were equal, the comparison below could not tell a lost grant from a stored
    // one.
    ASSERT_NE(before, after);

    int cuts = 0;
    // There is no fixed limit: the loop ends when a child finishes before its k-th write. A grant
    // of four statements is cut at k = 1 to 4 and completes at k = 5.
    for (int k = 1;; ++k) {
        restorePristine();
        const Run run = runChild(grant, k);
        if (run.completed) break;
        ++cuts;
        const bool committed = run.lastStatement == "COMMIT";
        EXPECT_EQ(snapshot(), committed ? after : before) << "killed after write " << k << ": " << run.lastStatement;
    }
    EXPECT_GE(cuts, 4);  // BEGIN, at least two writes, COMMIT
}

// The range follows the array's size, so a new entry in kGrants is tested without a change here.
INSTANTIATE_TEST_SUITE_P(Grants, GrantCrashTest, ::testing::Range(0, static_cast<int>(std::size(kGrants))));

}  // namespace
}  // namespace economytest
