#pragma once

#include "core/db/data_module.h"

namespace kav {

// The account-set registry is opened only around reads: this guard opens it
// when it is closed and closes it again when it goes out of scope, so a read
// that fails leaves it as it was.
class RegistryRead {
public:
    explicit RegistryRead(DataModule& dm)
        : dm_(dm)
        , opened_(!dm.connZt().isOpen())
    {
        if (opened_)
            dm_.connectZtDb();
    }
    ~RegistryRead()
    {
        if (opened_)
            dm_.closeZtDb();
    }
    RegistryRead(const RegistryRead&) = delete;
    RegistryRead& operator=(const RegistryRead&) = delete;

    Db& db() { return dm_.connZt(); }

private:
    DataModule& dm_;
    bool opened_;
};

} // namespace kav
