#pragma once
// A scoped transaction on one DBTool: begins when built, rolls back when it
// goes out of scope uncommitted. Inside another open transaction it joins it
// (see DBTool::begin). A flow that charges and grants writes its rows
// through one of these and changes memory only in afterCommit().
#include <functional>

class DBTool;

class DBTransaction {
public:
    explicit DBTransaction(DBTool& db);
    ~DBTransaction();
    DBTransaction(const DBTransaction&) = delete;
    DBTransaction& operator=(const DBTransaction&) = delete;

    // False when the transaction could not begin: nothing written through it
    // will be kept.
    bool active() const { return active_; }
    // True when every write is durable (or, when joined, not doomed yet).
    bool commit();
    void rollback();
    // Runs `apply` after the outermost commit succeeds; dropped otherwise.
    void afterCommit(std::function<void()> apply);

private:
    DBTool& db_;
    bool active_ = false;
    bool done_ = false;
};
