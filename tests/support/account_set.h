#pragma once

#include "temp_program.h"

namespace kavtest {

// A temporary program folder with the registry data/codeinfo.dll and a fresh
// first account set data/qmv.mdb holding every table with its default rows,
// opened as the session's account set. The files are copied from templates
// made once per test process by the real schema routines.
class AccountSet : public TempProgram {
public:
    AccountSet();
};

} // namespace kavtest
