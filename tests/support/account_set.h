#pragma once

#include "temp_program.h"

namespace kavtest {

// A temporary program folder with the registry data/codeinfo.dll and a fresh
// first account set data/qmv.mdb holding every table with its default rows,
// opened as the session's account set. The files are copied from templates
// made once per test process by the real schema routines.
//
// Under KAV_TEST_ENGINE=pgsql the account set is a fresh database on the test
// server instead (the registry stays a file), dropped again at the end.
class AccountSet : public TempProgram {
public:
    AccountSet();
    ~AccountSet();
    AccountSet(const AccountSet&) = delete;
    AccountSet& operator=(const AccountSet&) = delete;
    // The location or file name the session opened.
    const QString& accountSetName() const { return name_; }

private:
    QString name_;
};

} // namespace kavtest
