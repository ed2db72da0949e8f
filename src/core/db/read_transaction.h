#pragma once

namespace kav {

class Db;

// Reads the account set as one snapshot, without its write lock: other PCs
// post meanwhile, and every read inside sees the set as it was at the first
// one (on the embedded engine a read transaction of its write-ahead log,
// which blocks no writer; on a server a repeatable-read transaction). Inside
// it the connection writes only its own temporary tables, and no
// Transaction begins. Ends when committed, or undone when destroyed.
class ReadTransaction {
public:
    explicit ReadTransaction(Db& db);
    ~ReadTransaction();
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;
    void commit();

private:
    Db& db_;
    bool done_ = false;
};

} // namespace kav
