#pragma once

#include <QString>

namespace kavtest {

// A disk of a few megabytes of its own (a tmpfs) mounted on a folder, for
// tests of a full disk. The files the folder held are carried onto it, so a
// program's data folder can be moved onto it under its own name. Mounting
// needs root (CI runs as root); where it is not permitted, mounted() is false
// and error() says why: the test skips. Unmounted by the destructor (lazily:
// files still open stay readable until closed).
class SmallDisk {
public:
    SmallDisk(const QString& folder, int megabytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mounted_; }
    const QString& error() const { return error_; }
    const QString& folder() const { return folder_; }

    // Fills the disk with a file of its own until `leave` bytes are left.
    void fill(qint64 leave = 0);

private:
    QString folder_;
    bool mounted_ = false;
    QString error_;
};

} // namespace kavtest
