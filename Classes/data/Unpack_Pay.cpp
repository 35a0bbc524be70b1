/*
 * Builds the shop's product list from a constant table, lets an optional store callback override
 * its price texts, and keeps the rows of user_net_pay. unpackPayInfo turns the table rows into
 * gamePayList entries; a pay record finds its product there by bidx, so the list has to be built
 * before a record can be marked delivered. Both ways of changing a record end in saveUserNetPay,
 * where the record and the festival sum share one transaction. The sums and counts at the end read
 * the database, not userNetPayInfoMap.
 */
#include "data/Unpack_Pay.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include <sqlite3.h>

#include "data/DBTool.h"
#include "data/DBTransaction.h"
#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"
#include "log/PlatformLog.h"
#include "data/ToolSeam.h"

#include "globals/GlobalReset.h"

namespace {

const char* kTag = "Unpack_Pay";

// The static sits inside the function, so it is built on first use, whatever order the program's
// globals start in. It is handed out by reference: setStoreQuery assigns to the same object that
// askStore calls.
Game_Unpack::StoreQuery& storeQuery() {
    static Game_Unpack::StoreQuery query;
    return query;
}

ZAMO_RESET_WITH(query, [] { Game_Unpack::setStoreQuery(nullptr); });

// Calling an empty std::function throws, hence the test. The empty string it gives instead sends
// refreshPayStoreInfo to its fallbacks.
std::string askStore(const char* method, int payId) {
    const Game_Unpack::StoreQuery& query = storeQuery();
    return query ? query(method, payId) : std::string();
}

// How a product's name and bonus line are made.
enum class Texts { Premium, Coins, PremiumNameOnly, KeyWithAmount, Key };

// Amount, bonus and price of one shop variant.
struct Values {
    int amount;
    int bonus;
    int price;
};

// One row of the built-in product table.
struct ProductRow {
    int id;
    int kind;
    // 1 for a product paid with gold inside the game; applyValues also uses it to choose which
    // rows keep their bonus under an unknown variant.
    int goldPriced;
    int listed;
    int badge;
    bool showBonus;
    Values variant0;
    int priceLanguage1;  // variant 0 price in the international edition
    Values variant1;
    const char* pic;
    Texts texts;
    // Read only for KeyWithAmount and Key, so a row with one of those needs a real key here; the
    // other kinds leave it null.
    const char* key;
};

// Must match the number of rows below. Too small a number does not compile; too large a one adds
// zeroed rows, which would become extra products with id 0.
constexpr int kProductCount = 21;

// Rows in build order; the exchanges (gold_priced 1) carry the same values in
// both variants.
const ProductRow kProducts[kProductCount] = {
    {0, 1, 0, 1, 1, true, {300, 30, 30}, 5, {150, 15, 5}, "p_pay_2.png", Texts::Premium, nullptr},
    {10, 1, 0, 1, 0, true, {500, 60, 50}, 8, {600, 70, 20}, "p_pay_3.png", Texts::Premium, nullptr},
    {20, 1, 0, 1, 0, true, {1000, 150, 100}, 16, {1500, 220, 50}, "p_pay_4.png", Texts::Premium, nullptr},
    {30, 1, 0, 1, 0, true, {3280, 660, 328}, 50, {3000, 640, 100}, "p_pay_5.png", Texts::Premium, nullptr},
    {40, 0, 0, 1, 2, true, {75000, 9600, 30}, 5, {37500, 4200, 5}, "p_dh_6.png", Texts::Coins, nullptr},
    {50, 1, 0, 1, 0, false, {60, 0, 6}, 1, {30, 0, 1}, "p_pay_1.png", Texts::PremiumNameOnly, nullptr},
    {60, 4, 0, 1, 0, false, {10, 0, 6}, 1, {10, 0, 2}, "p_pay_6.png", Texts::KeyWithAmount, "PAY_ADD_MAX_TLZ_TS"},
    {70, 2, 0, 0, 0, false, {60, 0, 6}, 1, {30, 0, 2}, "", Texts::Key, "STR_CHAOZHI_LIBAO"},
    {80, 3, 0, 0, 0, false, {300, 30, 30}, 5, {150, 15, 10}, "", Texts::Key, "STR_HAOHUA_LIBAO"},
    {90, 5, 0, 0, 0, false, {300, 30, 30}, 5, {150, 15, 5}, "", Texts::Key, "STR_JOIN_FIGHT_NUM_SX"},
    {100, 1, 0, 0, 2, true, {300, 30, 30}, 5, {150, 15, 5}, "p_pay_11.png", Texts::Premium, nullptr},
    {110, 0, 0, 0, 2, true, {75000, 9600, 30}, 5, {37500, 4200, 5}, "p_dh_12.png", Texts::Coins, nullptr},
    {120, 6, 1, 1, 1, false, {0, 0, 0}, 0, {0, 0, 0}, "p_dh_1.png", Texts::KeyWithAmount, "PAY_ADD_TLZ_TS"},
    {130, 0, 1, 1, 0, false, {5000, 0, 20}, 20, {5000, 0, 20}, "p_dh_2.png", Texts::Coins, nullptr},
    {140, 0, 1, 1, 1, true, {15000, 1500, 60}, 60, {15000, 1500, 60}, "p_dh_3.png", Texts::Coins, nullptr},
    {150, 0, 1, 1, 0, true, {37500, 4200, 150}, 150, {37500, 4200, 150}, "p_dh_4.png", Texts::Coins, nullptr},
    {160, 0, 1, 1, 0, true, {75000, 9600, 300}, 300, {75000, 9600, 300}, "p_dh_5.png", Texts::Coins, nullptr},
    {170, 0, 1, 1, 2, true, {125000, 21000, 500}, 500, {125000, 21000, 500}, "p_dh_6.png", Texts::Coins, nullptr},
    {31, 1, 0, 1, 2, true, {6480, 1500, 648}, 100, {3000, 640, 100}, "p_pay_7.png", Texts::Premium, nullptr},
    {81, 7, 0, 0, 0, false, {300, 30, 30}, 5, {150, 15, 10}, "", Texts::Key, "STR_YUEKA_LIBAO"},
    {82, 8, 0, 0, 0, false, {680, 80, 68}, 10, {150, 15, 10}, "", Texts::Key, "STR_ZUNGUI_LIBAO"},
};

// The zeros in this product's table row are placeholders: its amount and price come from
// DH_TLZ_ADD_NUM and DH_TLZ_NED_GOLD.
constexpr int kStaminaProductId = 120;

// For 300 and GOLD_STR this gives "300" followed directly by the text of that key; snprintf cuts
// the result at 63 bytes.
std::string amountName(int amount, const char* unitKey) {
    char buf[64];
    std::snprintf(buf, sizeof(buf), "%i%s", amount, Tool::getString(unitKey).c_str());
    return buf;
}

// Reads p.amount and p.bonus, not the table row, so the texts show the values of the variant in
// use.
void applyTexts(PAY_INFO& p, const ProductRow& row) {
    switch (row.texts) {
    case Texts::Premium:
        p.name = amountName(p.amount, "GOLD_STR");
        p.descr = Tool::getStringFormat("PAY_ADD_GOLD_TS", {p.bonus});
        break;
    case Texts::Coins:
        p.name = amountName(p.amount, "MONEY_STR");
        p.descr = Tool::getStringFormat("PAY_ADD_MONEY_TS", {p.bonus});
        break;
    case Texts::PremiumNameOnly:
        p.name = amountName(p.amount, "GOLD_STR");
        p.descr.clear();
        break;
    case Texts::KeyWithAmount:
        p.name = Tool::getStringFormat(row.key, {p.amount});
        p.descr.clear();
        break;
    case Texts::Key:
        p.name = Tool::getString(row.key);
        p.descr.clear();
        break;
    }
}

// Amount, bonus and price for the configured variant and edition; any other
// variant keeps the defaults (the exchanges keep their bonus).
void applyValues(PAY_INFO& p, const ProductRow& row) {
    // Leaves before the variant is looked at, so the zeros of the table row never reach the
    // product.
    if (row.id == kStaminaProductId) {
        p.amount = DH_TLZ_ADD_NUM;
        p.bonus = 0;
        p.price = DH_TLZ_NED_GOLD;
        return;
    }
    if (gameClnPayShowType == 0) {
        p.amount = row.variant0.amount;
        p.bonus = row.variant0.bonus;
        // Only variant 0 has a price per edition: product 0 costs 30, or 5 when languageType is 1.
        // Under variant 1 it costs 5 in both.
        p.price = languageType == 1 ? row.priceLanguage1 : row.variant0.price;
    } else if (gameClnPayShowType == 1) {
        p.amount = row.variant1.amount;
        p.bonus = row.variant1.bonus;
        p.price = row.variant1.price;
    } else if (row.goldPriced == 1) {
        p.bonus = row.variant0.bonus;
    }
}

PAY_INFO buildProduct(const ProductRow& row) {
    PAY_INFO p;
    p.id = row.id;
    p.kind = 1;
    // Amount 50, bonus 2 and price 6 survive only when gameClnPayShowType is neither 0 nor 1;
    // otherwise applyValues replaces them.
    p.amount = 50;
    p.bonus = 2;
    p.price = 6;
    p.gold_priced = 0;
    p.badge = 0;
    p.show_bonus = true;
    p.store_price = 0.0;
    p.currency = "CNY";

    p.kind = row.kind;
    p.gold_priced = row.goldPriced;
    p.listed = row.listed;
    p.badge = row.badge;
    p.show_bonus = row.showBonus;
    p.pic = row.pic;
    applyValues(p, row);
    // Has to follow applyValues, since the name and the bonus line are made from the amount and
    // bonus set there.
    applyTexts(p, row);
    return p;
}

// The first column of the first row as a number; 0 when there is no row or the text does not start
// with a number.
int firstInt(DBTool* db, const std::string& sql) {
    std::vector<Game_Result_Data> rows;
    db->getDataInfo(sql, rows);
    if (rows.empty()) return 0;
    return std::atoi(rows.front().value(0).c_str());
}

// The stored state of a pay record, -1 when it has no row.
int storedPayState(int64_t id) {
    char sql[96];
    std::snprintf(sql, sizeof(sql), "select state from user_net_pay where id=%lld",
                  static_cast<long long>(id));
    std::vector<Game_Result_Data> rows;
    userDB->getDataInfo(sql, rows);
    return rows.empty() ? -1 : std::atoi(rows.front().value(0).c_str());
}

// Saves state, rmb and pt; true when the record's row took the change. A
// record that becomes delivered while the festival is on adds its rmb to the
// festival pay sum once, in the same transaction as the record.
bool saveUserNetPay(const USER_NET_PAY_INFO& r) {
    DBTransaction tx(*userDB);
    if (!tx.active()) return false;
    // Read before the update, which overwrites the old state; without it a record saved twice in
    // state 1 could not be told from one just delivered.
    const int before = storedPayState(r.id);
    char sql[160];
    std::snprintf(sql, sizeof(sql), "update user_net_pay set state=%i,rmb=%i,pt=%i where id=%lld",
                  r.state, r.rmb, r.pt, static_cast<long long>(r.id));
    const bool ran = userDB->insertData(sql);  // carries the order id: not logged
    sqlite3* db = userDB->connection();
    // An update that matches no row still succeeds in SQLite, so the count of changed rows is
    // needed too. It is read at once, because the next write on the connection replaces it.
    const bool saved = ran && db && sqlite3_changes(db) == 1;
    // Going from state 0 to 1 counts, from 1 to 1 does not, so saving a delivered record again
    // adds nothing to the festival sum.
    const bool delivered = saved && before != 1 && r.state == 1;
    if (delivered && Game_Unpack::isHasFestivalOfMonkey()) {
        const int sum = userSetting.festival_paynum + r.rmb;
        Game_Unpack::saveFestivalPayRmb(sum);
        // Memory is set after the commit, so it does not run ahead of a transaction that fails.
        // The sum is captured by value because the local is gone by then.
        tx.afterCommit([sum] { userSetting.festival_paynum = sum; });
    }
    // The commit stands first so that it is also reached when saved is false; the result is true
    // only when both held.
    return tx.commit() && saved;
}

} // namespace

void Game_Unpack::unpackGamePayInfoType() {}

void Game_Unpack::unpackPayInfo() {
    gamePayList.clear();
    gamePayList.reserve(kProductCount);
    for (const ProductRow& row : kProducts) {
        PAY_INFO p = buildProduct(row);
        // Comes after buildProduct because the fallbacks are worked out from p.price.
        refreshPayStoreInfo(p);
        gamePayList.push_back(p);
    }
}

// The pointer leads into gamePayList itself and is dead once unpackPayInfo builds the list again,
// so don't keep it. Null for an unknown id.
PAY_INFO* Game_Unpack::getPayInfo(int payId) {
    for (PAY_INFO& p : gamePayList) {
        if (p.id == payId) return &p;
    }
    return nullptr;
}

void Game_Unpack::refreshPayStoreInfo(PAY_INFO& p) {
    p.store_price = Tool::parseStorePrice(askStore("getItemPriceStringbyIdx", p.id));
    // A parsed price of 0 is taken as no answer from the store.
    if (p.store_price == 0.0) p.store_price = p.price;

    p.currency = askStore("getItemCurrencybyIdx", p.id);
    if (p.currency.empty()) p.currency = languageType == 1 ? "USD" : "CNY";

    p.show_price = askStore("getItemShowPricebyIdx", p.id);
    if (p.show_price.empty()) {
        char buf[96];
        // Price 5 with languageType 1 becomes the USB_STR text and "4.99"; otherwise price 30
        // becomes "30" and the RMB_STR text.
        if (languageType == 1) {
            std::snprintf(buf, sizeof(buf), "%s%.2f", Tool::getString("USB_STR").c_str(),
                          static_cast<double>(p.price) - 0.01);
        } else {
            std::snprintf(buf, sizeof(buf), "%i%s", p.price, Tool::getString("RMB_STR").c_str());
        }
        p.show_price = buf;
    }
}

void Game_Unpack::setStoreQuery(StoreQuery query) { storeQuery() = std::move(query); }

bool Game_Unpack::insertUserNetPay(USER_NET_PAY_INFO r) {
    if (!userDB) return false;
    const bool written = writeUserNetPay(r);
    userNetPayInfoMap[r.id] = r;
    return written;
}

bool Game_Unpack::writeUserNetPay(const USER_NET_PAY_INFO& r) {
    if (!userDB) return false;
    char sql[192];
    std::snprintf(sql, sizeof(sql),
                  "insert into user_net_pay(id,state,bidx,time,rmb,pt) values(%lld,%i,%i,%i,%i,%i)",
                  static_cast<long long>(r.id), r.state, r.bidx, r.time, r.rmb, r.pt);
    return userDB->insertData(sql);
}

// Works on a copy and touches only the database; the entry in userNetPayInfoMap is left to the
// caller.
bool Game_Unpack::updateUserNetPay(USER_NET_PAY_INFO r) {
    if (!userDB) return false;
    return saveUserNetPay(r);
}

bool Game_Unpack::setUserNetPayDelivered(USER_NET_PAY_INFO& r) {
    // Only state 0 may pass: a second call for the same record stops here, so its goods are not
    // given again.
    if (!userDB || r.state != 0) return false;
    const PAY_INFO* product = getPayInfo(r.bidx);
    if (!product) {
        PLOG_W(kTag, "pay record for unknown product %i left undelivered", r.bidx);
        return false;
    }
    const USER_NET_PAY_INFO before = r;
    r.state = 1;
    // Taken from the built-in price, not from store_price: price 30 is stored as 3000.
    // getUserPayRmb and getUserTodayPayNum return sums in this same unit.
    r.rmb = product->price * 100;
    r.pt = product->kind;
    if (saveUserNetPay(r)) return true;
    r = before;  // the caller logs and tries again
    return false;
}

// The lowest id in the table whatever the record's state, or 0 when there is no record or no
// database.
int64_t Game_Unpack::getUserNetPaySmallId() {
    if (!userDB) return 0;
    std::vector<Game_Result_Data> rows;
    userDB->getDataInfo("select id from user_net_pay order by id limit 1", rows);
    if (rows.empty()) return 0;
    return Tool::a2ll(rows.front().value(0).c_str());
}

// kind is compared with pt, which setUserNetPayDelivered fills from the product's kind; kind 0 is
// therefore a real filter and only a negative value means no filter.
int Game_Unpack::getUserPayRmb(int kind) {
    if (!userDB) return 0;
    if (kind < 0) return firstInt(userDB, "select sum(rmb) from user_net_pay where state=1");
    char sql[96];
    std::snprintf(sql, sizeof(sql), "select sum(rmb) from user_net_pay where pt = %i and state=1",
                  kind);
    return firstInt(userDB, sql);
}

int Game_Unpack::getUserPayCount() {
    if (!userDB) return 0;
    return firstInt(userDB, "select count(*) from user_net_pay where state=1");
}

// Compares for equality, not a range: a delivered record counts when its stored time is exactly
// what Tool::getcurrTime() gives now.
int Game_Unpack::getUserTodayPayNum() {
    if (!userDB) return 0;
    char sql[96];
    std::snprintf(sql, sizeof(sql), "select sum(rmb) from user_net_pay where time = %i and state=1",
                  Tool::getcurrTime());
    return firstInt(userDB, sql);
}
