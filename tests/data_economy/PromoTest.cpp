// Promotion offers, mail and the client's store-order log.
#include "EconomyFixture.h"

#include <algorithm>

namespace economytest {
namespace {

// Checks three stores that each pair memory with a user-database table: offers in userCxpInfoList,
// mail in userYJInfoMap and store orders in userClientPLogMap. Inserts write both sides, and the
// unpack calls rebuild memory from the table. Loading offers and orders also removes the finished
// ones, whereas mail is cleaned by checkYJTimeOut, which has to run before unpackUserYJ. Offer
// tests move the clock with setNow, and tests that change one side directly show which side a
// function trusts.
class PromoTest : public EconomyFixture {
protected:
    // The start time is in milliseconds but mtime is in seconds, so 7200 means two hours. The
    // states are 0 announced, 1 running, 2 expired, 3 bought and 4 shown in the open popup. The
    // loader deletes an offer in state 5.
    USER_CX_P_INFO offer(int64_t id, int state, int64_t time, int mtime = 7200, int pidx = 0) {
        USER_CX_P_INFO r;
        r.id = id;
        r.state = state;
        r.time = time;
        r.mtime = mtime;
        r.pidx = pidx;
        r.pdesc = "offer";
        return r;
    }

    // The state is left at its default, which the tests below rely on being unread, that is 0.
    USER_YJ_INFO mail(int64_t id, const std::string& text = "hello") {
        USER_YJ_INFO m;
        m.id = id;
        m.btype = 0;
        m.bnum = 100;
        m.bstr = text;
        m.tstr = "list";
        return m;
    }
};

struct ExpiryCase {
    int64_t elapsedMs;
    bool stillRunning;
};

TEST_F(PromoTest, RunningOfferExpiresOnlyAfterMoreThanItsSeconds) {
    // The elapsed time counts in whole seconds and must exceed mtime. 7200999 ms is 7200 seconds,
    // which is not more than 7200, so the offer still runs. 7201000 ms is 7201 seconds and ends
    // it.
    const ExpiryCase cases[] = {{7200999, true}, {7201000, false}};
    for (const ExpiryCase& c : cases) {
        // Both sides are emptied because the second round uses id 1 again and reads the front of
        // the list.
        userCxpInfoList.clear();
        exec(userDB, "delete from user_cxp");
        Game_Unpack::insertUserCXPInfo(offer(1, 1, 10000000));
        setNow(10000000 + c.elapsedMs);
        // With true the lookup itself ends an overdue offer, writing state 2 to memory and to the
        // table before it answers.
        USER_CX_P_INFO* current = Game_Unpack::getUserCXPInfo(true);
        EXPECT_EQ(current != nullptr, c.stillRunning) << c.elapsedMs;
        EXPECT_EQ(userCxpInfoList.front().state, c.stillRunning ? 1 : 2);
        EXPECT_EQ(firstInt(userDB, "select state from user_cxp where id=1"), c.stillRunning ? 1 : 2);
        if (current) {
            EXPECT_EQ(current->ctime, now_);
        }
    }
}

TEST_F(PromoTest, LoaderExpiresAtTheSameBoundaryAndDropsFinishedOffers) {
    Game_Unpack::insertUserCXPInfo(offer(3, 1, 10000000));
    // Starts a second after offer 3, so at the time set below it has run exactly 7200 seconds and
    // still counts as running, while offer 3 has run 7201.
    Game_Unpack::insertUserCXPInfo(offer(2, 1, 10000000 + 1000));
    Game_Unpack::insertUserCXPInfo(offer(1, 5, 0));
    setNow(10000000 + 7201000);
    Game_Unpack::unpackUserCXPInfoList();
    ASSERT_EQ(userCxpInfoList.size(), 2u);
    EXPECT_EQ(userCxpInfoList[0].id, 2);  // id order
    EXPECT_EQ(userCxpInfoList[0].state, 1);
    EXPECT_EQ(userCxpInfoList[1].id, 3);
    // An offer that expires during loading stays in the list with state 2. Only the one in state 5
    // is gone from the list and the table.
    EXPECT_EQ(userCxpInfoList[1].state, 2);
    EXPECT_EQ(firstInt(userDB, "select count(*) from user_cxp where id=1"), 0);
    EXPECT_EQ(firstInt(userDB, "select state from user_cxp where id=3"), 2);
}

TEST_F(PromoTest, WithoutTheFlagAnExpiredOfferIsStillCurrent) {
    Game_Unpack::insertUserCXPInfo(offer(1, 1, 0));
    Game_Unpack::insertUserCXPInfo(offer(2, 0, 0));
    // 100000 seconds after the start, far beyond the 7200 allowed.
    setNow(100000000);
    USER_CX_P_INFO* r = Game_Unpack::getUserCXPInfo(false);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->id, 1);
    EXPECT_EQ(r->ctime, now_);
    // A single call both expires offer 1 and moves on to offer 2, which is only announced and so
    // has no time to run out.
    r = Game_Unpack::getUserCXPInfo(true);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->id, 2);
    EXPECT_EQ(userCxpInfoList[0].state, 2);
}

TEST_F(PromoTest, FirstNewShownOrRunningOfferIsCurrent) {
    Game_Unpack::insertUserCXPInfo(offer(1, 2, 0));
    Game_Unpack::insertUserCXPInfo(offer(2, 3, 0));
    Game_Unpack::insertUserCXPInfo(offer(3, 0, 0));
    // Expired and bought offers are passed over, so the third entry is the current one. The lookup
    // by id further down ignores the state.
    EXPECT_EQ(Game_Unpack::getUserCXPInfo(true)->id, 3);
    userCxpInfoList[2].state = 4;  // popup open: never expires
    setNow(now_ + 100000000);
    EXPECT_EQ(Game_Unpack::getUserCXPInfo(true)->id, 3);
    EXPECT_EQ(Game_Unpack::getUserCXPInfoById(2)->state, 3);
    EXPECT_EQ(Game_Unpack::getUserCXPInfoById(9), nullptr);
}

// The offer that doubles a premium purchase: running or shown, started, not
// up, naming the bought pay id (no pay id names pack 100).
TEST_F(PromoTest, OnlyARunningOfferNamingThePurchaseDoublesIt) {
    struct Case {
        const char* name;
        int state;
        int64_t startMs;  // 0: not started
        int64_t elapsedMs;
        int pidx;
        int boughtPayId;
        bool doubles;
    };
    const int64_t start = 10000000;
    // Unlike the search for the current offer, this lookup applies the time limit to a shown offer
    // as well: state 4 at 7201000 ms does not double. A pidx of 0 stands for pack 100 and not for
    // product 0, which is a real pay id, hence the two rows with pidx 0.
    const Case cases[] = {
        {"announced", 0, 0, 0, 31, 31, false},
        {"running", 1, start, 100000, 31, 31, true},
        {"runningLastSecond", 1, start, 7200999, 31, 31, true},
        {"runningTimeUp", 1, start, 7201000, 31, 31, false},
        {"shownTimeUp", 4, start, 7201000, 31, 31, false},
        {"shownRunning", 4, start, 5000, 31, 31, true},
        {"shownNeverStarted", 4, 0, 5000, 31, 31, false},
        {"otherProduct", 1, start, 5000, 31, 30, false},
        {"noPayIdNamesPack100", 1, start, 5000, 0, 100, true},
        {"noPayIdNotOtherPacks", 1, start, 5000, 0, 0, false},
        {"expired", 2, start, 5000, 31, 31, false},
        {"bought", 3, start, 5000, 31, 31, false},
    };
    for (const Case& c : cases) {
        userCxpInfoList.clear();
        exec(userDB, "delete from user_cxp");
        Game_Unpack::insertUserCXPInfo(offer(1, c.state, c.startMs, 7200, c.pidx));
        setNow(start + c.elapsedMs);
        USER_CX_P_INFO* found = Game_Unpack::getUserCXPInfoForPay(c.boughtPayId);
        EXPECT_EQ(found != nullptr, c.doubles) << c.name;
        // An offer whose time is up is refused but not marked expired, so runningTimeUp still has
        // state 1 afterwards.
        EXPECT_EQ(userCxpInfoList.front().state, c.state) << c.name << ": the lookup changes nothing";
    }
}

TEST_F(PromoTest, ARunningOfferListedAfterAnAnnouncedOneDoubles) {
    // Both offers name product 31. A search that gave up at the first match of the product would
    // stop at this unstarted one and find nothing.
    Game_Unpack::insertUserCXPInfo(offer(1, 0, 0, 7200, 31));
    Game_Unpack::insertUserCXPInfo(offer(2, 1, now_ - 1000, 7200, 31));
    USER_CX_P_INFO* found = Game_Unpack::getUserCXPInfoForPay(31);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->id, 2);
}

TEST_F(PromoTest, OfferTextIsStoredAsGiven) {
    USER_CX_P_INFO r = offer(77, 0, 0);
    // The quote and the SQL inside the text would break or alter a statement built by pasting it
    // in.
    r.pdesc = "it's 50% off'); drop table user_cxp; --";
    Game_Unpack::insertUserCXPInfo(r);
    // Empties memory so that the text compared below can only come from the table.
    userCxpInfoList.clear();
    Game_Unpack::unpackUserCXPInfoList();
    ASSERT_EQ(userCxpInfoList.size(), 1u);
    EXPECT_EQ(userCxpInfoList[0].pdesc, r.pdesc);
}

TEST_F(PromoTest, StartTimeIsStoredInSixtyFourBits) {
    Game_Unpack::insertUserCXPInfo(offer(5, 0, 0));
    userCxpInfoList[0].state = 1;
    // Far above 2147483647, the largest signed 32-bit number, so a narrower column read or
    // variable would change the value.
    userCxpInfoList[0].time = 1700000123456LL;
    // Saves the edited entry. Without it the reload below would bring back the old start time.
    Game_Unpack::tbUserCXPInfo(&userCxpInfoList[0]);
    Game_Unpack::unpackUserCXPInfoList();
    EXPECT_EQ(userCxpInfoList[0].time, 1700000123456LL);
}

TEST_F(PromoTest, MailIsStoredWithItsTextsAndSortedNewestFirst) {
    // This is 4294967301. Cut to 32 bits it would become 5 and sort between 9 and 3 instead of
    // first.
    const int64_t big = (1LL << 32) + 5;
    Game_Unpack::insertUserYJ(mail(9, "a 'quoted' text"));
    Game_Unpack::insertUserYJ(mail(12));
    Game_Unpack::insertUserYJ(mail(3));
    Game_Unpack::insertUserYJ(mail(big));
    Game_Unpack::unpackUserYJ();
    ASSERT_EQ(userYJInfoMap.size(), 4u);
    EXPECT_EQ(userYJInfoMap[9].bstr, "a 'quoted' text");
    std::vector<const USER_YJ_INFO*> list;
    // The map iterates by ascending id, so the newest-first order comes from the sort. The
    // pointers stay valid as long as their entries remain in the map.
    for (const auto& kv : userYJInfoMap) list.push_back(&kv.second);
    std::sort(list.begin(), list.end(), Game_Unpack::userYJSortByJX);
    EXPECT_EQ(list[0]->id, big);
    EXPECT_EQ(list[1]->id, 12);
    EXPECT_EQ(list[2]->id, 9);
    EXPECT_EQ(list[3]->id, 3);
}

TEST_F(PromoTest, SecondInsertOfAnIdReplacesTheMapEntry) {
    Game_Unpack::insertUserYJ(mail(4, "first"));
    Game_Unpack::insertUserYJ(mail(4, "second"));
    EXPECT_EQ(userYJInfoMap[4].bstr, "second");
    // The table keeps the first row, so memory and table hold different texts after a repeated id.
    EXPECT_EQ(firstValue(userDB, "select bstr from user_yj where id=4"), "first");
}

TEST_F(PromoTest, MailInStateTwoIsDeletedAtStart) {
    Game_Unpack::insertUserYJ(mail(1));
    Game_Unpack::insertUserYJ(mail(2));
    userYJInfoMap[2].state = 2;
    // The state has to be saved first, because the cleanup works on the stored rows. The map
    // follows only when it is loaded again.
    EXPECT_TRUE(Game_Unpack::updateUserYJ(&userYJInfoMap[2]));
    Game_Unpack::checkYJTimeOut();
    Game_Unpack::unpackUserYJ();
    EXPECT_EQ(userYJInfoMap.size(), 1u);
    EXPECT_EQ(userYJInfoMap.count(1), 1u);
}

TEST_F(PromoTest, OpeningAMailGrantsItsRewardOnceAcrossRestarts) {
    Game_Unpack::insertUserYJ(mail(8));
    // True is the single signal that the reward was given. The same call stores state 1 and the
    // day of opening.
    EXPECT_TRUE(Game_Unpack::openUserYJ(&userYJInfoMap[8]));
    EXPECT_EQ(userYJInfoMap[8].state, 1);
    EXPECT_EQ(userYJInfoMap[8].stime, Tool::getcurrTime());
    EXPECT_FALSE(Game_Unpack::openUserYJ(&userYJInfoMap[8]));

    // Reopening and loading again stands for a restart, so the refusal below rests on the saved
    // state and not on what was in memory.
    reopenUserDB();
    Game_Unpack::unpackUserYJ();
    EXPECT_EQ(userYJInfoMap[8].state, 1);
    EXPECT_FALSE(Game_Unpack::openUserYJ(&userYJInfoMap[8]));
}

TEST_F(PromoTest, MailWhoseReadStateCannotBeSavedStaysUnreadAndUnpaid) {
    Game_Unpack::insertUserYJ(mail(8));
    exec(userDB, "delete from user_yj where id=8");  // the row is gone: the save changes nothing
    EXPECT_FALSE(Game_Unpack::openUserYJ(&userYJInfoMap[8]));
    // Both fields must stay at 0, since a mail marked as read in memory would be refused later
    // without ever having paid its reward.
    EXPECT_EQ(userYJInfoMap[8].state, 0);
    EXPECT_EQ(userYJInfoMap[8].stime, 0);
}

TEST_F(PromoTest, PayLogKeepsItsTextAndIgnoresKnownOrders) {
    const std::string order = "GPA.12'34-5678";
    Game_Unpack::insertUserClientPLog(order, 5, 0);
    // Differs from mail, where a repeated id replaces the map entry. Here pt stays 5 and the state
    // stays 0, and the quote in the order must not stop the match.
    Game_Unpack::insertUserClientPLog(order, 3, 1);  // known: nothing changes
    EXPECT_EQ(userClientPLogMap[order].pt, 5);
    EXPECT_EQ(firstInt(userDB, "select count(*) from user_client_plog"), 1);
    Game_Unpack::unpackUserClientPLog();
    ASSERT_EQ(userClientPLogMap.count(order), 1u);
    EXPECT_EQ(userClientPLogMap[order].pt, 5);
    EXPECT_EQ(userClientPLogMap[order].state, 0);
}

TEST_F(PromoTest, ReportedPayLogIsDeletedAtTheNextStart) {
    Game_Unpack::insertUserClientPLog("a", 5, 0);
    Game_Unpack::insertUserClientPLog("b", 5, 0);
    Game_Unpack::updateUserClientPLog("a", 1);
    Game_Unpack::updateUserClientPLog("unknown", 1);
    // A reported order stays in memory with state 1 until the next load removes it.
    EXPECT_EQ(userClientPLogMap["a"].state, 1);
    Game_Unpack::unpackUserClientPLog();
    EXPECT_EQ(userClientPLogMap.size(), 1u);
    EXPECT_EQ(userClientPLogMap.count("b"), 1u);
}

TEST_F(PromoTest, PayRecordsLoadWithSixtyFourBitIds) {
    // 5000000000 does not fit 32 bits and would be cut to 705032704, so the lookup below would
    // miss the record.
    exec(userDB, "insert into user_net_pay(id,state,bidx,time,rmb,pt) values(5000000000,1,10,20240101,5000,1)");
    exec(userDB, "insert into user_net_pay(id,state,bidx,time,rmb,pt) values(-2,1,0,0,600,1)");
    Game_Unpack::unpackUserNetPay();
    ASSERT_EQ(userNetPayInfoMap.size(), 2u);
    const USER_NET_PAY_INFO& r = userNetPayInfoMap[5000000000LL];
    EXPECT_EQ(r.bidx, 10);
    EXPECT_EQ(r.rmb, 5000);
    EXPECT_EQ(r.time, 20240101);
    // The map is ordered by id, so the negative one comes first.
    EXPECT_EQ(userNetPayInfoMap.begin()->first, -2);
}

TEST_F(PromoTest, FixtureOfAPlayerMidGameLoadsAsAtStartUp) {
    exec(userDB, testsupport::readFile(std::string(ECONOMY_FIXTURES_DIR) + "/promo_mail.sql"));
    // Mail is cleaned before it is loaded, because the map is filled from whatever rows are left
    // in the table.
    Game_Unpack::checkYJTimeOut();
    Game_Unpack::unpackUserYJ();
    Game_Unpack::unpackUserNetPay();
    Game_Unpack::unpackUserClientPLog();
    Game_Unpack::unpackUserCXPInfoList();
    EXPECT_EQ(userYJInfoMap.size(), 6u);
    EXPECT_EQ(userYJInfoMap[103].bstr, "A \"Golden Armour\" (item 68) for the festival.");
    EXPECT_EQ(userClientPLogMap.size(), 2u);
    EXPECT_EQ(userClientPLogMap.count("GPA.0002-it's-quoted"), 1u);
    EXPECT_EQ(userNetPayInfoMap.size(), 4u);
    ASSERT_EQ(userCxpInfoList.size(), 3u);
    // Called with true, so the expected offer is the first that is still current once overdue ones
    // are passed over.
    EXPECT_EQ(Game_Unpack::getUserCXPInfo(true)->id, 5000000003LL);
    EXPECT_EQ(Game_Unpack::getUserPayRmb(1), 10000);
}

// Covers the calls when no user database is open: inserts keep nothing, and reloads leave memory
// as it was.
class PromoNoDatabaseTest : public NoDatabaseFixture {};

TEST_F(PromoNoDatabaseTest, NothingIsStoredWithoutAUserDatabase) {
    USER_YJ_INFO m;
    m.id = 1;
    Game_Unpack::insertUserYJ(m);
    Game_Unpack::insertUserClientPLog("x", 1, 0);
    EXPECT_TRUE(userYJInfoMap.empty());
    EXPECT_TRUE(userClientPLogMap.empty());
    // Opening is refused because the read state cannot be saved, even though the mail is unread.
    EXPECT_FALSE(Game_Unpack::openUserYJ(&m));
    EXPECT_EQ(Game_Unpack::getUserCXPInfo(true), nullptr);
}

TEST_F(PromoNoDatabaseTest, ReloadsWithoutAUserDatabaseKeepWhatIsInMemory) {
    USER_CX_P_INFO offer;
    offer.id = 1;
    userCxpInfoList.push_back(offer);
    USER_YJ_INFO m;
    m.id = 2;
    userYJInfoMap[2] = m;
    USER_CLIENT_PLOG_INFO log;
    log.porder = "a";
    userClientPLogMap["a"] = log;
    USER_NET_PAY_INFO pay;
    pay.id = 3;
    userNetPayInfoMap[3] = pay;
    // Each loader has to notice the missing database before it clears its container. Otherwise
    // these entries would be lost with nothing to refill them from.
    Game_Unpack::unpackUserCXPInfoList();
    Game_Unpack::unpackUserYJ();
    Game_Unpack::unpackUserClientPLog();
    Game_Unpack::unpackUserNetPay();
    EXPECT_EQ(userCxpInfoList.size(), 1u);
    EXPECT_EQ(userYJInfoMap.size(), 1u);
    EXPECT_EQ(userClientPLogMap.size(), 1u);
    EXPECT_EQ(userNetPayInfoMap.size(), 1u);
}

} // namespace
} // namespace economytest
