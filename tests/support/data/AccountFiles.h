#pragma once
// The player's account as the files of a writable folder hold it: the user
// database opened with the key the game gives it (the folder's device id and
// the key piece, or a key named outright), read and seeded from outside the
// game, so tests can check that a start kept every row.
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace testsupport {

struct AccountRows {
    int uid = 0;
    int money = 0;
    int gold = 0;
    int items = 0;  // rows of user_goods

    bool operator==(const AccountRows& o) const {
        return uid == o.uid && money == o.money && gold == o.gold && items == o.items;
    }
};
void PrintTo(const AccountRows& rows, std::ostream* os);

// The account of the hostile-environment runs.
AccountRows testAccount();

class AccountFiles {
public:
    AccountFiles() = delete;

    // The device id kept in a writable folder (its own file, else the stored
    // setting); empty when there is none.
    static std::string deviceIdOf(const std::string& folder);
    // "<id>+<key piece>" of the package settings.
    static std::string keyFor(const std::string& id);
    // The key the game keeps the folder's USER.db under: the signed-in
    // account's (its code in the stored settings), else the device key.
    static std::string keyOf(const std::string& folder);
    // Every row of a query on the folder's USER.db, opened anew with keyOf
    // (or key), each column as text ("" for NULL).
    static ::testing::AssertionResult query(const std::string& folder, const std::string& sql,
                                            std::vector<std::vector<std::string>>& rows,
                                            const std::string& key = "");
    // Writes the account into the folder's USER.db (keyed with key, or with
    // the folder's device key when key is empty): the user row's numbers and
    // exactly rows.items owned items.
    static ::testing::AssertionResult seed(const std::string& folder, const AccountRows& rows,
                                           const std::string& key = "");
    // Runs statements on the folder's USER.db, opened anew with keyOf (or key).
    static ::testing::AssertionResult execute(const std::string& folder, const std::string& sql,
                                              const std::string& key = "");
    // The account rows of the folder's USER.db; failure when it cannot be read.
    static ::testing::AssertionResult read(const std::string& folder, AccountRows& rows,
                                           const std::string& key = "");
};

} // namespace testsupport
