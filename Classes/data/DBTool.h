#pragma once
// One keyed connection to an encrypted SQLite database in the writable folder.
// Statements go in as complete text (or with bound texts for outside input);
// SELECT rows come back as texts.
#include "data/Game_Result_Data.h"

#include <functional>
#include <string>
#include <vector>

struct sqlite3;

// Copies the database of `db` to the plain file at `path` (save) or the file
// into `db` (load) with SQLite's online backup; returns an SQLite result code.
int loadOrSaveDb(sqlite3* db, const char* path, bool save);

class DBTool {
public:
    // Where the device id comes from (Tool::getUDID unless replaced).
    using DeviceIdSource = std::function<std::string()>;

    // Longest key text the connection accepts.
    static constexpr size_t kMaxKeyLength = 99;

    DBTool();
    ~DBTool();
    DBTool(const DBTool&) = delete;
    DBTool& operator=(const DBTool&) = delete;

    // Opens (creating when missing) the file of that name in the writable
    // folder and keys it.
    void initDB(const std::string& name);
    // Gives the open connection its key; for the user database also moves the
    // file to its target key. A user database that no known key opens (the
    // device key, the password, the target key, then every earlier device id
    // and account code still found) is moved aside as "USER.db.unreadable.<n>"
    // and the last backup copy takes its place; without one the connection
    // stays closed.
    void openDBandReKey(const std::string& path, const std::string& name);
    // Re-keys the open user database with the account key of `code`; stores
    // the code under "uniKey" on success.
    bool setDataBaseRekey(const std::string& code, bool isOpen);

    // The keys of the user database on this device: the device key and the
    // target key the file carries once opened (the account key of the code
    // stored under "uniKey", else the device key). Without a device id both
    // are empty (the file then carries the database password); an id or a
    // code too long for a key leaves its key empty or the device key.
    struct UserKeys {
        std::string device;  // the device id
        std::string code;    // the stored account code
        std::string deviceKey;
        std::string targetKey;
        bool codeTooLong = false;
    };
    static UserKeys userKeys();

    bool tableIsExist(const std::string& name);
    void createTable(const std::string& sql, const std::string& name);
    void deleteTable(const std::string& sql, const std::string& name);
    // The writes return true when the statement ran (failures are logged).
    bool insertData(const std::string& sql);
    bool deleteData(const std::string& sql);
    // Logs the statement, then runs it as insertData.
    bool updateData(const std::string& sql);
    // Runs the statement and returns its result code; logs nothing.
    int insertColumnToTable(const std::string& sql);

    // Appends one row per result row; returns the SQLite result code.
    int getDataInfo(const std::string& sql, std::vector<Game_Result_Data>& rows);
    // The same with the list by pointer; a null list is refused (SQLITE_MISUSE).
    int getDataInfo(const std::string& sql, std::vector<Game_Result_Data>* rows);
    int getDataCount(const std::string& sql);
    int getDataColumnCount(const std::string& sql);

    // One statement with its "?" parameters bound to `params` as texts, in
    // order. Neither the statement nor the values are logged.
    int execBound(const std::string& sql, const std::vector<std::string>& params);
    int getDataInfoBound(const std::string& sql, const std::vector<std::string>& params,
                         std::vector<Game_Result_Data>& rows);

    // Transactions. begin() opens one, or joins the one already open (nesting
    // is counted; only the outermost commit is durable). A write that fails
    // inside a transaction dooms it: the outermost commit then rolls back and
    // returns false. rollback() at any depth dooms the whole transaction and,
    // at the outermost level, undoes it. Functions given to afterCommit() run
    // once, after the outermost commit succeeded, in the order given; they
    // are dropped on rollback. Outside a transaction they run at once.
    //
    // Nesting is counted rather than refused because the data layer's write
    // functions open their own transaction where they write several rows,
    // and flows call them inside the transaction of a whole grant or charge.
    bool begin();
    bool commit();
    void rollback();
    bool inTransaction() const { return depth_ > 0; }
    // A number naming the open outermost transaction, never reused in the
    // process (also across connections); 0 outside a transaction.
    unsigned long long transactionSerial() const { return depth_ > 0 ? serial_ : 0; }
    void afterCommit(std::function<void()> apply);
    // The memory change that belongs to a write: inside a transaction it
    // waits for the outermost commit (a failed write has doomed it), outside
    // one it runs at once when the write succeeded.
    void afterWrite(bool written, std::function<void()> apply);

    void closeDB();
    // Writes the open database to "USER.bak" through a new file that replaces
    // the old copy only once it checks sound.
    int backupDB();
    int restoreDB();
    // Keys a plain copy in the writable folder with the database password and
    // verifies the key.
    void encryptionDB(const std::string& name);

    sqlite3* connection() const { return db_; }
    int resultCode() const { return result_; }
    const std::string& errorMessage() const { return errorMessage_; }
    const std::string& lastStatement() const { return lastSql_; }
    const std::string& fileName() const { return fileName_; }

    // The user database's name with ".db" replaced by the extension: ".bak"
    // its backup copy, ".dl" a downloaded backup.
    static std::string userFileName(const char* extension);
    // The files SQLite and the codec keep beside a database (the last: the
    // copy of an interrupted re-key), which belong to it and go wherever it
    // goes.
    static constexpr const char* kCompanionSuffixes[] = {"-journal", "-wal", "-shm", "-rekey"};

    // Test seam; an empty function restores Tool::getUDID.
    static void setDeviceIdSource(DeviceIdSource source);
    // Test seam: called after every statement that writes (also BEGIN,
    // COMMIT and ROLLBACK) has run, with its text; empty: none.
    using StatementObserver = std::function<void(const std::string& sql)>;
    void setStatementObserver(StatementObserver observer) { observer_ = std::move(observer); }

private:
    bool openFile(const std::string& path);
    bool giveKey(const std::string& key);
    bool rekeyTo(const std::string& key);
    bool reopenWithKey(const std::string& path, const std::string& key);
    bool moveToKey(const std::string& path, const std::string& currentKey,
                   const std::string& targetKey);
    bool opensWithKey(const std::string& path, const std::string& key);
    void takeOpenedFile(const std::string& path, const std::string& currentKey,
                        const std::string& targetKey);
    bool openWithPendingKey(const std::string& path);
    bool openWithEarlierKeys(const std::string& path, const std::string& device,
                             const std::string& code, const std::string& targetKey);
    bool keepReadable(const std::string& path, const std::vector<std::string>& keys,
                      const std::string& targetKey);
    void setAsideUnopenable(const std::string& path, const std::string& targetKey);
    bool restoreFromBackupCopy(const std::string& path, const std::string& targetKey);
    void forgetPendingKey();
    int runStatement(const std::string& sql);
    bool runLogged(const std::string& sql);
    int prepareBound(const std::string& sql, const std::vector<std::string>& params,
                     struct sqlite3_stmt** stmt);
    std::string fullPath() const;

    void endTransaction(bool keep);

    sqlite3* db_ = nullptr;
    int depth_ = 0;
    bool doomed_ = false;
    unsigned long long serial_ = 0;
    StatementObserver observer_;
    std::vector<std::function<void()>> pendingApply_;
    std::string errorMessage_;
    std::string lastSql_;
    int result_ = 0;
    std::string fileName_;
};
