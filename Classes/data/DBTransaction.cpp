/*
 * Pairs a successful begin with a single commit or rollback on the same DBTool.
 */
#include "data/DBTransaction.h"

#include "data/DBTool.h"

DBTransaction::DBTransaction(DBTool& db) : db_(db), active_(db.begin()) {}

DBTransaction::~DBTransaction() {
    if (active_ && !done_)
        db_.rollback();
}

bool DBTransaction::commit() {
    if (!active_ || done_)
        return false;
    // Set even if the commit fails, so the destructor then issues no rollback.
    done_ = true;
    return db_.commit();
}

void DBTransaction::rollback() {
    if (!active_ || done_)
        return;
    done_ = true;
    db_.rollback();
}

void DBTransaction::afterCommit(std::function<void()> apply) {
    if (active_ && !done_)
        db_.afterCommit(std::move(apply));
}
