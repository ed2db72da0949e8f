#pragma once

#include "account_set.h"
#include "core/prompt.h"
#include "core/session.h"
#include "core/system_settings.h"
#include "qt_print.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

#include <functional>

namespace kavtest {

// Window tests on a fresh account set with the administrator logged in and
// the settings loaded; messages go to a scripted prompt.
class FormsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto& login = set.session().login;
        login.a_sn = "100001";
        login.a_name = "admin";
        login.r_sn = "100001";
        kav::loadSystemSettings(set.session());
    }

    // Runs `step` on the modal dialog of type D once it shows.
    template <class D> void onModal(std::function<void(D*)> step)
    {
        QTimer::singleShot(0, [step] {
            auto* d = dynamic_cast<D*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            step(d);
        });
    }

    AccountSet set;
    kav::ScriptedPrompt prompt;
};

} // namespace kavtest
